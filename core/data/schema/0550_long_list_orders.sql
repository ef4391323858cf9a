-- The long lists are read a page at a time, each page the rows after the
-- last one read in the list's order: an index on the order makes every
-- page a walk of 1,000 index entries, however far the reading has got.
--
-- The stock query (every shop, by name and id) had no index that orders
-- by name without a shop: each page sorted all the stock rows.
--
-- The settled-order query (a shop's settled orders, newest first) took
-- ix_wxgl001_state, whose last column is the kind, and sorted all of the
-- shop's settled orders before its first page (216,000 rows, 0.4 s on a
-- ten-year file) whenever SQLite's measure of that index was taken from a
-- sample (PRAGMA optimize under analysis_limit, as a connection closes):
-- the sample made one state look like a thousand rows. Measured whole, the
-- same file walks the ids instead. The settled orders' own index, their
-- ids in order, serves the list however the tables were last measured;
-- the list names the state in its statement, so the index applies.
-- The issued-parts statistics (settled orders' part lines, by order number
-- newest first) met the same measure and sorted a million lines before
-- their first page; the settled orders by number walk them in that order.
CREATE INDEX ix_kcgl001_pjmc_id ON KCGL001 (pjmc, id);
CREATE INDEX ix_wxgl001_settled_id ON WXGL001 (SOFT_ZFDMC, id) WHERE rk_bs = '5';
CREATE INDEX ix_wxgl021_settled_id ON WXGL021 (SOFT_ZFDMC, id) WHERE rk_bs = '5';
CREATE INDEX ix_wxgl001_settled_ywdh ON WXGL001 (SOFT_ZFDMC, ywdh) WHERE rk_bs = '5';
CREATE INDEX ix_wxgl021_settled_ywdh ON WXGL021 (SOFT_ZFDMC, ywdh) WHERE rk_bs = '5';

-- The sales history finds a kind of sale by the start of its number
-- (UPPER(ywdh) LIKE 'XS%'), which every sale of that kind meets; without a
-- measure of that expression PostgreSQL took it to keep one row in two
-- hundred and read the pages after the first by a whole-table read and a
-- sort (185 ms a page). Measured, it walks the ids.
-- @postgresql
CREATE STATISTICS st_xsgl001_ywdh_upper ON (UPPER(ywdh)) FROM XSGL001;
CREATE STATISTICS st_xsgl006_ywdh_upper ON (UPPER(ywdh)) FROM XSGL006;
ANALYZE XSGL001;
ANALYZE XSGL006;
-- @end
