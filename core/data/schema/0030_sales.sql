-- Sales documents: one head table and one line table shared by sales orders
-- ("XS"), quotations ("BJ"), sales transfers ("DB") and sales returns ("TH"),
-- their archive twins filled by the history transfer, the urgent-parts
-- register, the borrowing and lending record, and the views the sales
-- screens read. Formulas and choices are written down in
-- docs/schema/sales-accounts-services.md.
--
-- Amounts follow two rules on both engines: a computed amount is rounded to
-- four places, and a missing operand counts as 0, so a head reserved with
-- nothing in it owes nothing. Divisions use the decimal literal 100.0:
-- SQLite keeps whole amounts as integers and would otherwise divide them as
-- integers.

-- Sales heads. The number's prefix tells the kind.
CREATE TABLE XSGL001 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    khmc_wbjm TEXT DEFAULT '',
    khdm TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    fkfs TEXT DEFAULT '',
    fkfs_bs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    zdy TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    ysfs TEXT DEFAULT '',
    bzfs TEXT DEFAULT '',
    thyy TEXT DEFAULT '',
    zjje {{MONEY}} DEFAULT 0,
    zjje_dd {{MONEY}} DEFAULT 0,
    jhje {{MONEY}} DEFAULT 0,
    yhje {{MONEY}} DEFAULT 0,
    yfyf {{MONEY}} DEFAULT 0,
    -- amount due
    ysje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(zjje, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0), 4)) STORED,
    yisje {{MONEY}} DEFAULT 0,
    dsjke {{MONEY}} DEFAULT 0,
    hxje {{MONEY}} DEFAULT 0,
    -- still owed: what is due less what was received and what was written off
    sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(zjje, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0) - COALESCE(yisje, 0) - COALESCE(hxje, 0), 4)) STORED,
    -- printed amount due that goes with the printed total
    ysje_dd {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(zjje_dd, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0), 4)) STORED,
    -- the amount due split into amount without tax and tax; prices include the
    -- tax, sl is the rate in percent; the two add up to ysje exactly
    bhsje {{MONEY}} GENERATED ALWAYS AS (ROUND((COALESCE(zjje, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0)) * 100.0 / NULLIF(100.0 + COALESCE(sl, 0), 0), 4)) STORED,
    zzs {{MONEY}} GENERATED ALWAYS AS (ROUND((COALESCE(zjje, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0)) - ROUND((COALESCE(zjje, 0) - COALESCE(yhje, 0) + COALESCE(yfyf, 0)) * 100.0 / NULLIF(100.0 + COALESCE(sl, 0), 0), 4), 4)) STORED,
    hkrq TEXT DEFAULT '',
    hkbs TEXT DEFAULT '0',
    bj_bs TEXT DEFAULT '0',
    ywdh_bj TEXT DEFAULT '',
    js_bs INTEGER DEFAULT 0,
    shy TEXT DEFAULT '',
    shrq TEXT DEFAULT '',
    shbz TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
-- The number is unique per shop: a reservation that loses the race fails here.
CREATE UNIQUE INDEX ux_xsgl001_shop_ywdh ON XSGL001 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_xsgl001_ywdh ON XSGL001 (ywdh);
CREATE INDEX ix_xsgl001_ywrq ON XSGL001 (ywrq);
CREATE INDEX ix_xsgl001_shop_state ON XSGL001 (SOFT_ZFDMC, rk_bs);
CREATE INDEX ix_xsgl001_shop_khmc ON XSGL001 (SOFT_ZFDMC, khmc);
CREATE INDEX ix_xsgl001_khmc_jm ON XSGL001 (khmc_jm);
CREATE INDEX ix_xsgl001_chase ON XSGL001 (SOFT_ZFDMC, hkbs, hkrq);
CREATE INDEX ix_xsgl001_tick ON XSGL001 (SOFT_ZFDMC, js_bs);

