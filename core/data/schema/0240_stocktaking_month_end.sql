-- The month-end balance query lists one closed month (or one month of every
-- year) by part name; the closing screen reads the shop's newest closing.
-- Stocktaking looks up a stock row on a sheet when adding lines.
CREATE INDEX ix_kcjc001_nf_yf_pjmc ON KCJC001 (nf, yf, pjmc, id);
CREATE INDEX ix_kcjc001_yf_pjmc ON KCJC001 (yf, pjmc, id);
CREATE INDEX ix_kcjc001_shop_id ON KCJC001 (SOFT_ZFDMC, id);
CREATE INDEX ix_kcgl005_shop_ywdh_glkc ON KCGL005 (SOFT_ZFDMC, ywdh, glkc_id);
