-- Indexes for the case-insensitive exact and prefix filters of the lists and
-- search boxes. The filters compare in a form each engine's index can serve:
-- on SQLite "col = ? COLLATE NOCASE" and "col LIKE ?" (its LIKE ignores the
-- case of Latin letters) through an index on col COLLATE NOCASE; on
-- PostgreSQL "UPPER(col) = UPPER(?)" and "UPPER(col) LIKE UPPER(?)" through
-- an index on UPPER(col) with text_pattern_ops, which serves a fixed
-- beginning whatever the database's collation.

-- @sqlite
-- the part-name picker finds names, pinyin and Wubi initials by their beginning, in every shop
CREATE INDEX ix_jcda003_pjmc_ci ON JCDA003 (pjmc COLLATE NOCASE);
CREATE INDEX ix_jcda003_pjmc_jm_ci ON JCDA003 (pjmc_jm COLLATE NOCASE);
CREATE INDEX ix_jcda003_pjmc_wbjm_ci ON JCDA003 (pjmc_wbjm COLLATE NOCASE);
-- the part archive, searched by code, number and name
CREATE INDEX ix_jcda001_pjbm_ci ON JCDA001 (SOFT_ZFDMC, pjbm COLLATE NOCASE);
CREATE INDEX ix_jcda001_hhm_ci ON JCDA001 (SOFT_ZFDMC, hhm COLLATE NOCASE);
CREATE INDEX ix_jcda001_pjmc_ci ON JCDA001 (SOFT_ZFDMC, pjmc COLLATE NOCASE);
CREATE INDEX ix_jcda001_pjmc_jm_ci ON JCDA001 (SOFT_ZFDMC, pjmc_jm COLLATE NOCASE);
CREATE INDEX ix_jcda001_pjmc_wbjm_ci ON JCDA001 (SOFT_ZFDMC, pjmc_wbjm COLLATE NOCASE);
-- the stock, searched by code, number and name
CREATE INDEX ix_kcgl001_pjbm_ci ON KCGL001 (SOFT_ZFDMC, pjbm COLLATE NOCASE);
CREATE INDEX ix_kcgl001_hhm_ci ON KCGL001 (SOFT_ZFDMC, hhm COLLATE NOCASE);
CREATE INDEX ix_kcgl001_pjmc_ci ON KCGL001 (SOFT_ZFDMC, pjmc COLLATE NOCASE);
CREATE INDEX ix_kcgl001_pjmc_jm_ci ON KCGL001 (SOFT_ZFDMC, pjmc_jm COLLATE NOCASE);
CREATE INDEX ix_kcgl001_pjmc_wbjm_ci ON KCGL001 (SOFT_ZFDMC, pjmc_wbjm COLLATE NOCASE);
-- the repair items, searched by code and name
CREATE INDEX ix_wxgl011_xmbh_ci ON WXGL011 (SOFT_ZFDMC, xmbh COLLATE NOCASE);
CREATE INDEX ix_wxgl011_xmmc_ci ON WXGL011 (SOFT_ZFDMC, xmmc COLLATE NOCASE);
CREATE INDEX ix_wxgl011_xmmc_jm_ci ON WXGL011 (SOFT_ZFDMC, xmmc_jm COLLATE NOCASE);
-- the vehicle archive's exact filters
CREATE INDEX ix_khgl003_khbm_ci ON KHGL003 (SOFT_ZFDMC, khbm COLLATE NOCASE);
CREATE INDEX ix_khgl003_cphm_ci ON KHGL003 (SOFT_ZFDMC, cphm COLLATE NOCASE);
CREATE INDEX ix_khgl003_cphm_jm_ci ON KHGL003 (SOFT_ZFDMC, cphm_jm COLLATE NOCASE);
CREATE INDEX ix_khgl003_khmc_ci ON KHGL003 (SOFT_ZFDMC, khmc COLLATE NOCASE);
CREATE INDEX ix_khgl003_khmc_jm_ci ON KHGL003 (SOFT_ZFDMC, khmc_jm COLLATE NOCASE);
CREATE INDEX ix_khgl003_jsy_ci ON KHGL003 (SOFT_ZFDMC, jsy COLLATE NOCASE);
CREATE INDEX ix_khgl003_dh_ci ON KHGL003 (SOFT_ZFDMC, dh COLLATE NOCASE);
CREATE INDEX ix_khgl003_cx_ci ON KHGL003 (SOFT_ZFDMC, cx COLLATE NOCASE);
-- the system log's exact user filter (PostgreSQL has UPPER(yh) already)
CREATE INDEX ix_sjwh005_yh_ci ON SJWH005 (yh COLLATE NOCASE);
-- @end
-- @postgresql
-- the part-name picker finds names, pinyin and Wubi initials by their beginning, in every shop
CREATE INDEX ix_jcda003_pjmc_ci ON JCDA003 (UPPER(pjmc) text_pattern_ops);
CREATE INDEX ix_jcda003_pjmc_jm_ci ON JCDA003 (UPPER(pjmc_jm) text_pattern_ops);
CREATE INDEX ix_jcda003_pjmc_wbjm_ci ON JCDA003 (UPPER(pjmc_wbjm) text_pattern_ops);
-- the part archive, searched by code, number and name
CREATE INDEX ix_jcda001_pjbm_ci ON JCDA001 (SOFT_ZFDMC, UPPER(pjbm) text_pattern_ops);
CREATE INDEX ix_jcda001_hhm_ci ON JCDA001 (SOFT_ZFDMC, UPPER(hhm) text_pattern_ops);
CREATE INDEX ix_jcda001_pjmc_ci ON JCDA001 (SOFT_ZFDMC, UPPER(pjmc) text_pattern_ops);
CREATE INDEX ix_jcda001_pjmc_jm_ci ON JCDA001 (SOFT_ZFDMC, UPPER(pjmc_jm) text_pattern_ops);
CREATE INDEX ix_jcda001_pjmc_wbjm_ci ON JCDA001 (SOFT_ZFDMC, UPPER(pjmc_wbjm) text_pattern_ops);
-- the stock, searched by code, number and name
CREATE INDEX ix_kcgl001_pjbm_ci ON KCGL001 (SOFT_ZFDMC, UPPER(pjbm) text_pattern_ops);
CREATE INDEX ix_kcgl001_hhm_ci ON KCGL001 (SOFT_ZFDMC, UPPER(hhm) text_pattern_ops);
CREATE INDEX ix_kcgl001_pjmc_ci ON KCGL001 (SOFT_ZFDMC, UPPER(pjmc) text_pattern_ops);
CREATE INDEX ix_kcgl001_pjmc_jm_ci ON KCGL001 (SOFT_ZFDMC, UPPER(pjmc_jm) text_pattern_ops);
CREATE INDEX ix_kcgl001_pjmc_wbjm_ci ON KCGL001 (SOFT_ZFDMC, UPPER(pjmc_wbjm) text_pattern_ops);
-- the repair items, searched by code and name
CREATE INDEX ix_wxgl011_xmbh_ci ON WXGL011 (SOFT_ZFDMC, UPPER(xmbh) text_pattern_ops);
CREATE INDEX ix_wxgl011_xmmc_ci ON WXGL011 (SOFT_ZFDMC, UPPER(xmmc) text_pattern_ops);
CREATE INDEX ix_wxgl011_xmmc_jm_ci ON WXGL011 (SOFT_ZFDMC, UPPER(xmmc_jm) text_pattern_ops);
-- the vehicle archive's exact filters
CREATE INDEX ix_khgl003_khbm_ci ON KHGL003 (SOFT_ZFDMC, UPPER(khbm) text_pattern_ops);
CREATE INDEX ix_khgl003_cphm_ci ON KHGL003 (SOFT_ZFDMC, UPPER(cphm) text_pattern_ops);
CREATE INDEX ix_khgl003_cphm_jm_ci ON KHGL003 (SOFT_ZFDMC, UPPER(cphm_jm) text_pattern_ops);
CREATE INDEX ix_khgl003_khmc_ci ON KHGL003 (SOFT_ZFDMC, UPPER(khmc) text_pattern_ops);
CREATE INDEX ix_khgl003_khmc_jm_ci ON KHGL003 (SOFT_ZFDMC, UPPER(khmc_jm) text_pattern_ops);
CREATE INDEX ix_khgl003_jsy_ci ON KHGL003 (SOFT_ZFDMC, UPPER(jsy) text_pattern_ops);
CREATE INDEX ix_khgl003_dh_ci ON KHGL003 (SOFT_ZFDMC, UPPER(dh) text_pattern_ops);
CREATE INDEX ix_khgl003_cx_ci ON KHGL003 (SOFT_ZFDMC, UPPER(cx) text_pattern_ops);
-- @end