-- Sales lines, joined to their head by shop and number, shown in id order.
CREATE TABLE XSGL002 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    -- id of the KCGL001 row sold from; 0 on urgent-part lines
    glkc_id BIGINT DEFAULT 0,
    ck_dd TEXT DEFAULT '0',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    sl_yk {{MONEY}} DEFAULT 0,
    sl_kt {{MONEY}} DEFAULT 0,
    sl_1 {{MONEY}} DEFAULT 0,
    -- quantity not yet taken out of stock
    sl_x {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) - COALESCE(sl_1, 0), 4)) STORED,
    jhdj {{MONEY}} DEFAULT 0,
    xsdj {{MONEY}} DEFAULT 0,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0), 4)) STORED,
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(jhdj, 0), 4)) STORED,
    -- tax contained in the line amount at the rate zzsl (percent)
    se {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0) - ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0) * 100.0 / NULLIF(100.0 + COALESCE(zzsl, 0), 0), 4), 4)) STORED,
    zzsl {{MONEY}} DEFAULT 0,
    -- unit price without tax and the tax in one unit; they add up to xsdj
    bhsje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(xsdj, 0) * 100.0 / NULLIF(100.0 + COALESCE(zzsl, 0), 0), 4)) STORED,
    zzs {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(xsdj, 0) - ROUND(COALESCE(xsdj, 0) * 100.0 / NULLIF(100.0 + COALESCE(zzsl, 0), 0), 4), 4)) STORED,
    rk_bs TEXT DEFAULT '0',
    pjbz TEXT DEFAULT '',
    pjbm_dd TEXT DEFAULT '',
    pjmc_dd TEXT DEFAULT '',
    pjmc_jm_dd TEXT DEFAULT '',
    cx_dd TEXT DEFAULT '',
    cx_jm_dd TEXT DEFAULT '',
    cd_dd TEXT DEFAULT '',
    sl_dd {{MONEY}} DEFAULT 0,
    xsdj_dd {{MONEY}} DEFAULT 0,
    xsje_dd {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl_dd, 0) * COALESCE(xsdj_dd, 0), 4)) STORED,
    se_dd {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl_dd, 0) * COALESCE(xsdj_dd, 0) - ROUND(COALESCE(sl_dd, 0) * COALESCE(xsdj_dd, 0) * 100.0 / NULLIF(100.0 + COALESCE(zzsl, 0), 0), 4), 4)) STORED,
    ywdh_bj TEXT DEFAULT '',
    sl_yr {{MONEY}} DEFAULT 0,
    sl_bc {{MONEY}} DEFAULT 0,
    -- quotation lines: quantity not yet converted into sales orders
    sl_wr {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) - COALESCE(sl_yr, 0), 4)) STORED,
    gysmc_jj TEXT DEFAULT '',
    gysmc_jj_jm TEXT DEFAULT '',
    -- return lines: id of the sold line taken back
    glth_id BIGINT DEFAULT 0,
    ck_bs TEXT DEFAULT '',
    ck_y_th TEXT DEFAULT '',
    check_bs TEXT DEFAULT '0',
    pjfl TEXT DEFAULT '',
    gg TEXT DEFAULT '',
    ycbm TEXT DEFAULT '',
    hhm TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl002_ywdh ON XSGL002 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_xsgl002_glkc_id ON XSGL002 (glkc_id);
CREATE INDEX ix_xsgl002_ywdh_bj ON XSGL002 (ywdh_bj);
CREATE INDEX ix_xsgl002_glth_id ON XSGL002 (glth_id);

