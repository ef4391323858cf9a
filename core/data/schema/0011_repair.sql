-- Repair workshop: order heads and lines (labour, parts, fees, checklist),
-- their archive twins, the repair value lists, workshop staff, labour
-- catalogue and appointments, and the views over current and archived
-- orders. Column choices and the formulas of the computed columns are
-- written down in docs/schema/shell-masterdata-repair.md.

-- Repair order head: one row per order, keyed by shop and number. rk_bs is
-- the state ("0" reserved ... "5" settled) and holds digits only; wx_bs "1"
-- marks a quick order, "0" a staged one. The open amounts at the end are
-- computed from the settlement amounts (see the schema notes).
CREATE TABLE WXGL001 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    sgdh TEXT DEFAULT '',
    jcrq TEXT DEFAULT '',
    jcsj TEXT DEFAULT '',
    zdy TEXT DEFAULT '',
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    khbh TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cxfl TEXT DEFAULT '',
    cp TEXT DEFAULT '',
    fdjh TEXT DEFAULT '',
    vinh TEXT DEFAULT '',
    dph TEXT DEFAULT '',
    syxz TEXT DEFAULT '',
    csyc TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    wxlb TEXT DEFAULT '',
    wxfs TEXT DEFAULT '',
    jcr TEXT DEFAULT '',
    sxr TEXT DEFAULT '',
    ylb TEXT DEFAULT '',
    lc TEXT DEFAULT '',
    xcbylc TEXT DEFAULT '',
    ywgr TEXT DEFAULT '',
    khcs TEXT DEFAULT '',
    gzzd TEXT DEFAULT '',
    hfrq TEXT DEFAULT '',
    hfrq_bs TEXT DEFAULT '0',
    hfbs TEXT DEFAULT '0',
    hkrq TEXT DEFAULT '',
    hkrq_bs TEXT DEFAULT '0',
    fkfs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    zph TEXT DEFAULT '',
    jsrq TEXT DEFAULT '',
    jssj TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    spy TEXT DEFAULT '',
    bxgs TEXT DEFAULT '',
    sbcs TEXT DEFAULT '',
    wxxm_bzje {{MONEY}} DEFAULT 0,
    wxxm_nbje {{MONEY}} DEFAULT 0,
    wxxm_bzje_dd {{MONEY}} DEFAULT 0,
    wxxm_zk TEXT DEFAULT '',
    wxxm_sl TEXT DEFAULT '',
    wxxm_jsje {{MONEY}} DEFAULT 0,
    wxxm_tcje {{MONEY}} DEFAULT 0,
    wxll_jhje {{MONEY}} DEFAULT 0,
    wxll_xsje {{MONEY}} DEFAULT 0,
    wxll_xsje_dd {{MONEY}} DEFAULT 0,
    wxll_zk TEXT DEFAULT '',
    wxll_sl TEXT DEFAULT '',
    wxll_jsje {{MONEY}} DEFAULT 0,
    fjfy_je {{MONEY}} DEFAULT 0,
    fjfy_zk TEXT DEFAULT '',
    fjfy_jsje {{MONEY}} DEFAULT 0,
    wx_je {{MONEY}} DEFAULT 0,
    wx_zk TEXT DEFAULT '',
    wx_sl TEXT DEFAULT '',
    wx_jsje {{MONEY}} DEFAULT 0,
    wx_se {{MONEY}} DEFAULT 0,
    khjs_je {{MONEY}} DEFAULT 0,
    khjs_je_yh {{MONEY}} DEFAULT 0,
    khjs_je_yjk {{MONEY}} DEFAULT 0,
    khjs_je_dsjke {{MONEY}} DEFAULT 0,
    bxjs_je {{MONEY}} DEFAULT 0,
    sbjs_je {{MONEY}} DEFAULT 0,
    bxjs_je_yjk {{MONEY}} DEFAULT 0,
    sbjs_je_yjk {{MONEY}} DEFAULT 0,
    wx_jsje_dd {{MONEY}} DEFAULT 0,
    wx_yhje_dd {{MONEY}} DEFAULT 0,
    wx_jsje_dd_true {{MONEY}} DEFAULT 0,
    wx_se_dd {{MONEY}} DEFAULT 0,
    khjs_je_dd {{MONEY}} DEFAULT 0,
    bxjs_je_dd {{MONEY}} DEFAULT 0,
    sbjs_je_dd {{MONEY}} DEFAULT 0,
    js_bs INTEGER DEFAULT 0,
    khjs_je_true {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je, 0), 4)) STORED,
    khjs_je_sq {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je, 0) - COALESCE(khjs_je_yjk, 0), 4)) STORED,
    bxjs_je_sq {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(bxjs_je, 0) - COALESCE(bxjs_je_yjk, 0), 4)) STORED,
    sbjs_je_sq {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sbjs_je, 0) - COALESCE(sbjs_je_yjk, 0), 4)) STORED,
    wx_jsje_true {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je, 0) + COALESCE(bxjs_je, 0) + COALESCE(sbjs_je, 0), 4)) STORED,
    wx_jsje_yjk {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je_yjk, 0) + COALESCE(bxjs_je_yjk, 0) + COALESCE(sbjs_je_yjk, 0), 4)) STORED,
    wx_sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je, 0) + COALESCE(bxjs_je, 0) + COALESCE(sbjs_je, 0) - COALESCE(khjs_je_yjk, 0) - COALESCE(bxjs_je_yjk, 0) - COALESCE(sbjs_je_yjk, 0), 4)) STORED,
    wx_lr {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(khjs_je, 0) + COALESCE(bxjs_je, 0) + COALESCE(sbjs_je, 0) - COALESCE(wxll_jhje, 0), 4)) STORED,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

