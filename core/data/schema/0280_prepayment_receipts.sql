-- The cash journal counts money actually received or paid. A receivable
-- settlement paid from the customer's prepayment (receipt method "预存款")
-- moves no money: the money was counted when the receipt that kept the
-- prepayment was recorded. The view is the one of 0085 with those receipts
-- left out.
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
WHERE COALESCE(jsfs, '') <> '预存款'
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
