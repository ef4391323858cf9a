-- Stock: the stock rows KCGL001, write-off records KCGL002, warehouse-move
-- records KCGL003, stocktaking heads KCGL004 with their lines KCGL005, and
-- the price-field dictionary FZ003 of the bulk price change.
-- Formulas and choices: docs/schema/purchasing-stock.md.

-- One row per stock position: a part as received, in one warehouse, at one
-- cost. sl may go below zero. glkc_id is set only on a row made by a
-- warehouse move (the id of the row it was moved from).
CREATE TABLE KCGL001 (
    id {{ID}},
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
    ck_bs TEXT DEFAULT '0',
    hw TEXT DEFAULT '',
    kcsx {{MONEY}} NOT NULL DEFAULT 0,
    kcxx {{MONEY}} NOT NULL DEFAULT 0,
    sl {{MONEY}} NOT NULL DEFAULT 0,
    qcsl {{MONEY}} NOT NULL DEFAULT 0,
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    xsdj {{MONEY}} NOT NULL DEFAULT 0,
    ycdj {{MONEY}} NOT NULL DEFAULT 0,
    pfdj {{MONEY}} NOT NULL DEFAULT 0,
    dbdj {{MONEY}} NOT NULL DEFAULT 0,
    wbdj {{MONEY}} NOT NULL DEFAULT 0,
    bz TEXT DEFAULT '',
    qckc_bs TEXT DEFAULT '0',
    jjkc_bs TEXT DEFAULT '0',
    glkc_id BIGINT,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    -- computed: the row's value at cost and at each selling price
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * jhdj, 4)) STORED,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * xsdj, 4)) STORED,
    ycje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * ycdj, 4)) STORED,
    pfje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * pfdj, 4)) STORED,
    dbje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * dbdj, 4)) STORED,
    wbje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * wbdj, 4)) STORED
);
CREATE INDEX ix_kcgl001_shop_pjmc ON KCGL001 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_kcgl001_shop_pjbm ON KCGL001 (SOFT_ZFDMC, pjbm);
CREATE INDEX ix_kcgl001_shop_pjmc_jm ON KCGL001 (SOFT_ZFDMC, pjmc_jm);
CREATE INDEX ix_kcgl001_shop_pjmc_wbjm ON KCGL001 (SOFT_ZFDMC, pjmc_wbjm);
CREATE INDEX ix_kcgl001_shop_ck ON KCGL001 (SOFT_ZFDMC, ck);
CREATE INDEX ix_kcgl001_glkc_id ON KCGL001 (glkc_id);

-- Write-off records (ywdh "BS"); glkc_id names the stock row written off.
CREATE TABLE KCGL002 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    glkc_id BIGINT,
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    bssl {{MONEY}} NOT NULL DEFAULT 0,
    bsrq TEXT DEFAULT '',
    pzr TEXT DEFAULT '',
    czy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    -- computed: the quantity written off at cost
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(bssl * jhdj, 4)) STORED
);
CREATE INDEX ix_kcgl002_bsrq ON KCGL002 (bsrq);
CREATE INDEX ix_kcgl002_glkc_id ON KCGL002 (glkc_id);

-- Warehouse-move records (ywdh "TC"); glkc_id names the source stock row,
-- which is also the glkc_id of the row the move created.
CREATE TABLE KCGL003 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    glkc_id BIGINT,
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    trck TEXT DEFAULT '',
    sl {{MONEY}} NOT NULL DEFAULT 0,
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    trsl {{MONEY}} NOT NULL DEFAULT 0,
    bsrq TEXT DEFAULT '',
    pzr TEXT DEFAULT '',
    czy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    -- computed: the quantity moved at cost
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(trsl * jhdj, 4)) STORED
);
CREATE INDEX ix_kcgl003_bsrq ON KCGL003 (bsrq);
CREATE INDEX ix_kcgl003_glkc_id ON KCGL003 (glkc_id);

-- Stocktaking sheets ("PD" numbers): "0" reserved, "1" temporary, "2" counted.
CREATE TABLE KCGL004 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    wx_bs TEXT DEFAULT '0',
    rk_bs TEXT DEFAULT '0',
    ywrq TEXT DEFAULT '',
    ywsj TEXT DEFAULT '',
    zmzje {{MONEY}} NOT NULL DEFAULT 0,
    zdy TEXT DEFAULT '',
    pdy TEXT DEFAULT '',
    zy TEXT DEFAULT '',
    shy TEXT DEFAULT '',
    shrq TEXT DEFAULT '',
    shbz TEXT DEFAULT '',
    gxkc TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE UNIQUE INDEX ux_kcgl004_shop_ywdh ON KCGL004 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_kcgl004_shop_ywrq ON KCGL004 (SOFT_ZFDMC, ywrq);
CREATE INDEX ix_kcgl004_shop_state ON KCGL004 (SOFT_ZFDMC, rk_bs);

-- Stocktaking lines. sl is the book quantity when the line was added;
-- sl_pd_s the count as typed and sl_pd the final count, both empty (NULL)
-- while no count is known, so the difference is empty too.
CREATE TABLE KCGL005 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    glkc_id BIGINT,
    pjbm TEXT DEFAULT '',
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cd TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    dw TEXT DEFAULT '',
    sl {{MONEY}} NOT NULL DEFAULT 0,
    sl_pd_s {{MONEY}},
    sl_pd {{MONEY}},
    jhdj {{MONEY}} NOT NULL DEFAULT 0,
    bz TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    -- computed: book value, count difference and its value at cost
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(sl * jhdj, 4)) STORED,
    sl_yk {{MONEY}} GENERATED ALWAYS AS (ROUND(sl_pd - sl, 4)) STORED,
    ykje {{MONEY}} GENERATED ALWAYS AS (ROUND((sl_pd - sl) * jhdj, 4)) STORED
);
CREATE INDEX ix_kcgl005_shop_ywdh ON KCGL005 (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_kcgl005_ywdh ON KCGL005 (ywdh);
CREATE INDEX ix_kcgl005_glkc_id ON KCGL005 (glkc_id);

-- Price columns of KCGL001 that the bulk price change offers; the rows come
-- with the database and no screen writes them.
CREATE TABLE FZ003 (
    id {{ID}},
    jgzd TEXT DEFAULT '',
    jgmc TEXT DEFAULT ''
);
INSERT INTO FZ003 (jgzd, jgmc) VALUES ('xsdj', '销售单价');
INSERT INTO FZ003 (jgzd, jgmc) VALUES ('pfdj', '批发单价');
INSERT INTO FZ003 (jgzd, jgmc) VALUES ('dbdj', '调拨单价');
INSERT INTO FZ003 (jgzd, jgmc) VALUES ('ycdj', '原厂单价');
INSERT INTO FZ003 (jgzd, jgmc) VALUES ('wbdj', '外币单价');