-- Archived heads: the columns of XSGL001 in the same order, computed columns
-- kept as plain values. The id is the current row's id.
CREATE TABLE XSGL006 (
    id BIGINT NOT NULL PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    khmc_wbjm TEXT DEFAULT '',
    khdm TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    fkfs TEXT DEFAULT '',
    fkfs_bs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    zdy TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    ysfs TEXT DEFAULT '',
    bzfs TEXT DEFAULT '',
    thyy TEXT DEFAULT '',
    zjje {{MONEY}} DEFAULT 0,
    zjje_dd {{MONEY}} DEFAULT 0,
    jhje {{MONEY}} DEFAULT 0,
    yhje {{MONEY}} DEFAULT 0,
    yfyf {{MONEY}} DEFAULT 0,
    ysje {{MONEY}} DEFAULT 0,
    yisje {{MONEY}} DEFAULT 0,
    dsjke {{MONEY}} DEFAULT 0,
    hxje {{MONEY}} DEFAULT 0,
    sqje {{MONEY}} DEFAULT 0,
    ysje_dd {{MONEY}} DEFAULT 0,
    bhsje {{MONEY}} DEFAULT 0,
    zzs {{MONEY}} DEFAULT 0,
    hkrq TEXT DEFAULT '',
    hkbs TEXT DEFAULT '0',
    bj_bs TEXT DEFAULT '0',
    ywdh_bj TEXT DEFAULT '',
    js_bs INTEGER DEFAULT 0,
    shy TEXT DEFAULT '',
    shrq TEXT DEFAULT '',
    shbz TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl006_shop_ywdh ON XSGL006 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_xsgl006_ywdh ON XSGL006 (ywdh);
CREATE INDEX ix_xsgl006_ywrq ON XSGL006 (ywrq);
CREATE INDEX ix_xsgl006_khmc_jm ON XSGL006 (khmc_jm);

-- Archived lines: the columns of XSGL002 in the same order.
CREATE TABLE XSGL007 (
    id BIGINT NOT NULL PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    glkc_id BIGINT DEFAULT 0,
    ck_dd TEXT DEFAULT '0',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    sl_yk {{MONEY}} DEFAULT 0,
    sl_kt {{MONEY}} DEFAULT 0,
    sl_1 {{MONEY}} DEFAULT 0,
    sl_x {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    xsdj {{MONEY}} DEFAULT 0,
    xsje {{MONEY}} DEFAULT 0,
    jhje {{MONEY}} DEFAULT 0,
    se {{MONEY}} DEFAULT 0,
    zzsl {{MONEY}} DEFAULT 0,
    bhsje {{MONEY}} DEFAULT 0,
    zzs {{MONEY}} DEFAULT 0,
    rk_bs TEXT DEFAULT '0',
    pjbz TEXT DEFAULT '',
    pjbm_dd TEXT DEFAULT '',
    pjmc_dd TEXT DEFAULT '',
    pjmc_jm_dd TEXT DEFAULT '',
    cx_dd TEXT DEFAULT '',
    cx_jm_dd TEXT DEFAULT '',
    cd_dd TEXT DEFAULT '',
    sl_dd {{MONEY}} DEFAULT 0,
    xsdj_dd {{MONEY}} DEFAULT 0,
    xsje_dd {{MONEY}} DEFAULT 0,
    se_dd {{MONEY}} DEFAULT 0,
    ywdh_bj TEXT DEFAULT '',
    sl_yr {{MONEY}} DEFAULT 0,
    sl_bc {{MONEY}} DEFAULT 0,
    sl_wr {{MONEY}} DEFAULT 0,
    gysmc_jj TEXT DEFAULT '',
    gysmc_jj_jm TEXT DEFAULT '',
    glth_id BIGINT DEFAULT 0,
    ck_bs TEXT DEFAULT '',
    ck_y_th TEXT DEFAULT '',
    check_bs TEXT DEFAULT '0',
    pjfl TEXT DEFAULT '',
    gg TEXT DEFAULT '',
    ycbm TEXT DEFAULT '',
    hhm TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl007_ywdh ON XSGL007 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_xsgl007_glkc_id ON XSGL007 (glkc_id);

-- Urgent-parts register: parts fetched from a supplier for one sales or
-- repair document; rk_bs "1" once the unsold rest was put into stock.
CREATE TABLE XSGL003 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    nhrq TEXT DEFAULT '',
    nhsj TEXT DEFAULT '',
    nhr TEXT DEFAULT '',
    fkfs TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    gysmc TEXT DEFAULT '',
    gysmc_jm TEXT DEFAULT '',
    gysmc_wbjm TEXT DEFAULT '',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    sl_nh {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    sl {{MONEY}} DEFAULT 0,
    xsdj {{MONEY}} DEFAULT 0,
    -- fetched amount and sold amount
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl_nh, 0) * COALESCE(jhdj, 0), 4)) STORED,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0), 4)) STORED,
    rk_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl003_shop_nhrq ON XSGL003 (SOFT_ZFDMC, nhrq);
CREATE INDEX ix_xsgl003_ywdh ON XSGL003 (ywdh);

-- Borrowing ("R") and lending ("C") of parts between shops.
CREATE TABLE XSGL004 (
    id {{ID}},
    glid_kc BIGINT DEFAULT 0,
    glid_zfd_kc BIGINT DEFAULT 0,
    jrc_bs TEXT DEFAULT '',
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    jrcdj {{MONEY}} DEFAULT 0,
    -- quantity times the agreed price
    jrcje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(jrcdj, 0), 4)) STORED,
    rq TEXT DEFAULT '',
    czy TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    SOFT_ZFDMC_RC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xsgl004_shop_kind ON XSGL004 (SOFT_ZFDMC, jrc_bs, rq);

-- Heads with the computed amounts, current and archived. pjlr is the parts
-- profit of a document: its sales total less discount less cost.
CREATE VIEW VIEW_XSGL001_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr
FROM XSGL001 h;

CREATE VIEW VIEW_XSGL006_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr
FROM XSGL006 h;

CREATE VIEW VIEW_XSGL001_ALL_XSGL006 AS
SELECT * FROM VIEW_XSGL001_TJ
UNION ALL
SELECT * FROM VIEW_XSGL006_TJ;

-- Current and archived heads together.
CREATE VIEW VIEW_XSGL001_JOIN_XSGL006 AS
SELECT * FROM XSGL001
UNION ALL
SELECT * FROM XSGL006;

