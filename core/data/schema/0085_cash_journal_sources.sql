-- The cash journal's money movements of the shop's documents and books.
-- Each row carries its section lb ("WX" repair, "XS" parts sales, "RK"
-- parts purchases, "SR" other income, "ZC" expenses), so a section reads
-- its own branches only. Documents count the money taken or paid at their
-- settlement on their own date (khjs_je_dsjke, dsjke, dsfke); receipts and
-- payments made later count on their own dates. Archived documents count
-- like current ones (the views over both twins), so a span moved by the
-- history transfer keeps its money. Returns count negative.
DROP VIEW VIEW_XSGL_JHGL_ZYGL_TJ;

CREATE VIEW VIEW_XSGL_JHGL_ZYGL_TJ AS
SELECT 'WX' AS lb, SOFT_ZFDMC, ywdh, jsrq AS ywrq, cphm AS mc, fkfs, COALESCE(khjs_je_dsjke, 0) AS je
FROM VIEW_WXGL001_JOIN_WXGL021
WHERE rk_bs IN ('5', '6')
UNION ALL
SELECT 'WX', SOFT_ZFDMC, ywdh, skrq, cphm, jsfs, COALESCE(bcjk, 0)
FROM WXGL010
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, ywrq, khmc, fkfs,
       CASE WHEN ywdh LIKE 'TH%' THEN -COALESCE(dsjke, 0) ELSE COALESCE(dsjke, 0) END
FROM VIEW_XSGL001_JOIN_XSGL006
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'XS%' OR ywdh LIKE 'DB%' OR ywdh LIKE 'TH%')
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, skrq, khmc, jsfs, COALESCE(bcjk, 0)
FROM XSGL005
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, ywrq, gysmc, fkfs,
       CASE WHEN ywdh LIKE 'RT%' THEN -COALESCE(dsfke, 0) ELSE COALESCE(dsfke, 0) END
FROM VIEW_JHGL001_ALL_JHGL004
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'RK%' OR ywdh LIKE 'RD%' OR ywdh LIKE 'RT%')
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, fkrq, gysmc, jsfs, COALESCE(bcjk, 0)
FROM JHGL003
UNION ALL
SELECT bs, SOFT_ZFDMC, bs, rq, fymc, zffs, COALESCE(je, 0)
FROM ZYGL005
WHERE bs IN ('SR', 'ZC');

-- The journal reads every source by shop and date.
CREATE INDEX ix_xsgl001_shop_ywrq ON XSGL001 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_xsgl006_shop_ywrq ON XSGL006 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_xsgl005_shop_skrq ON XSGL005 (SOFT_ZFDMC, skrq);
CREATE INDEX ix_jhgl003_shop_fkrq ON JHGL003 (SOFT_ZFDMC, fkrq);
-- Wage payments are listed by employee name within the shop.
CREATE INDEX ix_zygl002_shop_ygxm ON ZYGL002 (SOFT_ZFDMC, ygxm, id);
