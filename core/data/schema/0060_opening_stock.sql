-- Opening stock: the opening-stock list reads the shop's opening rows, and
-- the opening screens test whether the shop has any stock row that is not
-- an opening row (a receipt has posted).
CREATE INDEX ix_kcgl001_shop_qckc ON KCGL001 (SOFT_ZFDMC, qckc_bs);
