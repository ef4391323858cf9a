-- Master data: parts catalogue, value lists, part names, employees, opening
-- receivables and payables, customers, suppliers, vehicles, and the
-- month-end copies of the stock. Column choices and the formulas of the
-- computed columns are written down in docs/schema/shell-masterdata-repair.md.

-- Parts catalogue. No column is unique: a code or a name may occur twice.
CREATE TABLE JCDA001 (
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
    ycbm TEXT DEFAULT '',
    hhm TEXT DEFAULT '',
    ckjj {{MONEY}} DEFAULT 0,
    cksj {{MONEY}} DEFAULT 0,
    zdsj {{MONEY}} DEFAULT 0,
    zgjj {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT '',
    gg TEXT DEFAULT '',
    ck TEXT DEFAULT '',
    hw TEXT DEFAULT '',
    sl {{MONEY}} DEFAULT 0,
    ycdj {{MONEY}} DEFAULT 0,
    pfdj {{MONEY}} DEFAULT 0,
    dbdj {{MONEY}} DEFAULT 0,
    wbdj {{MONEY}} DEFAULT 0,
    kcsx {{MONEY}} DEFAULT 0,
    kcxx {{MONEY}} DEFAULT 0,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jcda001_pjbm ON JCDA001 (SOFT_ZFDMC, pjbm);
CREATE INDEX ix_jcda001_pjmc ON JCDA001 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_jcda001_pjmc_jm ON JCDA001 (pjmc_jm);
CREATE INDEX ix_jcda001_pjmc_wbjm ON JCDA001 (pjmc_wbjm);

-- Value lists, one row per entry, grouped by kind lx and listed in id order.
-- bs: the pay-now flag of a payment method, the tax rate of an invoice type,
-- and "1" on the built-in warehouses (which the value-list screen refuses to
-- delete). mc_mr: "1" the default entry of its kind. ck_bs: class of a
-- warehouse ("0" parts, "SBK" warranty, "CCK" defective goods).
CREATE TABLE JCDA002 (
    id {{ID}},
    lx TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    bs TEXT DEFAULT '0',
    mc_mr TEXT DEFAULT '0',
    ck_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jcda002_kind ON JCDA002 (SOFT_ZFDMC, lx, id);

-- Part names for the part-name picker.
CREATE TABLE JCDA003 (
    id {{ID}},
    pjmc TEXT DEFAULT '',
    pjmc_jm TEXT DEFAULT '',
    pjmc_wbjm TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jcda003_pjmc ON JCDA003 (SOFT_ZFDMC, pjmc);
CREATE INDEX ix_jcda003_pjmc_jm ON JCDA003 (pjmc_jm);
CREATE INDEX ix_jcda003_pjmc_wbjm ON JCDA003 (pjmc_wbjm);

-- Employees. The name is unique within a shop; yfje (wage due) is the sum of
-- the pay items less the deductions.
CREATE TABLE JCDA004 (
    id {{ID}},
    ygxm TEXT DEFAULT '',
    ygxm_jm TEXT DEFAULT '',
    ygbh TEXT DEFAULT '',
    bm TEXT DEFAULT '',
    yglb TEXT DEFAULT '',
    csrq TEXT DEFAULT '',
    xb TEXT DEFAULT '',
    xl TEXT DEFAULT '',
    sfzh TEXT DEFAULT '',
    sjhm TEXT DEFAULT '',
    rzsj TEXT DEFAULT '',
    lzsj TEXT DEFAULT '',
    zw TEXT DEFAULT '',
    ygxz TEXT DEFAULT '',
    gwzt TEXT DEFAULT '',
    gzdh TEXT DEFAULT '',
    jtdh TEXT DEFAULT '',
    jbgz {{MONEY}} DEFAULT 0,
    jj {{MONEY}} DEFAULT 0,
    jbf {{MONEY}} DEFAULT 0,
    qtfy {{MONEY}} DEFAULT 0,
    kcfy {{MONEY}} DEFAULT 0,
    yfje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(jbgz, 0) + COALESCE(jj, 0) + COALESCE(jbf, 0) + COALESCE(qtfy, 0) - COALESCE(kcfy, 0), 4)) STORED,
    gzzh TEXT DEFAULT '',
    dzyx TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    jg TEXT DEFAULT '',
    zz TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    ywy_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE UNIQUE INDEX ux_jcda004_name ON JCDA004 (SOFT_ZFDMC, ygxm);
CREATE INDEX ix_jcda004_jm ON JCDA004 (ygxm_jm);

-- Opening receivables: sqje (still owed) is the amount less the discount and
-- the amount received at settlement.
CREATE TABLE JCDA005 (
    id {{ID}},
    khbm TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    khmc_wbjm TEXT DEFAULT '',
    yszk {{MONEY}} DEFAULT 0,
    fsrq TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    yhje {{MONEY}} DEFAULT 0,
    ssje {{MONEY}} DEFAULT 0,
    jkrq TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(yszk, 0) - COALESCE(yhje, 0) - COALESCE(ssje, 0), 4)) STORED,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jcda005_fsrq ON JCDA005 (SOFT_ZFDMC, fsrq);
CREATE INDEX ix_jcda005_khmc ON JCDA005 (SOFT_ZFDMC, khmc);
CREATE INDEX ix_jcda005_khmc_jm ON JCDA005 (khmc_jm);

-- Opening payables, laid out as the receivables.
CREATE TABLE JCDA006 (
    id {{ID}},
    gysbm TEXT DEFAULT '',
    gysmc TEXT DEFAULT '',
    gysmc_jm TEXT DEFAULT '',
    gysmc_wbjm TEXT DEFAULT '',
    yfzk {{MONEY}} DEFAULT 0,
    fsrq TEXT DEFAULT '',
    ywy TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    yhje {{MONEY}} DEFAULT 0,
    sfje {{MONEY}} DEFAULT 0,
    fkrq TEXT DEFAULT '',
    fkr TEXT DEFAULT '',
    sqje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(yfzk, 0) - COALESCE(yhje, 0) - COALESCE(sfje, 0), 4)) STORED,
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_jcda006_fsrq ON JCDA006 (SOFT_ZFDMC, fsrq);
CREATE INDEX ix_jcda006_gysmc ON JCDA006 (SOFT_ZFDMC, gysmc);
CREATE INDEX ix_jcda006_gysmc_jm ON JCDA006 (gysmc_jm);

-- Customers. xyed_bs holds "己启用" when the credit limit is on, tzwl_bs
-- "己停止" when business is stopped; both are empty otherwise.
CREATE TABLE KHGL001 (
    id {{ID}},
    bm TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    mc_jm TEXT DEFAULT '',
    mc_wbjm TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    xm TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    lb TEXT DEFAULT '',
    qy TEXT DEFAULT '',
    yx TEXT DEFAULT '',
    wz TEXT DEFAULT '',
    yh TEXT DEFAULT '',
    zh TEXT DEFAULT '',
    sh TEXT DEFAULT '',
    xyed {{MONEY}} DEFAULT 0,
    yck {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT '',
    xyed_bs TEXT DEFAULT '',
    tzwl_bs TEXT DEFAULT '',
    khgys_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_khgl001_mc ON KHGL001 (SOFT_ZFDMC, mc);
CREATE INDEX ix_khgl001_bm ON KHGL001 (SOFT_ZFDMC, bm);
CREATE INDEX ix_khgl001_mc_jm ON KHGL001 (mc_jm);
CREATE INDEX ix_khgl001_mc_wbjm ON KHGL001 (mc_wbjm);

-- Suppliers.
CREATE TABLE KHGL002 (
    id {{ID}},
    bm TEXT DEFAULT '',
    mc TEXT DEFAULT '',
    mc_jm TEXT DEFAULT '',
    mc_wbjm TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    xm TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    lb TEXT DEFAULT '',
    qy TEXT DEFAULT '',
    yx TEXT DEFAULT '',
    wz TEXT DEFAULT '',
    yh TEXT DEFAULT '',
    zh TEXT DEFAULT '',
    sh TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    tzwl_bs TEXT DEFAULT '',
    khgys_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_khgl002_mc ON KHGL002 (SOFT_ZFDMC, mc);
CREATE INDEX ix_khgl002_bm ON KHGL002 (SOFT_ZFDMC, bm);
CREATE INDEX ix_khgl002_mc_jm ON KHGL002 (mc_jm);
CREATE INDEX ix_khgl002_mc_wbjm ON KHGL002 (mc_wbjm);

-- Vehicles. Each of the five reminders (birthday sr, insurance bxrq, vehicle
-- inspection cjrq, compulsory insurance jqx, licence review jzns) has its
-- date, the days ahead (_ts), the flag (_bs) and the remind date (_tx).
-- bx_bs: "1" while the vehicle is in the insurance register.
CREATE TABLE KHGL003 (
    id {{ID}},
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    cphm_wbjm TEXT DEFAULT '',
    cx TEXT DEFAULT '',
    cx_jm TEXT DEFAULT '',
    cp TEXT DEFAULT '',
    cxfl TEXT DEFAULT '',
    yc TEXT DEFAULT '',
    syxz TEXT DEFAULT '',
    xslc TEXT DEFAULT '',
    fdjh TEXT DEFAULT '',
    vinh TEXT DEFAULT '',
    cjh TEXT DEFAULT '',
    dph TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    khmc_wbjm TEXT DEFAULT '',
    khbm TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    dz TEXT DEFAULT '',
    lxr TEXT DEFAULT '',
    sj TEXT DEFAULT '',
    email TEXT DEFAULT '',
    khh TEXT DEFAULT '',
    zh TEXT DEFAULT '',
    sh TEXT DEFAULT '',
    yck {{MONEY}} DEFAULT 0,
    xyed {{MONEY}} DEFAULT 0,
    xyed_bs TEXT DEFAULT '0',
    tzwl TEXT DEFAULT '0',
    jsy TEXT DEFAULT '',
    jsydh TEXT DEFAULT '',
    sfzh TEXT DEFAULT '',
    jszh TEXT DEFAULT '',
    bxgs TEXT DEFAULT '',
    bdh TEXT DEFAULT '',
    sbcs TEXT DEFAULT '',
    ccbh TEXT DEFAULT '',
    ccrq TEXT DEFAULT '',
    ccrq_bs TEXT DEFAULT '0',
    gcrq TEXT DEFAULT '',
    gcrq_bs TEXT DEFAULT '0',
    clbz TEXT DEFAULT '',
    sr TEXT DEFAULT '',
    sr_ts INTEGER DEFAULT 0,
    sr_bs TEXT DEFAULT '0',
    sr_tx TEXT DEFAULT '',
    bxrq TEXT DEFAULT '',
    bxrq_ts INTEGER DEFAULT 0,
    bxrq_bs TEXT DEFAULT '0',
    bxrq_tx TEXT DEFAULT '',
    cjrq TEXT DEFAULT '',
    cjrq_ts INTEGER DEFAULT 0,
    cjrq_bs TEXT DEFAULT '0',
    cjrq_tx TEXT DEFAULT '',
    jqx TEXT DEFAULT '',
    jqx_ts INTEGER DEFAULT 0,
    jqx_bs TEXT DEFAULT '0',
    jqx_tx TEXT DEFAULT '',
    jzns TEXT DEFAULT '',
    jzns_ts INTEGER DEFAULT 0,
    jzns_bs TEXT DEFAULT '0',
    jzns_tx TEXT DEFAULT '',
    bx_bs TEXT DEFAULT '0',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_khgl003_cphm ON KHGL003 (SOFT_ZFDMC, cphm);
CREATE INDEX ix_khgl003_cphm_jm ON KHGL003 (cphm_jm);
CREATE INDEX ix_khgl003_khmc ON KHGL003 (SOFT_ZFDMC, khmc);
CREATE INDEX ix_khgl003_khmc_jm ON KHGL003 (khmc_jm);
CREATE INDEX ix_khgl003_khbm ON KHGL003 (SOFT_ZFDMC, khbm);
CREATE INDEX ix_khgl003_bxrq_tx ON KHGL003 (SOFT_ZFDMC, bxrq_bs, bxrq_tx);
CREATE INDEX ix_khgl003_jqx_tx ON KHGL003 (SOFT_ZFDMC, jqx_bs, jqx_tx);
CREATE INDEX ix_khgl003_cjrq_tx ON KHGL003 (SOFT_ZFDMC, cjrq_bs, cjrq_tx);
CREATE INDEX ix_khgl003_jzns_tx ON KHGL003 (SOFT_ZFDMC, jzns_bs, jzns_tx);
CREATE INDEX ix_khgl003_sr ON KHGL003 (SOFT_ZFDMC, sr_bs, sr);

-- Month-end copies of the stock rows of a shop, stamped with the closing
-- date jcrq, the year nf and the month yf ("01".."12"). Rows with an empty
-- jcrq are copies not yet stamped. The amounts are quantity times price, as
-- on the stock row.
CREATE TABLE KCJC001 (
    id {{ID}},
    glkc_id BIGINT,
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
    kcsx {{MONEY}} DEFAULT 0,
    kcxx {{MONEY}} DEFAULT 0,
    sl {{MONEY}} DEFAULT 0,
    qcsl {{MONEY}} DEFAULT 0,
    jhdj {{MONEY}} DEFAULT 0,
    xsdj {{MONEY}} DEFAULT 0,
    ycdj {{MONEY}} DEFAULT 0,
    pfdj {{MONEY}} DEFAULT 0,
    dbdj {{MONEY}} DEFAULT 0,
    wbdj {{MONEY}} DEFAULT 0,
    bz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    jcrq TEXT DEFAULT '',
    nf TEXT DEFAULT '',
    yf TEXT DEFAULT '',
    jhje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(jhdj, 0), 4)) STORED,
    xsje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(xsdj, 0), 4)) STORED,
    ycje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(ycdj, 0), 4)) STORED,
    pfje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(pfdj, 0), 4)) STORED,
    dbje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(dbdj, 0), 4)) STORED,
    wbje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(sl, 0) * COALESCE(wbdj, 0), 4)) STORED
);
CREATE INDEX ix_kcjc001_month ON KCJC001 (SOFT_ZFDMC, nf, yf);
CREATE INDEX ix_kcjc001_jcrq ON KCJC001 (SOFT_ZFDMC, jcrq);

-- What a new shop needs to start working: its warehouses (the parts
-- warehouse as default, and the built-in warranty and defective-goods
-- warehouses, marked with bs "1" so they cannot be deleted), the payment
-- methods (cash paid at once as default, on account unpaid) and a plain
-- invoice without tax as the default invoice type.
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '配件库', '0', '1', '0', 'MORVIX');
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '三包库', '1', '0', 'SBK', 'MORVIX');
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '残次库', '1', '0', 'CCK', 'MORVIX');
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('付款方式', '现金', '1', '1', '0', 'MORVIX');
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('付款方式', '挂帐', '0', '0', '0', 'MORVIX');
INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('发票类型', '普通发票', '0', '1', '0', 'MORVIX');
