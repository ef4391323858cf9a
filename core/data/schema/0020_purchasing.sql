-- Purchase documents: heads JHGL001 and lines JHGL002 of the kinds "RK"
-- (goods receipt), "RD" (transfer in), "DH" (purchase order) and "RT"
-- (return to supplier), their archive twins JHGL004 / JHGL005 and the views
-- the history, return, settlement and statistics screens read.
--
-- Money and quantities are NUMERIC(18,4), never NULL (0 when not written).
-- Columns computed by the database are generated columns on the current
-- tables and plain columns in the archive twins, which hold the same columns
-- in the same order so that the history transfer copies whole rows.
-- Formulas and choices: docs/schema/purchasing-stock.md.

CREATE TABLE JHGL001 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    gysmc TEXT DEFAULT '',
    gysmc_jm TEXT DEFAULT '',
    gysmc_wbjm TEXT DEFAULT '',
    gysdm TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    fkfs TEXT DEFAULT '',
    fkfs_bs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    sl {{MONEY}} NOT NULL DEFAULT 0,
    zdy TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    zjje {{MONEY}} NOT NULL DEFAULT 0,
    yfyf {{MONEY}} NOT NULL DEFAULT 0,
    sfje {{MONEY}} NOT NULL DEFAULT 0,
    dsfke {{MONEY}} NOT NULL DEFAULT 0,
    hxje {{MONEY}} NOT NULL DEFAULT 0,
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    ywdh_dh TEXT DEFAULT '',
    dh_bs TEXT DEFAULT '0',
    shy TEXT DEFAULT '',
    shrq TEXT DEFAULT '',
    shbz TEXT DEFAULT '',
    js_bs INTEGER NOT NULL DEFAULT 0,
    thyy TEXT DEFAULT '',
    ysfs TEXT DEFAULT '',
    bzfs TEXT DEFAULT '',
    dhdd TEXT DEFAULT '',
    yjdhrq TEXT DEFAULT '',
    -- computed: payable, still owed, goods total without tax and its tax
    -- (the head's sl is the tax rate in percent; prices include the tax)
    yfje {{MONEY}} GENERATED ALWAYS AS (ROUND(zjje + yfyf, 4)) STORED,
    sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(zjje + yfyf - sfje - hxje, 4)) STORED,
    bhsje {{MONEY}} GENERATED ALWAYS AS (ROUND(zjje * 100 / NULLIF(100.0 + sl, 0), 4)) STORED,
    zzs {{MONEY}} GENERATED ALWAYS AS (ROUND(zjje * sl / NULLIF(100.0 + sl, 0), 4)) STORED
);
CREATE UNIQUE INDEX ux_jhgl001_shop_ywdh ON JHGL001 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_jhgl001_shop_ywrq ON JHGL001 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_jhgl001_shop_state ON JHGL001 (SOFT_ZFDMC, rk_bs);
CREATE INDEX ix_jhgl001_shop_gysmc ON JHGL001 (SOFT_ZFDMC, gysmc);
CREATE INDEX ix_jhgl001_shop_gysmc_jm ON JHGL001 (SOFT_ZFDMC, gysmc_jm);

CREATE TABLE JHGL002 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    tycx TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    pjfl TEXT DEFAULT '',
    gg TEXT DEFAULT '',
    ycbm TEXT DEFAULT '',
    hhm TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    kcsx {{MONEY}} NOT NULL DEFAULT 0,
    kcxx {{MONEY}} NOT NULL DEFAULT 0,
    sl {{MONEY}} NOT NULL DEFAULT 0,
    sl_yk {{MONEY}} NOT NULL DEFAULT 0,
    sl_kt {{MONEY}} NOT NULL DEFAULT 0,
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    xsdj {{MONEY}} NOT NULL DEFAULT 0,
    ycdj {{MONEY}} NOT NULL DEFAULT 0,
    pfdj {{MONEY}} NOT NULL DEFAULT 0,
    dbdj {{MONEY}} NOT NULL DEFAULT 0,
    wbdj {{MONEY}} NOT NULL DEFAULT 0,
    pjbz TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    zzsl {{MONEY}} NOT NULL DEFAULT 0,
    rk_bs TEXT DEFAULT '0',
    ywdh_dh TEXT DEFAULT '',
    sl_yr {{MONEY}} NOT NULL DEFAULT 0,
    sl_bc {{MONEY}} NOT NULL DEFAULT 0,
    glth_id BIGINT,
    ck_dd TEXT DEFAULT '0',
    ck_bs TEXT DEFAULT '0',
    ck_y_th TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    -- computed: cost and sales amounts, quantity of an order line not yet
    -- received, tax of the line, unit price without tax and tax per unit
    -- (zzsl is the tax rate in percent; prices include the tax)
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * jhdj, 4)) STORED,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * xsdj, 4)) STORED,
    sl_wr {{MONEY}} GENERATED ALWAYS AS (ROUND(sl - sl_yr, 4)) STORED,
    se {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * jhdj * zzsl / NULLIF(100.0 + zzsl, 0), 4)) STORED,
    bhsje {{MONEY}} GENERATED ALWAYS AS (ROUND(jhdj * 100 / NULLIF(100.0 + zzsl, 0), 4)) STORED,
    zzs {{MONEY}} GENERATED ALWAYS AS (ROUND(jhdj * zzsl / NULLIF(100.0 + zzsl, 0), 4)) STORED
);
CREATE INDEX ix_jhgl002_shop_ywdh ON JHGL002 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_jhgl002_ywdh ON JHGL002 (ywdh);
CREATE INDEX ix_jhgl002_shop_ywdh_dh ON JHGL002 (SOFT_ZFDMC, ywdh_dh);
CREATE INDEX ix_jhgl002_glth_id ON JHGL002 (glth_id);
CREATE INDEX ix_jhgl002_shop_pjmc ON JHGL002 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_jhgl002_shop_pjbm ON JHGL002 (SOFT_ZFDMC, pjbm);

