-- The long lists are read a page at a time, each page the rows after the
-- last one read in the list's order: an index on the order makes every
-- page a walk of 1,000 index entries, however far the reading has got.
--
-- The stock query (every shop, by name and id) had no index that orders
-- by name without a shop: each page sorted all the stock rows.
--
-- The settled-order query (a shop's settled orders, newest first) found
-- its rows through ix_wxgl001_state, whose last column is the kind, and
-- sorted every settled order of the shop before its first page whenever
-- SQLite's measure of that index made it look narrower than a walk of the
-- ids (216,000 rows on a ten-year file). With the id after the state the
-- same lookup reads the rows in their order, on both engines.
CREATE INDEX ix_kcgl001_pjmc_id ON KCGL001 (pjmc, id);
CREATE INDEX ix_wxgl001_settled_id ON WXGL001 (SOFT_ZFDMC, id) WHERE rk_bs = '5';
CREATE INDEX ix_wxgl021_settled_id ON WXGL021 (SOFT_ZFDMC, id) WHERE rk_bs = '5';
