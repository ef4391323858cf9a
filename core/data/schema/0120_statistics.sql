-- Views and indexes of the statistics, statements and rankings.

-- Part lines with their order: the materials statistic also needs the
-- line's parts profit pjlr, so the views of the repair part lines are
-- restated with it as their last column.
DROP VIEW VIEW_WXGL001_WXGL003_ALL_WXGL021_WXGL023;
DROP VIEW VIEW_WXGL001_JOIN_WXGL003;
DROP VIEW VIEW_WXGL001_JOIN_WXGL023;

CREATE VIEW VIEW_WXGL001_JOIN_WXGL003 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.wx_bs, h.jsrq, h.cphm, h.cphm_jm, h.khmc, h.sgdh,
       l.dd_bs, l.glkc_id, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cd, l.dw, l.sl, l.sl_1,
       l.jhdj, l.jhje, l.xsdj, l.xsje, l.ck, l.hw, l.splb, l.khjs, l.bxjs, l.sbjs, l.lly, l.cksj,
       l.rk_bs AS ll_rk_bs, l.pjlr
FROM WXGL003 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_JOIN_WXGL023 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.wx_bs, h.jsrq, h.cphm, h.cphm_jm, h.khmc, h.sgdh,
       l.dd_bs, l.glkc_id, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cd, l.dw, l.sl, l.sl_1,
       l.jhdj, l.jhje, l.xsdj, l.xsje, l.ck, l.hw, l.splb, l.khjs, l.bxjs, l.sbjs, l.lly, l.cksj,
       l.rk_bs AS ll_rk_bs, l.pjlr
FROM WXGL023 l
JOIN WXGL021 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_WXGL003_ALL_WXGL021_WXGL023 AS
SELECT * FROM VIEW_WXGL001_JOIN_WXGL003
UNION ALL
SELECT * FROM VIEW_WXGL001_JOIN_WXGL023;

-- The parts ranking reads the archived documents too, so a span moved by
-- the history transfer keeps its quantities. Real part lines of settled
-- repair orders dated by jsrq; lines of done sales orders, transfers and
-- returns dated by ywrq, returns negative.
DROP VIEW VIEW_WXGL001_WXGL003_ALL_XSGL001_XSGL002;

CREATE VIEW VIEW_WXGL001_WXGL003_ALL_XSGL001_XSGL002 AS
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.jsrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       l.sl, l.xsje, l.jhje
FROM WXGL003 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs = '5' AND l.dd_bs IN ('0', '1', '3')
UNION ALL
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.jsrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       l.sl, l.xsje, l.jhje
FROM WXGL023 l
JOIN WXGL021 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs = '5' AND l.dd_bs IN ('0', '1', '3')
UNION ALL
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.ywrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.sl ELSE l.sl END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.xsje ELSE l.xsje END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.jhje ELSE l.jhje END
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4')
  AND (h.ywdh LIKE 'XS%' OR h.ywdh LIKE 'DB%' OR h.ywdh LIKE 'TH%')
UNION ALL
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.ywrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.sl ELSE l.sl END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.xsje ELSE l.xsje END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.jhje ELSE l.jhje END
FROM XSGL007 l
JOIN XSGL006 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4')
  AND (h.ywdh LIKE 'XS%' OR h.ywdh LIKE 'DB%' OR h.ywdh LIKE 'TH%');

-- The statistics filter by shop, state and date: the archives get the
-- indexes their current tables have.
CREATE INDEX ix_xsgl006_shop_state ON XSGL006 (SOFT_ZFDMC, rk_bs);
CREATE INDEX ix_jhgl004_shop_state ON JHGL004 (SOFT_ZFDMC, rk_bs);
CREATE INDEX ix_wxgl021_state ON WXGL021 (SOFT_ZFDMC, rk_bs);
-- The materials statistic filters by the issue date.
CREATE INDEX ix_wxgl003_shop_cksj ON WXGL003 (SOFT_ZFDMC, cksj);
CREATE INDEX ix_wxgl023_shop_cksj ON WXGL023 (SOFT_ZFDMC, cksj);
