-- Accounts and statistics: receipts and payments of the receivable and
-- payable settlements, wages, fixed assets, expenses and other income, the
-- list of sales heads open for settlement and the statistics views over the
-- sales lines. Choices are written down in
-- docs/schema/sales-accounts-services.md.

-- One row per receipt of the receivable settlement; ywdh lists the settled
-- numbers joined by ",".
CREATE TABLE XSGL005 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    khmc_wbjm TEXT DEFAULT '',
    ysje {{MONEY}} DEFAULT 0,
    yhje {{MONEY}} DEFAULT 0,
    bcjk {{MONEY}} DEFAULT 0,
    jsfs TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    skrq TEXT DEFAULT '',
    jkbz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl005_skrq ON XSGL005 (skrq);
CREATE INDEX ix_xsgl005_khmc ON XSGL005 (khmc);

-- One row per payment of the payable settlement.
CREATE TABLE JHGL003 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    gysmc TEXT DEFAULT '',
    gysmc_jm TEXT DEFAULT '',
    gysmc_wbjm TEXT DEFAULT '',
    yfje {{MONEY}} DEFAULT 0,
    yhje {{MONEY}} DEFAULT 0,
    bcjk {{MONEY}} DEFAULT 0,
    jsfs TEXT DEFAULT '',
    fkr TEXT DEFAULT '',
    fkrq TEXT DEFAULT '',
    fkbz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jhgl003_fkrq ON JHGL003 (fkrq);
CREATE INDEX ix_jhgl003_gysmc ON JHGL003 (gysmc);

-- Wage payments, one row per employee and pay month. The pay year and month
-- are numbers so that a month range compares as numbers. sfje stays empty
-- until an amount is paid; sqje then equals the wage due.
CREATE TABLE ZYGL002 (
    id {{ID}},
    zfrq TEXT DEFAULT '',
    zfsj TEXT DEFAULT '',
    nf INTEGER,
    yf INTEGER,
    zffs TEXT DEFAULT '',
    jbr TEXT DEFAULT '',
    ygxm TEXT DEFAULT '',
    yfje {{MONEY}} DEFAULT 0,
    sfje {{MONEY}},
    bz TEXT DEFAULT '',
    sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(yfje, 0) - COALESCE(sfje, 0), 4)) STORED,
    SOFT_ZFDMC TEXT DEFAULT '',
    -- the shop code framed by "@", matched against the shops a user may query
    SOFT_ZFDMC_BS TEXT GENERATED ALWAYS AS ('@' || COALESCE(SOFT_ZFDMC, '') || '@') STORED,
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_zygl002_month ON ZYGL002 (SOFT_ZFDMC, nf, yf);
CREATE INDEX ix_zygl002_scope ON ZYGL002 (SOFT_ZFDMC_BS, nf, yf);
CREATE INDEX ix_zygl002_zfrq ON ZYGL002 (zfrq);

-- Fixed assets in use.
CREATE TABLE ZYGL003 (
    id {{ID}},
    rzrq TEXT DEFAULT '',
    zcbh TEXT DEFAULT '',
    zcmc TEXT DEFAULT '',
    ggxh TEXT DEFAULT '',
    gjje {{MONEY}} DEFAULT 0,
    ssbm TEXT DEFAULT '',
    dqzk TEXT DEFAULT '',
    cfwz TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_zygl003_shop ON ZYGL003 (SOFT_ZFDMC, id);

-- Fixed assets disposed of.
CREATE TABLE ZYGL004 (
    id {{ID}},
    zcbh TEXT DEFAULT '',
    zcmc TEXT DEFAULT '',
    ggxh TEXT DEFAULT '',
    jsrq TEXT DEFAULT '',
    jsfs TEXT DEFAULT '',
    sdje {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_zygl004_shop ON ZYGL004 (SOFT_ZFDMC, id);

-- Expenses (bs "ZC") and other income (bs "SR").
CREATE TABLE ZYGL005 (
    id {{ID}},
    bs TEXT DEFAULT '',
    fymc TEXT DEFAULT '',
    fymc_jm TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    zffs TEXT DEFAULT '',
    jbr TEXT DEFAULT '',
    rq TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_zygl005_shop_kind ON ZYGL005 (SOFT_ZFDMC, bs, rq);

-- Sales heads open for the receivable settlement: done sales orders,
-- transfers and returns that still owe an amount. The settlement list ticks
-- documents by writing js_bs through this view; only js_bs is written
-- through (PostgreSQL updates a simple view itself, SQLite through the
-- trigger below).
CREATE VIEW VIEW_XSGL001 AS
SELECT id, ywdh, ywrq, khmc, khmc_jm, ysje, yisje, sqje, fkfs, fplx, ywy, hkrq, hkbs, bz, js_bs, rk_bs, SOFT_ZFDMC
FROM XSGL001
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'XS%' OR ywdh LIKE 'DB%' OR ywdh LIKE 'TH%')
  AND sqje <> 0;

-- @sqlite
CREATE TRIGGER VIEW_XSGL001_js_bs INSTEAD OF UPDATE OF js_bs ON VIEW_XSGL001
BEGIN
    UPDATE XSGL001 SET js_bs = NEW.js_bs WHERE id = OLD.id;
END;
-- @end

-- Statistics over lines: lines of done documents (state "2" or "4") with
-- their head's data and the line profit lr_mx, current, archived and both.
CREATE VIEW VIEW_XSGL001_JOIN_XSGL002_TJ AS
SELECT v.*, ROUND(COALESCE(v.xsje, 0) - COALESCE(v.jhje, 0), 4) AS lr_mx
FROM VIEW_XSGL001_JOIN_XSGL002 v
WHERE v.dj_rk_bs IN ('2', '4');

CREATE VIEW VIEW_XSGL006_JOIN_XSGL007_TJ AS
SELECT v.*, ROUND(COALESCE(v.xsje, 0) - COALESCE(v.jhje, 0), 4) AS lr_mx
FROM VIEW_XSGL006_JOIN_XSGL007 v
WHERE v.dj_rk_bs IN ('2', '4');

CREATE VIEW VIEW_XSGL001_2_ALL_XSGL006_7_TJ AS
SELECT * FROM VIEW_XSGL001_JOIN_XSGL002_TJ
UNION ALL
SELECT * FROM VIEW_XSGL006_JOIN_XSGL007_TJ;
