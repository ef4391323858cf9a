-- Character table for Wubi initials: one row per character with its Wubi code.
-- Filled from the installation's Wubi dictionary; read only afterwards.
CREATE TABLE ChinaWbM (
    CH_HZ TEXT NOT NULL PRIMARY KEY,
    CH_WBJM TEXT NOT NULL DEFAULT ''
);
