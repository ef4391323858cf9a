-- The sales history of a part (出库历史) finds the lines of the part by shop
-- and name in the current and archived sales lines, as the purchase
-- history does in JHGL002 / JHGL005.
CREATE INDEX ix_xsgl002_shop_pjmc ON XSGL002 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_xsgl007_shop_pjmc ON XSGL007 (SOFT_ZFDMC, pjmc);
