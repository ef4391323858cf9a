-- The highest serial ever reserved in each series of document numbers (a
-- shop, a prefix and its date part: "WX-20240315-"). A void deletes the head
-- a number was reserved for, but receipts and register rows stay under the
-- number, so the next reservation counts from this mark as well as from the
-- heads and their archives: a number once reserved is never handed out again
-- (DocumentNumbers::reserve writes the mark in the reservation's transaction).
CREATE TABLE tarn_number_mark (
    SOFT_ZFDMC TEXT NOT NULL,
    series TEXT NOT NULL,
    serial BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SOFT_ZFDMC, series)
);
