-- Car wash and beauty on member cards, the older wash card, workshop tools,
-- insurance kinds and the vehicle-insurance manager. Choices are written
-- down in docs/schema/sales-accounts-services.md.

-- Wash cards.
CREATE TABLE XCMR001 (
    id {{ID}},
    kh TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    klx TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    ck_bs TEXT DEFAULT '0',
    zcs {{MONEY}} DEFAULT 0,
    cs {{MONEY}} DEFAULT 0,
    fkrq TEXT DEFAULT '',
    yxqz_bs TEXT DEFAULT '0',
    yxqz TEXT DEFAULT '',
    xm TEXT DEFAULT '',
    xb TEXT DEFAULT '',
    csrq TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    sj TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr001_kh ON XCMR001 (kh);
CREATE INDEX ix_xcmr001_cph ON XCMR001 (cph);
CREATE INDEX ix_xcmr001_fkrq ON XCMR001 (fkrq);

-- Card types (lb "卡") and the gift items of the wash card (lb "赠送").
-- zk stays empty on gift items and on a type saved without a multiplier.
CREATE TABLE XCMR002 (
    id {{ID}},
    lb TEXT DEFAULT '',
    klx TEXT DEFAULT '',
    zk {{MONEY}},
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr002_shop_lb ON XCMR002 (SOFT_ZFDMC, lb, id);
CREATE INDEX ix_xcmr002_klx ON XCMR002 (klx);

-- Washes of the wash card.
CREATE TABLE XCMR003 (
    id {{ID}},
    kh TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    xcrq TEXT DEFAULT '',
    zsxm TEXT DEFAULT '',
    xfje {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr003_kh ON XCMR003 (kh);
CREATE INDEX ix_xcmr003_cph ON XCMR003 (cph);
CREATE INDEX ix_xcmr003_xcrq ON XCMR003 (xcrq);

-- Top-ups of the wash card.
CREATE TABLE XCMR004 (
    id {{ID}},
    kh TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    czrq TEXT DEFAULT '',
    czje {{MONEY}} DEFAULT 0,
    czcs {{MONEY}} DEFAULT 0,
    czy TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr004_kh ON XCMR004 (kh, id);

-- Beauty items.
CREATE TABLE XCMR005 (
    id {{ID}},
    xmbm TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    xmmc_wbjm TEXT DEFAULT '',
    cxfl TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0
);
CREATE INDEX ix_xcmr005_xmmc ON XCMR005 (xmmc);
CREATE INDEX ix_xcmr005_xmmc_jm ON XCMR005 (xmmc_jm);
CREATE INDEX ix_xcmr005_xmbm ON XCMR005 (xmbm);

-- Points rules; the row with the highest id is in force.
CREATE TABLE XCMR006 (
    id {{ID}},
    je {{MONEY}} DEFAULT 0,
    jf {{MONEY}} DEFAULT 0
);

-- Member cards. The card number is the key every other table refers to,
-- so it is unique: of two workstations issuing one number, one fails.
-- jf stays empty until the first points computation.
CREATE TABLE XCMR007 (
    id {{ID}},
    kh TEXT DEFAULT '',
    kbs TEXT DEFAULT '0',
    klx TEXT DEFAULT '',
    zk {{MONEY}},
    je {{MONEY}} DEFAULT 0,
    ss {{MONEY}} DEFAULT 0,
    jf {{MONEY}},
    fkrq TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    cph_jm TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    lxdh TEXT DEFAULT '',
    sj TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    czah TEXT DEFAULT '',
    bz TEXT DEFAULT ''
);
CREATE UNIQUE INDEX ux_xcmr007_kh ON XCMR007 (kh);
CREATE INDEX ix_xcmr007_cph ON XCMR007 (cph);
CREATE INDEX ix_xcmr007_cph_jm ON XCMR007 (cph_jm);
CREATE INDEX ix_xcmr007_fkrq ON XCMR007 (fkrq);

-- Items held on counted cards; a card holds an item at most once. xz is the
-- tick of the counted-card consumption screen, 0 unless that screen set it.
CREATE TABLE XCMR008 (
    id {{ID}},
    kh TEXT DEFAULT '',
    glid BIGINT DEFAULT 0,
    xmbm TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    cs {{MONEY}} DEFAULT 0,
    xz INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ux_xcmr008_kh_glid ON XCMR008 (kh, glid);

-- Top-ups of member cards: je on an amount top-up, cs on a uses top-up,
-- the other left empty.
CREATE TABLE XCMR009 (
    id {{ID}},
    kh TEXT DEFAULT '',
    je {{MONEY}},
    cs {{MONEY}},
    rq TEXT DEFAULT '',
    czy TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr009_kh ON XCMR009 (kh, id);
CREATE INDEX ix_xcmr009_rq ON XCMR009 (rq);

-- Beauty consumption: the reservation row of an "MR" number (empty xmmc)
-- and the consumption lines under it. A number is reserved once per shop:
-- of two reservations of one number, the second fails here, while any number
-- of lines share the number.
CREATE TABLE XCMR010 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    rk_bs TEXT DEFAULT '0',
    wx_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    glid BIGINT DEFAULT 0,
    kh TEXT DEFAULT '',
    cph TEXT DEFAULT '',
    cph_jm TEXT DEFAULT '',
    xmbm TEXT DEFAULT '',
    xmmc TEXT DEFAULT '',
    xmmc_jm TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    zk {{MONEY}},
    -- amount after the card's discount multiplier; 0 or none means no discount
    zhje {{MONEY}} GENERATED ALWAYS AS (ROUND(CASE WHEN COALESCE(zk, 0) = 0 THEN COALESCE(je, 0) ELSE COALESCE(je, 0) * zk END, 4)) STORED,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE UNIQUE INDEX ux_xcmr010_reservation ON XCMR010 (SOFT_ZFDMC, ywdh) WHERE xmmc = '';
CREATE INDEX ix_xcmr010_ywdh ON XCMR010 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_xcmr010_kh ON XCMR010 (kh);
CREATE INDEX ix_xcmr010_cph ON XCMR010 (cph);
CREATE INDEX ix_xcmr010_ywrq ON XCMR010 (ywrq);

-- The cash journal's view VIEW_XCMR007_010 of the card money is defined in 0349.


-- Workshop tools.
CREATE TABLE GJGL001 (
    id {{ID}},
    bh TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    mc_jm TEXT DEFAULT '',
    mc_wbjm TEXT DEFAULT '',
    zt TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    jz {{MONEY}} DEFAULT 0,
    gzrq TEXT DEFAULT '',
    gzrq_bs TEXT DEFAULT '0',
    bxq TEXT DEFAULT '',
    ghs TEXT DEFAULT '',
    bgy TEXT DEFAULT '',
    zjjc TEXT DEFAULT '',
    zjjc_bs TEXT DEFAULT '0',
    jczq TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    zjjyr TEXT DEFAULT '',
    zjjyrq TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_gjgl001_shop ON GJGL001 (SOFT_ZFDMC, id);
CREATE INDEX ix_gjgl001_mc ON GJGL001 (mc);
CREATE INDEX ix_gjgl001_mc_jm ON GJGL001 (mc_jm);

-- Lendings of tools; ghbs "1" once returned.
CREATE TABLE GJGL002 (
    id {{ID}},
    glid BIGINT DEFAULT 0,
    bh TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    mc_jm TEXT DEFAULT '',
    mc_wbjm TEXT DEFAULT '',
    rq TEXT DEFAULT '',
    jbr TEXT DEFAULT '',
    jyr TEXT DEFAULT '',
    jyts TEXT DEFAULT '',
    zt TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    ghbs TEXT DEFAULT '0',
    ghrq TEXT DEFAULT '',
    ghjbr TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_gjgl002_open ON GJGL002 (SOFT_ZFDMC, ghbs, id);
CREATE INDEX ix_gjgl002_tool ON GJGL002 (bh, mc);
CREATE INDEX ix_gjgl002_glid ON GJGL002 (glid);

-- Return log of tools.
CREATE TABLE GJGL003 (
    id {{ID}},
    bh TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    mc_jm TEXT DEFAULT '',
    mc_wbjm TEXT DEFAULT '',
    rq TEXT DEFAULT '',
    jbr TEXT DEFAULT '',
    jyr TEXT DEFAULT '',
    jyts TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    ghrq TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_gjgl003_ghrq ON GJGL003 (ghrq);
CREATE INDEX ix_gjgl003_mc ON GJGL003 (mc);

-- Insurance kinds with their insured amount.
CREATE TABLE BXGL003 (
    id {{ID}},
    mc TEXT DEFAULT '',
    bxje {{MONEY}} DEFAULT 0,
    bfje {{MONEY}} DEFAULT 0,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_bxgl003_shop_mc ON BXGL003 (SOFT_ZFDMC, mc);

-- Policies of the vehicle-insurance manager.
CREATE TABLE bxmain (
    id {{ID}},
    bbxr TEXT DEFAULT '',
    bxrq TEXT DEFAULT '',
    ch TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    sybxdh TEXT DEFAULT '',
    sybxje {{MONEY}} DEFAULT 0,
    jqxdh TEXT DEFAULT '',
    jqxje {{MONEY}} DEFAULT 0,
    tbxz TEXT DEFAULT '',
    rykh TEXT DEFAULT '',
    kje {{MONEY}} DEFAULT 0,
    fkfs TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    fksj TEXT DEFAULT ''
);
CREATE INDEX ix_bxmain_bxrq ON bxmain (bxrq);
CREATE INDEX ix_bxmain_ch ON bxmain (ch);

-- Car models and kinds of cover of the insurance manager.
CREATE TABLE cxindex (
    id {{ID}},
    cxname TEXT DEFAULT ''
);

CREATE TABLE xzindex (
    id {{ID}},
    xzname TEXT DEFAULT ''
);
