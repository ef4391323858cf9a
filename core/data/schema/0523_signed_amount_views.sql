-- The views that give returns their sign take it from the one rule, through
-- the placeholder {{SIGNED(amount, number)}} (SignedAmount's rule: a number
-- starting "TH" or "RT" counts negative, NULL counts 0). The views are made
-- again with the same columns and meaning: the sales views see sales
-- documents only ("XS", "DB", "BJ", "TH"), so the supplier return's prefix
-- changes none of their rows; the cash journal sees both kinds of return.

-- Signed amounts of sales documents (fh the sign, ysje_fh the amount due,
-- sqje_fh the amount still owed).
DROP VIEW VIEW_XSGL001_ALL_XSGL006;
DROP VIEW VIEW_XSGL001_TJ;
DROP VIEW VIEW_XSGL006_TJ;

CREATE VIEW VIEW_XSGL001_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr,
       {{SIGNED(1, h.ywdh)}} AS fh,
       {{SIGNED(h.ysje, h.ywdh)}} AS ysje_fh,
       {{SIGNED(h.sqje, h.ywdh)}} AS sqje_fh
FROM XSGL001 h;

CREATE VIEW VIEW_XSGL006_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr,
       {{SIGNED(1, h.ywdh)}} AS fh,
       {{SIGNED(h.ysje, h.ywdh)}} AS ysje_fh,
       {{SIGNED(h.sqje, h.ywdh)}} AS sqje_fh
FROM XSGL006 h;

CREATE VIEW VIEW_XSGL001_ALL_XSGL006 AS
SELECT * FROM VIEW_XSGL001_TJ
UNION ALL
SELECT * FROM VIEW_XSGL006_TJ;

-- The parts ranking: real part lines of settled repair orders (current and
-- archived) dated by jsrq; lines of done sales orders, transfers and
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
       {{SIGNED(l.sl, h.ywdh)}},
       {{SIGNED(l.xsje, h.ywdh)}},
       {{SIGNED(l.jhje, h.ywdh)}}
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4')
  AND (h.ywdh LIKE 'XS%' OR h.ywdh LIKE 'DB%' OR h.ywdh LIKE 'TH%')
UNION ALL
SELECT l.id, h.SOFT_ZFDMC, h.ywdh, h.ywrq, l.pjbm, l.pjmc, l.cx, l.cd, l.ck,
       {{SIGNED(l.sl, h.ywdh)}},
       {{SIGNED(l.xsje, h.ywdh)}},
       {{SIGNED(l.jhje, h.ywdh)}}
FROM XSGL007 l
JOIN XSGL006 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4')
  AND (h.ywdh LIKE 'XS%' OR h.ywdh LIKE 'DB%' OR h.ywdh LIKE 'TH%');

-- The cash journal's money movements (defined first in 0349): sales and
-- purchase documents count the money taken or paid at their settlement,
-- returns of either kind negative.
-- @sqlite
DROP VIEW IF EXISTS main.VIEW_XSGL_JHGL_ZYGL_TJ;
-- @postgresql
DROP VIEW IF EXISTS VIEW_XSGL_JHGL_ZYGL_TJ;
-- @end
CREATE VIEW VIEW_XSGL_JHGL_ZYGL_TJ AS
SELECT 'WX' AS lb, SOFT_ZFDMC, ywdh, jsrq AS ywrq, cphm AS mc, fkfs, COALESCE(khjs_je_dsjke, 0) AS je
FROM VIEW_WXGL001_JOIN_WXGL021
WHERE rk_bs IN ('5', '6')
UNION ALL
SELECT 'WX', SOFT_ZFDMC, ywdh, skrq, cphm, jsfs, COALESCE(bcjk, 0)
FROM WXGL010
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, ywrq, khmc, fkfs,
       {{SIGNED(dsjke, ywdh)}}
FROM VIEW_XSGL001_JOIN_XSGL006
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'XS%' OR ywdh LIKE 'DB%' OR ywdh LIKE 'TH%')
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, skrq, khmc, jsfs, COALESCE(bcjk, 0)
FROM XSGL005
WHERE COALESCE(jsfs, '') <> '预存款'
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, ywrq, gysmc, fkfs,
       {{SIGNED(dsfke, ywdh)}}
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