-- Labour lines. xz_bs "1": a line that exists only on the face document.
-- The amounts are hours times price; the commission tcje is the internal
-- amount times the commission ratio tcbl.
CREATE TABLE WXGL002 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    glxm_id BIGINT,
    xz_bs TEXT DEFAULT '0',
    xm_add TEXT DEFAULT '0',
    xmbh TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    gz TEXT DEFAULT '',
    bzgs {{MONEY}} DEFAULT 0,
    bzdj {{MONEY}} DEFAULT 0,
    bzje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 4)) STORED,
    kddj {{MONEY}} DEFAULT 0,
    kdje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 4)) STORED,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    nbje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4)) STORED,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xmjd TEXT DEFAULT '',
    wxbz TEXT DEFAULT '',
    tcbl {{MONEY}} DEFAULT 0,
    tcje {{MONEY}} GENERATED ALWAYS AS (ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4) * COALESCE(tcbl, 0), 4)) STORED,
    zxr TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

-- Part lines. dd_bs: "0" normal, "1" replacement with face values (_dd),
-- "2" face document only, "3" urgent part without a stock row. rk_bs "1"
-- once issued; sl_1 the quantity taken from stock, sl_x what is left to take.
CREATE TABLE WXGL003 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    dd_bs TEXT DEFAULT '0',
    cl_add TEXT DEFAULT '0',
    glkc_id BIGINT,
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(jhdj, 0), 4)) STORED,
    xsdj {{MONEY}} DEFAULT 0,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0), 4)) STORED,
    pjlr {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0), 4) - ROUND(COALESCE(sl, 0) * COALESCE(jhdj, 0), 4)) STORED,
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    pjbm_dd TEXT DEFAULT '',
    pjmc_dd TEXT DEFAULT '',
    pjmc_jm_dd TEXT DEFAULT '',
    pjmc_wbjm_dd TEXT DEFAULT '',
    cx_dd TEXT DEFAULT '',
    cd_dd TEXT DEFAULT '',
    sl_dd {{MONEY}} DEFAULT 0,
    xsdj_dd {{MONEY}} DEFAULT 0,
    xsje_dd {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl_dd, 0) * COALESCE(xsdj_dd, 0), 4)) STORED,
    splb_dd TEXT DEFAULT '',
    khjs_dd {{MONEY}} DEFAULT 0,
    bxjs_dd {{MONEY}} DEFAULT 0,
    sbjs_dd {{MONEY}} DEFAULT 0,
    lly TEXT DEFAULT '',
    xmjd TEXT DEFAULT '',
    rk_bs TEXT DEFAULT '0',
    sl_1 {{MONEY}} DEFAULT 0,
    sl_x {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) - COALESCE(sl_1, 0), 4)) STORED,
    cksj TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