-- Archive twins: the columns of JHGL001 / JHGL002 in the same order, the
-- computed ones as plain columns; id keeps the id the row had.
CREATE TABLE JHGL004 (
    id BIGINT NOT NULL PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    gysmc TEXT DEFAULT '',
    gysmc_jm TEXT DEFAULT '',
    gysmc_wbjm TEXT DEFAULT '',
    gysdm TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    fkfs TEXT DEFAULT '',
    fkfs_bs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    sl {{MONEY}} NOT NULL DEFAULT 0,
    zdy TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    zjje {{MONEY}} NOT NULL DEFAULT 0,
    yfyf {{MONEY}} NOT NULL DEFAULT 0,
    sfje {{MONEY}} NOT NULL DEFAULT 0,
    dsfke {{MONEY}} NOT NULL DEFAULT 0,
    hxje {{MONEY}} NOT NULL DEFAULT 0,
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    ywdh_dh TEXT DEFAULT '',
    dh_bs TEXT DEFAULT '0',
    shy TEXT DEFAULT '',
    shrq TEXT DEFAULT '',
    shbz TEXT DEFAULT '',
    js_bs INTEGER NOT NULL DEFAULT 0,
    thyy TEXT DEFAULT '',
    ysfs TEXT DEFAULT '',
    bzfs TEXT DEFAULT '',
    dhdd TEXT DEFAULT '',
    yjdhrq TEXT DEFAULT '',
    yfje {{MONEY}} NOT NULL DEFAULT 0,
    sqje {{MONEY}} NOT NULL DEFAULT 0,
    bhsje {{MONEY}},
    zzs {{MONEY}}
);
CREATE UNIQUE INDEX ux_jhgl004_shop_ywdh ON JHGL004 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_jhgl004_shop_ywrq ON JHGL004 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_jhgl004_shop_gysmc ON JHGL004 (SOFT_ZFDMC, gysmc);

CREATE TABLE JHGL005 (
    id BIGINT NOT NULL PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    tycx TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    pjfl TEXT DEFAULT '',
    gg TEXT DEFAULT '',
    ycbm TEXT DEFAULT '',
    hhm TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    kcsx {{MONEY}} NOT NULL DEFAULT 0,
    kcxx {{MONEY}} NOT NULL DEFAULT 0,
    sl {{MONEY}} NOT NULL DEFAULT 0,
    sl_yk {{MONEY}} NOT NULL DEFAULT 0,
    sl_kt {{MONEY}} NOT NULL DEFAULT 0,
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    xsdj {{MONEY}} NOT NULL DEFAULT 0,
    ycdj {{MONEY}} NOT NULL DEFAULT 0,
    pfdj {{MONEY}} NOT NULL DEFAULT 0,
    dbdj {{MONEY}} NOT NULL DEFAULT 0,
    wbdj {{MONEY}} NOT NULL DEFAULT 0,
    pjbz TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    zzsl {{MONEY}} NOT NULL DEFAULT 0,
    rk_bs TEXT DEFAULT '0',
    ywdh_dh TEXT DEFAULT '',
    sl_yr {{MONEY}} NOT NULL DEFAULT 0,
    sl_bc {{MONEY}} NOT NULL DEFAULT 0,
    glth_id BIGINT,
    ck_dd TEXT DEFAULT '0',
    ck_bs TEXT DEFAULT '0',
    ck_y_th TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    jhje {{MONEY}} NOT NULL DEFAULT 0,
    xsje {{MONEY}} NOT NULL DEFAULT 0,
    sl_wr {{MONEY}} NOT NULL DEFAULT 0,
    se {{MONEY}},
    bhsje {{MONEY}},
    zzs {{MONEY}}
);
CREATE INDEX ix_jhgl005_shop_ywdh ON JHGL005 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_jhgl005_ywdh ON JHGL005 (ywdh);
CREATE INDEX ix_jhgl005_shop_ywdh_dh ON JHGL005 (SOFT_ZFDMC, ywdh_dh);
CREATE INDEX ix_jhgl005_shop_pjmc ON JHGL005 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_jhgl005_shop_pjbm ON JHGL005 (SOFT_ZFDMC, pjbm);

