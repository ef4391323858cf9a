-- The repair statistics join a range of lines (by issue date, by order) to
-- their settled heads. On PostgreSQL the planner read every head of the
-- shop for that (a head is about ninety columns wide); with the shop, the
-- state and the number in one index, carrying the plate and the manual
-- number the line lists show, it reads the heads from the index alone
-- (a month of issued parts at ten years: 120 ms before, 15 ms after).
-- SQLite already reaches the heads through ux_wxgl001_ywdh.
-- @postgresql
CREATE INDEX ix_wxgl001_shop_state_ywdh ON WXGL001 (SOFT_ZFDMC, rk_bs, ywdh) INCLUDE (cphm, sgdh);
CREATE INDEX ix_wxgl021_shop_state_ywdh ON WXGL021 (SOFT_ZFDMC, rk_bs, ywdh) INCLUDE (cphm, sgdh);
-- @end
