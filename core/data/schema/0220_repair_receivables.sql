-- Indexes of the repair receivables, the debt chase and the receipt history.
--
-- The receivables lists read the shop's orders whose share is still open;
-- over the years almost every order is paid, so each share has a partial
-- index over the few open ones (the lists name the same condition). The
-- chase list reads the orders that owe anything.
CREATE INDEX ix_wxgl001_khjs_open ON WXGL001 (SOFT_ZFDMC, id) WHERE khjs_je_sq <> 0;
CREATE INDEX ix_wxgl001_bxjs_open ON WXGL001 (SOFT_ZFDMC, id) WHERE bxjs_je_sq <> 0;
CREATE INDEX ix_wxgl001_sbjs_open ON WXGL001 (SOFT_ZFDMC, id) WHERE sbjs_je_sq <> 0;
CREATE INDEX ix_wxgl001_owing ON WXGL001 (SOFT_ZFDMC, id) WHERE wx_sqje <> 0;

-- The receipt history lists the shop's receipts newest first and filters
-- numbers, plates, names and the payee exactly.
CREATE INDEX ix_wxgl010_shop_id ON WXGL010 (SOFT_ZFDMC, id);
-- @sqlite
CREATE INDEX ix_wxgl010_ywdh_ci ON WXGL010 (SOFT_ZFDMC, ywdh COLLATE NOCASE);
CREATE INDEX ix_wxgl010_sgdh_ci ON WXGL010 (SOFT_ZFDMC, sgdh COLLATE NOCASE);
CREATE INDEX ix_wxgl010_cphm_ci ON WXGL010 (SOFT_ZFDMC, cphm COLLATE NOCASE);
CREATE INDEX ix_wxgl010_cphm_jm_ci ON WXGL010 (SOFT_ZFDMC, cphm_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl010_khmc_ci ON WXGL010 (SOFT_ZFDMC, khmc COLLATE NOCASE);
CREATE INDEX ix_wxgl010_khmc_jm_ci ON WXGL010 (SOFT_ZFDMC, khmc_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl010_skr_ci ON WXGL010 (SOFT_ZFDMC, skr COLLATE NOCASE);
-- @postgresql
CREATE INDEX ix_wxgl010_ywdh_ci ON WXGL010 (SOFT_ZFDMC, UPPER(ywdh) text_pattern_ops);
CREATE INDEX ix_wxgl010_sgdh_ci ON WXGL010 (SOFT_ZFDMC, UPPER(sgdh) text_pattern_ops);
CREATE INDEX ix_wxgl010_cphm_ci ON WXGL010 (SOFT_ZFDMC, UPPER(cphm) text_pattern_ops);
CREATE INDEX ix_wxgl010_cphm_jm_ci ON WXGL010 (SOFT_ZFDMC, UPPER(cphm_jm) text_pattern_ops);
CREATE INDEX ix_wxgl010_khmc_ci ON WXGL010 (SOFT_ZFDMC, UPPER(khmc) text_pattern_ops);
CREATE INDEX ix_wxgl010_khmc_jm_ci ON WXGL010 (SOFT_ZFDMC, UPPER(khmc_jm) text_pattern_ops);
CREATE INDEX ix_wxgl010_skr_ci ON WXGL010 (SOFT_ZFDMC, UPPER(skr) text_pattern_ops);
-- @end