-- Heads open for the payables settlement: done receipts, transfers in and
-- returns (state "2" or "4") that still owe something. The settlement ticks
-- js_bs through this view.
CREATE VIEW VIEW_JHGL001 AS
SELECT * FROM JHGL001
WHERE rk_bs IN ('2', '4') AND ywdh NOT LIKE '%DH%' AND sqje <> 0;

-- SQLite views are read-only: the tick is passed on to the head.
-- @sqlite
CREATE TRIGGER tr_view_jhgl001_js_bs INSTEAD OF UPDATE OF js_bs ON VIEW_JHGL001
BEGIN
    UPDATE JHGL001 SET js_bs = NEW.js_bs WHERE id = OLD.id;
END;
-- @end

-- Current and archived heads together.
CREATE VIEW VIEW_JHGL001_ALL_JHGL004 AS
SELECT * FROM JHGL001
UNION ALL
SELECT * FROM JHGL004;

-- One row per line of a done document (state "2" or "4") with its head's
-- columns; id is the line's id. sl_yt is the quantity of a received line
-- already returned; ycje .. wbje the line at the other prices.
CREATE VIEW VIEW_JHGL001_JOIN_JHGL002 AS
SELECT l.*,
       h.ywrq, h.ywsj, h.gysmc, h.gysmc_jm, h.gysmc_wbjm, h.gysdm, h.lxr, h.lxdh,
       h.fkfs, h.fkfs_bs, h.fplx, h.zdy, h.ywy, h.shy, h.shrq, h.shbz,
       ROUND(l.sl - l.sl_kt, 4) AS sl_yt,
       ROUND(l.sl * l.ycdj, 4) AS ycje,
       ROUND(l.sl * l.pfdj, 4) AS pfje,
       ROUND(l.sl * l.dbdj, 4) AS dbje,
       ROUND(l.sl * l.wbdj, 4) AS wbje
FROM JHGL002 l
JOIN JHGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4');

CREATE VIEW VIEW_JHGL004_JOIN_JHGL005 AS
SELECT l.*,
       h.ywrq, h.ywsj, h.gysmc, h.gysmc_jm, h.gysmc_wbjm, h.gysdm, h.lxr, h.lxdh,
       h.fkfs, h.fkfs_bs, h.fplx, h.zdy, h.ywy, h.shy, h.shrq, h.shbz,
       ROUND(l.sl - l.sl_kt, 4) AS sl_yt,
       ROUND(l.sl * l.ycdj, 4) AS ycje,
       ROUND(l.sl * l.pfdj, 4) AS pfje,
       ROUND(l.sl * l.dbdj, 4) AS dbje,
       ROUND(l.sl * l.wbdj, 4) AS wbje
FROM JHGL005 l
JOIN JHGL004 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE h.rk_bs IN ('2', '4');

CREATE VIEW VIEW_JHGL001_2_ALL_JHGL004_5 AS
SELECT * FROM VIEW_JHGL001_JOIN_JHGL002
UNION ALL
SELECT * FROM VIEW_JHGL004_JOIN_JHGL005;

-- Current and archived lines together, whatever the state of their document.
CREATE VIEW VIEW_JHGL002_ALL_JHGL005 AS
SELECT * FROM JHGL002
UNION ALL
SELECT * FROM JHGL005;

-- Statistics twins. The head views carry every head of every state with
-- rk_bs, the statistics choose the states; the line views carry the lines
-- of done documents like the join views above.
CREATE VIEW VIEW_JHGL001_001_TJ AS
SELECT * FROM JHGL001;

CREATE VIEW VIEW_JHGL004_004_TJ AS
SELECT * FROM JHGL004;

CREATE VIEW VIEW_JHGL001_ALL_JHGL004_TJ AS
SELECT * FROM VIEW_JHGL001_ALL_JHGL004;

CREATE VIEW VIEW_JHGL001_JOIN_JHGL002_TJ AS
SELECT * FROM VIEW_JHGL001_JOIN_JHGL002;

CREATE VIEW VIEW_JHGL004_JOIN_JHGL005_TJ AS
SELECT * FROM VIEW_JHGL004_JOIN_JHGL005;

CREATE VIEW VIEW_JHGL001_2_ALL_JHGL004_5_TJ AS
SELECT * FROM VIEW_JHGL001_2_ALL_JHGL004_5;
