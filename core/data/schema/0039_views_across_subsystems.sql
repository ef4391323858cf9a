-- Views of the statistics and the cash journal that read the repair orders,
-- the purchase documents and the sales documents together. They need the
-- repair tables WXGL001 to WXGL004 with their archives WXGL021 to WXGL024 and
-- the purchase heads JHGL001, so this migration runs after the migrations
-- that create those tables. Choices are written down in
-- docs/schema/sales-accounts-services.md.

-- Labour lines with their order, for the labour and commission statistics:
-- current orders, archived orders, and both.
CREATE VIEW VIEW_WXGL001_JOIN_WXGL002 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.jsrq, h.cphm, h.cphm_jm, h.sgdh,
       l.xmbh, l.xmmc, l.xmmc_jm, l.bzgs, l.bzdj, l.bzje, l.nbgs, l.nbdj, l.nbje,
       l.wxbz, l.zxr, l.tcbl, l.tcje, l.splb
FROM WXGL002 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL021_JOIN_WXGL022 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.jsrq, h.cphm, h.cphm_jm, h.sgdh,
       l.xmbh, l.xmmc, l.xmmc_jm, l.bzgs, l.bzdj, l.bzje, l.nbgs, l.nbdj, l.nbje,
       l.wxbz, l.zxr, l.tcbl, l.tcje, l.splb
FROM WXGL022 l
JOIN WXGL021 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022 AS
SELECT * FROM VIEW_WXGL001_JOIN_WXGL002
UNION ALL
SELECT * FROM VIEW_WXGL021_JOIN_WXGL022;

-- Fee lines with their order, for the fee statistics.
CREATE VIEW VIEW_WXGL001_JOIN_WXGL004 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.jsrq, h.cphm, h.cphm_jm, h.sgdh,
       l.fymc, l.fymc_jm, l.je, l.splb
FROM WXGL004 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL021_JOIN_WXGL024 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.jsrq, h.cphm, h.cphm_jm, h.sgdh,
       l.fymc, l.fymc_jm, l.je, l.splb
FROM WXGL024 l
JOIN WXGL021 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_WXGL004_ALL_WXGL021_WXGL024 AS
SELECT * FROM VIEW_WXGL001_JOIN_WXGL004
UNION ALL
SELECT * FROM VIEW_WXGL021_JOIN_WXGL024;

-- Parts used in settled repair orders and parts sold, for the parts
-- ranking; jsrq is the settlement date of an order and the business date of
-- a sales document. Real repair part lines only (not the face-only kind
-- "2"); done sales orders and transfers, and done returns with negative
-- quantities and amounts. Current documents only, as the customer ranking.
CREATE VIEW VIEW_WXGL001_WXGL003_ALL_XSGL001_XSGL002 AS
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.jsrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       l.sl, l.xsje, l.jhje
FROM WXGL003 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs = '5' AND l.dd_bs IN ('0', '1', '3')
UNION ALL
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.ywrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.sl ELSE l.sl END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.xsje ELSE l.xsje END,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -l.jhje ELSE l.jhje END
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4')
  AND (h.ywdh LIKE 'XS%' OR h.ywdh LIKE 'DB%' OR h.ywdh LIKE 'TH%');

-- The cash journal's view VIEW_XSGL_JHGL_ZYGL_TJ is defined in 0349.
