-- Reserving a document number looks up the highest number of a series of a
-- shop in byte order, whatever the database's locale (Dialect::byteOrder).
-- PostgreSQL serves that only from an index in the same collation; the
-- repair heads have theirs since 0011, these are the other numbered heads
-- and their archives. On SQLite the unique (SOFT_ZFDMC, ywdh) indexes are in
-- byte order already; the beauty consumption heads get a shop-led one.
-- @postgresql
CREATE INDEX ix_xsgl001_ywdh_bytes ON XSGL001 (SOFT_ZFDMC, ywdh COLLATE "C");
CREATE INDEX ix_xsgl006_ywdh_bytes ON XSGL006 (SOFT_ZFDMC, ywdh COLLATE "C");
CREATE INDEX ix_jhgl001_ywdh_bytes ON JHGL001 (SOFT_ZFDMC, ywdh COLLATE "C");
CREATE INDEX ix_jhgl004_ywdh_bytes ON JHGL004 (SOFT_ZFDMC, ywdh COLLATE "C");
CREATE INDEX ix_kcgl004_ywdh_bytes ON KCGL004 (SOFT_ZFDMC, ywdh COLLATE "C");
CREATE INDEX ix_xcmr010_ywdh_bytes ON XCMR010 (SOFT_ZFDMC, ywdh COLLATE "C");
-- @end
-- @sqlite
CREATE INDEX ix_xcmr010_shop_ywdh ON XCMR010 (SOFT_ZFDMC, ywdh);
-- @end
