-- The cash journal's view VIEW_XSGL_JHGL_ZYGL_TJ is defined in 0349.


-- The journal reads every source by shop and date.
CREATE INDEX ix_xsgl001_shop_ywrq ON XSGL001 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_xsgl006_shop_ywrq ON XSGL006 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_xsgl005_shop_skrq ON XSGL005 (SOFT_ZFDMC, skrq);
CREATE INDEX ix_jhgl003_shop_fkrq ON JHGL003 (SOFT_ZFDMC, fkrq);
-- Wage payments are listed by employee name within the shop.
CREATE INDEX ix_zygl002_shop_ygxm ON ZYGL002 (SOFT_ZFDMC, ygxm, id);