-- One row per line with its head's date, customer and document data; id is
-- the line's id. rk_bs is the line's state, dj_rk_bs the head's. sl_yt is the
-- quantity already returned (the sold quantity less what may still be
-- returned); pjmc_dd_jm repeats pjmc_jm_dd under the name the return screen
-- reads.
CREATE VIEW VIEW_XSGL001_JOIN_XSGL002 AS
SELECT l.id, l.ywdh, l.SOFT_ZFDMC,
       h.ywrq, h.ywsj, h.khmc, h.khmc_jm, h.khmc_wbjm, h.khdm, h.lxr, h.lxdh,
       h.fkfs, h.fplx, h.zdy, h.ywy, h.bz, h.thyy, h.rk_bs AS dj_rk_bs,
       l.glkc_id, l.ck_dd, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cx_jm, l.cd, l.dw, l.ck, l.hw,
       l.sl, l.sl_yk, l.sl_kt, l.sl_1, l.sl_x, l.jhdj, l.xsdj, l.xsje, l.jhje, l.se, l.zzsl, l.bhsje, l.zzs,
       l.rk_bs, l.pjbz, l.pjbm_dd, l.pjmc_dd, l.pjmc_jm_dd, l.cx_dd, l.cx_jm_dd, l.cd_dd, l.sl_dd, l.xsdj_dd,
       l.xsje_dd, l.se_dd, l.ywdh_bj, l.sl_yr, l.sl_bc, l.sl_wr, l.gysmc_jj, l.gysmc_jj_jm, l.glth_id,
       l.ck_bs, l.ck_y_th, l.check_bs, l.pjfl, l.gg, l.ycbm, l.hhm, l.sys_Code, l.sys_Name,
       ROUND(COALESCE(l.sl, 0) - COALESCE(l.sl_kt, 0), 4) AS sl_yt,
       l.pjmc_jm_dd AS pjmc_dd_jm
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_XSGL006_JOIN_XSGL007 AS
SELECT l.id, l.ywdh, l.SOFT_ZFDMC,
       h.ywrq, h.ywsj, h.khmc, h.khmc_jm, h.khmc_wbjm, h.khdm, h.lxr, h.lxdh,
       h.fkfs, h.fplx, h.zdy, h.ywy, h.bz, h.thyy, h.rk_bs AS dj_rk_bs,
       l.glkc_id, l.ck_dd, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cx_jm, l.cd, l.dw, l.ck, l.hw,
       l.sl, l.sl_yk, l.sl_kt, l.sl_1, l.sl_x, l.jhdj, l.xsdj, l.xsje, l.jhje, l.se, l.zzsl, l.bhsje, l.zzs,
       l.rk_bs, l.pjbz, l.pjbm_dd, l.pjmc_dd, l.pjmc_jm_dd, l.cx_dd, l.cx_jm_dd, l.cd_dd, l.sl_dd, l.xsdj_dd,
       l.xsje_dd, l.se_dd, l.ywdh_bj, l.sl_yr, l.sl_bc, l.sl_wr, l.gysmc_jj, l.gysmc_jj_jm, l.glth_id,
       l.ck_bs, l.ck_y_th, l.check_bs, l.pjfl, l.gg, l.ycbm, l.hhm, l.sys_Code, l.sys_Name,
       ROUND(COALESCE(l.sl, 0) - COALESCE(l.sl_kt, 0), 4) AS sl_yt,
       l.pjmc_jm_dd AS pjmc_dd_jm
FROM XSGL007 l
JOIN XSGL006 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

-- Lines of current and archived documents.
CREATE VIEW VIEW_XSGL001_2_ALL_XSGL006_7 AS
SELECT * FROM VIEW_XSGL001_JOIN_XSGL002
UNION ALL
SELECT * FROM VIEW_XSGL006_JOIN_XSGL007;

-- Last price of a stock row to a customer, one view per kind: the newest
-- line (highest id) of the shop, customer and stock row gives the price.
CREATE VIEW VIEW_XSGL001_XSGL002_SCXSDJ AS
SELECT l.SOFT_ZFDMC, h.khmc, l.glkc_id, l.xsdj, l.id
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE l.ywdh LIKE 'XS%';

CREATE VIEW VIEW_XSGL001_XSGL002_SCBJDJ AS
SELECT l.SOFT_ZFDMC, h.khmc, l.glkc_id, l.xsdj, l.id
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE l.ywdh LIKE 'BJ%';

CREATE VIEW VIEW_XSGL001_XSGL002_SCDBDJ AS
SELECT l.SOFT_ZFDMC, h.khmc, l.glkc_id, l.xsdj, l.id
FROM XSGL002 l
JOIN XSGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh
WHERE l.ywdh LIKE 'DB%';
