-- The urgent-parts register lists the shop's open (or stocked-in) rows in
-- id order and filters them by document number, part code and name and
-- supplier, exactly or by contained text.

-- @sqlite
CREATE INDEX ix_xsgl003_shop_rk_bs ON XSGL003 (SOFT_ZFDMC, rk_bs, id);
CREATE INDEX ix_xsgl003_ywdh_ci ON XSGL003 (SOFT_ZFDMC, ywdh COLLATE NOCASE);
CREATE INDEX ix_xsgl003_pjbm_ci ON XSGL003 (SOFT_ZFDMC, pjbm COLLATE NOCASE);
CREATE INDEX ix_xsgl003_pjmc_ci ON XSGL003 (SOFT_ZFDMC, pjmc COLLATE NOCASE);
CREATE INDEX ix_xsgl003_gysmc_ci ON XSGL003 (SOFT_ZFDMC, gysmc COLLATE NOCASE);

-- @postgresql
CREATE INDEX ix_xsgl003_shop_rk_bs ON XSGL003 (SOFT_ZFDMC, rk_bs, id);
CREATE INDEX ix_xsgl003_ywdh_ci ON XSGL003 (SOFT_ZFDMC, UPPER(ywdh) text_pattern_ops);
CREATE INDEX ix_xsgl003_pjbm_ci ON XSGL003 (SOFT_ZFDMC, UPPER(pjbm) text_pattern_ops);
CREATE INDEX ix_xsgl003_pjmc_ci ON XSGL003 (SOFT_ZFDMC, UPPER(pjmc) text_pattern_ops);
CREATE INDEX ix_xsgl003_gysmc_ci ON XSGL003 (SOFT_ZFDMC, UPPER(gysmc) text_pattern_ops);
