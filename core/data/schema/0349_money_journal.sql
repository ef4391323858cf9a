-- What each settled normal beauty consumption took: the discounted amount
-- (折后金额) as settled, which the operator may have typed, whether it was
-- charged to a value card (wx_bs "1") or paid at the counter (wx_bs "0").
-- The lines keep their own amounts; this row is the money. Consumption
-- settled before this table existed is entered from its lines.
CREATE TABLE XCMR012 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    ywrq TEXT DEFAULT '',
    kh TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    je {{MONEY}} DEFAULT 0,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr012_ywrq ON XCMR012 (ywrq);
CREATE INDEX ix_xcmr012_ywdh ON XCMR012 (ywdh, SOFT_ZFDMC);

INSERT INTO XCMR012 (ywdh, ywrq, kh, cph, wx_bs, je, SOFT_ZFDMC)
SELECT ywdh, MAX(ywrq), MAX(kh), MAX(cph), MAX(wx_bs), ROUND(SUM(COALESCE(zhje, 0)), 4), SOFT_ZFDMC
FROM XCMR010
WHERE rk_bs = '1' AND xmmc <> '' AND ywdh LIKE 'MR%' AND wx_bs = '0'
GROUP BY ywdh, SOFT_ZFDMC;

-- The two views of the cash journal, defined here once. A database made
-- before has them from earlier versions of this file set; the drop names
-- the main schema on SQLite, so a backup attached while its schema is built
-- is never touched.
--
-- VIEW_XSGL_JHGL_ZYGL_TJ: the money movements of the shop's documents and
-- books. Each row carries its section lb ("WX" repair, "XS" parts sales,
-- "RK" parts purchases, "SR" other income, "ZC" expenses), so a section
-- reads its own branches only. Documents count the money taken or paid at
-- their settlement on their own date (khjs_je_dsjke, dsjke, dsfke);
-- receipts and payments made later count on their own dates; a receivable
-- settlement paid from the customer's prepayment ("预存款") moves no money
-- and is left out. Archived documents count like current ones. Returns
-- ("TH", "RT") count negative: the sign is SignedAmount's rule, the number's
-- prefix, written out as SignedAmount::sql writes it.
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
       CASE WHEN ywdh LIKE 'TH%' OR ywdh LIKE 'RT%' THEN -COALESCE(dsjke, 0) ELSE COALESCE(dsjke, 0) END
FROM VIEW_XSGL001_JOIN_XSGL006
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'XS%' OR ywdh LIKE 'DB%' OR ywdh LIKE 'TH%')
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, skrq, khmc, jsfs, COALESCE(bcjk, 0)
FROM XSGL005
WHERE COALESCE(jsfs, '') <> '预存款'
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, ywrq, gysmc, fkfs,
       CASE WHEN ywdh LIKE 'TH%' OR ywdh LIKE 'RT%' THEN -COALESCE(dsfke, 0) ELSE COALESCE(dsfke, 0) END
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

-- VIEW_XCMR007_010: the money of member cards and beauty consumption: card
-- issues (the amount paid for the card), top-ups, and what each normal
-- consumption paid at the counter took (XCMR012, the settled amount, not
-- the lines' list prices). Consumption charged to a card is no money coming
-- in; it was paid when the card was issued or topped up.
-- @sqlite
DROP VIEW IF EXISTS main.VIEW_XCMR007_010;
-- @postgresql
DROP VIEW IF EXISTS VIEW_XCMR007_010;
-- @end
CREATE VIEW VIEW_XCMR007_010 AS
SELECT fkrq AS ywrq, kh AS mc, '发卡' AS fkfs, ss AS je
FROM XCMR007
UNION ALL
SELECT SUBSTR(rq, 1, 10), kh, '充值', je
FROM XCMR009
WHERE je IS NOT NULL
UNION ALL
SELECT ywrq, cph, '无卡消费', je
FROM XCMR012
WHERE wx_bs = '0';