-- Extra fees of an order.
CREATE TABLE WXGL004 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    fj_add TEXT DEFAULT '0',
    fymc TEXT DEFAULT '',
    fymc_jm TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

-- Accessory checklist: one row per marked box ("f1".."f34") of an order.
CREATE TABLE WXGL005 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    scfj TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE UNIQUE INDEX ux_wxgl001_ywdh ON WXGL001 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_wxgl001_state ON WXGL001 (SOFT_ZFDMC, rk_bs, wx_bs);
CREATE INDEX ix_wxgl001_cphm ON WXGL001 (SOFT_ZFDMC, cphm);
CREATE INDEX ix_wxgl001_cphm_jm ON WXGL001 (cphm_jm);
CREATE INDEX ix_wxgl001_khmc ON WXGL001 (SOFT_ZFDMC, khmc);
CREATE INDEX ix_wxgl001_khbh ON WXGL001 (SOFT_ZFDMC, khbh);
CREATE INDEX ix_wxgl001_jcrq ON WXGL001 (SOFT_ZFDMC, jcrq);
CREATE INDEX ix_wxgl001_jsrq ON WXGL001 (SOFT_ZFDMC, jsrq);
CREATE INDEX ix_wxgl001_hkrq ON WXGL001 (SOFT_ZFDMC, hkrq_bs, hkrq);
CREATE INDEX ix_wxgl001_hfrq ON WXGL001 (SOFT_ZFDMC, hfrq_bs, hfrq);
CREATE INDEX ix_wxgl002_ywdh ON WXGL002 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl002_glxm ON WXGL002 (glxm_id);
CREATE INDEX ix_wxgl003_ywdh ON WXGL003 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl003_glkc ON WXGL003 (glkc_id);
CREATE INDEX ix_wxgl004_ywdh ON WXGL004 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl005_ywdh ON WXGL005 (ywdh, SOFT_ZFDMC);
-- Document numbers are looked up in byte order whatever the server's locale.
-- @postgresql
CREATE INDEX ix_wxgl001_ywdh_bytes ON WXGL001 (SOFT_ZFDMC, ywdh COLLATE "C");
-- @end

-- Archive twins, filled by the history transfer: the columns of WXGL001 to
-- WXGL005 in the same order, the computed ones stored as plain values and
-- id an ordinary key that receives the current row's id. A column added to
-- a current table later is added to its twin in the same migration (both at
-- the end), and the views below are recreated.
CREATE TABLE WXGL021 (
    id BIGINT PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    sgdh TEXT DEFAULT '',
    jcrq TEXT DEFAULT '',
    jcsj TEXT DEFAULT '',
    zdy TEXT DEFAULT '',
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    khbh TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cxfl TEXT DEFAULT '',
    cp TEXT DEFAULT '',
    fdjh TEXT DEFAULT '',
    vinh TEXT DEFAULT '',
    dph TEXT DEFAULT '',
    syxz TEXT DEFAULT '',
    csyc TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    wxlb TEXT DEFAULT '',
    wxfs TEXT DEFAULT '',
    jcr TEXT DEFAULT '',
    sxr TEXT DEFAULT '',
    ylb TEXT DEFAULT '',
    lc TEXT DEFAULT '',
    xcbylc TEXT DEFAULT '',
    ywgr TEXT DEFAULT '',
    khcs TEXT DEFAULT '',
    gzzd TEXT DEFAULT '',
    hfrq TEXT DEFAULT '',
    hfrq_bs TEXT DEFAULT '0',
    hfbs TEXT DEFAULT '0',
    hkrq TEXT DEFAULT '',
    hkrq_bs TEXT DEFAULT '0',
    fkfs TEXT DEFAULT '',
    fplx TEXT DEFAULT '',
    zph TEXT DEFAULT '',
    jsrq TEXT DEFAULT '',
    jssj TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    spy TEXT DEFAULT '',
    bxgs TEXT DEFAULT '',
    sbcs TEXT DEFAULT '',
    wxxm_bzje {{MONEY}} DEFAULT 0,
    wxxm_nbje {{MONEY}} DEFAULT 0,
    wxxm_bzje_dd {{MONEY}} DEFAULT 0,
    wxxm_zk TEXT DEFAULT '',
    wxxm_sl TEXT DEFAULT '',
    wxxm_jsje {{MONEY}} DEFAULT 0,
    wxxm_tcje {{MONEY}} DEFAULT 0,
    wxll_jhje {{MONEY}} DEFAULT 0,
    wxll_xsje {{MONEY}} DEFAULT 0,
    wxll_xsje_dd {{MONEY}} DEFAULT 0,
    wxll_zk TEXT DEFAULT '',
    wxll_sl TEXT DEFAULT '',
    wxll_jsje {{MONEY}} DEFAULT 0,
    fjfy_je {{MONEY}} DEFAULT 0,
    fjfy_zk TEXT DEFAULT '',
    fjfy_jsje {{MONEY}} DEFAULT 0,
    wx_je {{MONEY}} DEFAULT 0,
    wx_zk TEXT DEFAULT '',
    wx_sl TEXT DEFAULT '',
    wx_jsje {{MONEY}} DEFAULT 0,
    wx_se {{MONEY}} DEFAULT 0,
    khjs_je {{MONEY}} DEFAULT 0,
    khjs_je_yh {{MONEY}} DEFAULT 0,
    khjs_je_yjk {{MONEY}} DEFAULT 0,
    khjs_je_dsjke {{MONEY}} DEFAULT 0,
    bxjs_je {{MONEY}} DEFAULT 0,
    sbjs_je {{MONEY}} DEFAULT 0,
    bxjs_je_yjk {{MONEY}} DEFAULT 0,
    sbjs_je_yjk {{MONEY}} DEFAULT 0,
    wx_jsje_dd {{MONEY}} DEFAULT 0,
    wx_yhje_dd {{MONEY}} DEFAULT 0,
    wx_jsje_dd_true {{MONEY}} DEFAULT 0,
    wx_se_dd {{MONEY}} DEFAULT 0,
    khjs_je_dd {{MONEY}} DEFAULT 0,
    bxjs_je_dd {{MONEY}} DEFAULT 0,
    sbjs_je_dd {{MONEY}} DEFAULT 0,
    js_bs INTEGER DEFAULT 0,
    khjs_je_true {{MONEY}} DEFAULT 0,
    khjs_je_sq {{MONEY}} DEFAULT 0,
    bxjs_je_sq {{MONEY}} DEFAULT 0,
    sbjs_je_sq {{MONEY}} DEFAULT 0,
    wx_jsje_true {{MONEY}} DEFAULT 0,
    wx_jsje_yjk {{MONEY}} DEFAULT 0,
    wx_sqje {{MONEY}} DEFAULT 0,
    wx_lr {{MONEY}} DEFAULT 0,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE WXGL022 (
    id BIGINT PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    glxm_id BIGINT,
    xz_bs TEXT DEFAULT '0',
    xm_add TEXT DEFAULT '0',
    xmbh TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    gz TEXT DEFAULT '',
    bzgs {{MONEY}} DEFAULT 0,
    bzdj {{MONEY}} DEFAULT 0,
    bzje {{MONEY}} DEFAULT 0,
    kddj {{MONEY}} DEFAULT 0,
    kdje {{MONEY}} DEFAULT 0,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    nbje {{MONEY}} DEFAULT 0,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xmjd TEXT DEFAULT '',
    wxbz TEXT DEFAULT '',
    tcbl {{MONEY}} DEFAULT 0,
    tcje {{MONEY}} DEFAULT 0,
    zxr TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE WXGL023 (
    id BIGINT PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    dd_bs TEXT DEFAULT '0',
    cl_add TEXT DEFAULT '0',
    glkc_id BIGINT,
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    jhje {{MONEY}} DEFAULT 0,
    xsdj {{MONEY}} DEFAULT 0,
    xsje {{MONEY}} DEFAULT 0,
    pjlr {{MONEY}} DEFAULT 0,
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    pjbm_dd TEXT DEFAULT '',
    pjmc_dd TEXT DEFAULT '',
    pjmc_jm_dd TEXT DEFAULT '',
    pjmc_wbjm_dd TEXT DEFAULT '',
    cx_dd TEXT DEFAULT '',
    cd_dd TEXT DEFAULT '',
    sl_dd {{MONEY}} DEFAULT 0,
    xsdj_dd {{MONEY}} DEFAULT 0,
    xsje_dd {{MONEY}} DEFAULT 0,
    splb_dd TEXT DEFAULT '',
    khjs_dd {{MONEY}} DEFAULT 0,
    bxjs_dd {{MONEY}} DEFAULT 0,
    sbjs_dd {{MONEY}} DEFAULT 0,
    lly TEXT DEFAULT '',
    xmjd TEXT DEFAULT '',
    rk_bs TEXT DEFAULT '0',
    sl_1 {{MONEY}} DEFAULT 0,
    sl_x {{MONEY}} DEFAULT 0,
    cksj TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE WXGL024 (
    id BIGINT PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    fj_add TEXT DEFAULT '0',
    fymc TEXT DEFAULT '',
    fymc_jm TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE WXGL025 (
    id BIGINT PRIMARY KEY,
    ywdh TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    scfj TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE UNIQUE INDEX ux_wxgl021_ywdh ON WXGL021 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_wxgl021_cphm ON WXGL021 (SOFT_ZFDMC, cphm);
CREATE INDEX ix_wxgl021_khmc ON WXGL021 (SOFT_ZFDMC, khmc);
CREATE INDEX ix_wxgl021_jsrq ON WXGL021 (SOFT_ZFDMC, jsrq);
CREATE INDEX ix_wxgl022_ywdh ON WXGL022 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl022_glxm ON WXGL022 (glxm_id);
CREATE INDEX ix_wxgl023_ywdh ON WXGL023 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl023_glkc ON WXGL023 (glkc_id);
CREATE INDEX ix_wxgl024_ywdh ON WXGL024 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl025_ywdh ON WXGL025 (ywdh, SOFT_ZFDMC);
-- @postgresql
CREATE INDEX ix_wxgl021_ywdh_bytes ON WXGL021 (SOFT_ZFDMC, ywdh COLLATE "C");
-- @end

-- Repair value lists, grouped by list name lb and listed in id order: mc the
-- entry, bs its value (a fee's usual amount, a team's commission ratio), mr
-- "1" the default entry of a rate list, glid the id of the vehicle-class
-- entry a "车型" entry belongs to.
CREATE TABLE WXGL006 (
    id {{ID}},
    lb TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    bs TEXT DEFAULT '',
    mr TEXT DEFAULT '0',
    glid BIGINT,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl006_list ON WXGL006 (SOFT_ZFDMC, lb, id);

-- An older per-class labour definition that no screen writes; kept so the
-- clearing of business data and old databases find it.
CREATE TABLE WXGL007 (
    id {{ID}},
    xmfl TEXT DEFAULT '',
    xmbh TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    xmmc_wbjm TEXT DEFAULT '',
    gz TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE WXGL008 (
    id {{ID}},
    glid BIGINT,
    flbh TEXT DEFAULT '',
    wxcxfl TEXT DEFAULT '',
    bzgs {{MONEY}} DEFAULT 0,
    bzdj {{MONEY}} DEFAULT 0,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl008_glid ON WXGL008 (glid);

-- Workshop staff. lb joins the ticked roles with commas in the fixed order
-- 接车员, 修理工, 领料员, 仓管员, 业务员, 回访员, 结算/出纳, 索赔员.
CREATE TABLE WXGL009 (
    id {{ID}},
    gh TEXT DEFAULT '',
    xm TEXT DEFAULT '',
    xm_jm TEXT DEFAULT '',
    xb TEXT DEFAULT '',
    csrq TEXT DEFAULT '',
    jg TEXT DEFAULT '',
    sfzh TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    sj TEXT DEFAULT '',
    dx {{MONEY}} DEFAULT 0,
    jt {{MONEY}} DEFAULT 0,
    zz TEXT DEFAULT '',
    wxbz TEXT DEFAULT '',
    tcbl {{MONEY}} DEFAULT 0,
    lb TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl009_shop ON WXGL009 (SOFT_ZFDMC, id);

-- Labour catalogue; labour lines point to it with glxm_id.
CREATE TABLE WXGL011 (
    id {{ID}},
    xmbh TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    xmmc_wbjm TEXT DEFAULT '',
    wxcxfl TEXT DEFAULT '',
    gz TEXT DEFAULT '',
    bzgs {{MONEY}} DEFAULT 0,
    bzdj {{MONEY}} DEFAULT 0,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl011_xmmc ON WXGL011 (SOFT_ZFDMC, xmmc);
CREATE INDEX ix_wxgl011_class ON WXGL011 (SOFT_ZFDMC, wxcxfl);
CREATE INDEX ix_wxgl011_xmmc_jm ON WXGL011 (xmmc_jm);
CREATE INDEX ix_wxgl011_xmmc_wbjm ON WXGL011 (xmmc_wbjm);

-- Appointments; no shop code and no operator stamp. yybs "0" open, "1" arrived.
CREATE TABLE WXGL013 (
    id {{ID}},
    yysj TEXT DEFAULT '',
    ysj TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    yyr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    wxxm TEXT DEFAULT '',
    djr TEXT DEFAULT '',
    djrq TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    yybs TEXT DEFAULT '0'
);
CREATE INDEX ix_wxgl013_open ON WXGL013 (yybs, yysj);
CREATE INDEX ix_wxgl013_yysj ON WXGL013 (yysj);
CREATE INDEX ix_wxgl013_cphm ON WXGL013 (cphm);

-- Current and archived rows together. The archive twins have the columns of
-- their current tables in the same order, so the two halves line up.
CREATE VIEW VIEW_WXGL001_JOIN_WXGL021 AS
SELECT * FROM WXGL001
UNION ALL
SELECT * FROM WXGL021;

CREATE VIEW VIEW_WXGL002_ALL_WXGL022 AS
SELECT * FROM WXGL002
UNION ALL
SELECT * FROM WXGL022;

CREATE VIEW VIEW_WXGL003_ALL_WXGL023 AS
SELECT * FROM WXGL003
UNION ALL
SELECT * FROM WXGL023;

CREATE VIEW VIEW_WXGL004_ALL_WXGL024 AS
SELECT * FROM WXGL004
UNION ALL
SELECT * FROM WXGL024;

-- Labour lines with their order's plate, current and archived: the newest
-- line (highest id) of a labour item on a plate gives its last price.
CREATE VIEW VIEW_WXGL001_WXGL002_SCBZDJ AS
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glxm_id, b.xmbh, b.xmmc, b.bzdj, b.kddj, b.nbdj
FROM WXGL002 b JOIN WXGL001 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh
UNION ALL
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glxm_id, b.xmbh, b.xmmc, b.bzdj, b.kddj, b.nbdj
FROM WXGL022 b JOIN WXGL021 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh;

-- Part lines with their order's plate, current and archived: the newest
-- line of a stock row on a plate gives its last selling price.
CREATE VIEW VIEW_WXGL001_WXGL003_SCXSDJ AS
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glkc_id, b.pjbm, b.pjmc, b.xsdj
FROM WXGL003 b JOIN WXGL001 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh
UNION ALL
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glkc_id, b.pjbm, b.pjmc, b.xsdj
FROM WXGL023 b JOIN WXGL021 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh;
