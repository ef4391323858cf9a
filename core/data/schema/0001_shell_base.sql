-- Account sets (used in the built-in database), shops, company data,
-- parameters, users, system log and workstation pictures.

CREATE TABLE FZ001 (
    id {{ID}},
    ztm TEXT DEFAULT '',
    sjk TEXT DEFAULT '',
    ljc TEXT DEFAULT '',
    sj TEXT DEFAULT '',
    bs TEXT DEFAULT 'N',
    sfsy TEXT DEFAULT 'N'
);

CREATE TABLE SJWH001 (
    id {{ID}},
    zfdjc TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

CREATE TABLE SJWH002 (
    id {{ID}},
    dwmc TEXT DEFAULT '',
    ywmc TEXT DEFAULT '',
    dwdz TEXT DEFAULT '',
    dh TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    yb TEXT DEFAULT '',
    wz TEXT DEFAULT '',
    yx TEXT DEFAULT '',
    khyh TEXT DEFAULT '',
    yhzh TEXT DEFAULT '',
    sh TEXT DEFAULT '',
    zjxx TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_sjwh002_shop ON SJWH002 (SOFT_ZFDMC, id);

CREATE TABLE SJWH003 (
    id {{ID}},
    jqmhsz TEXT DEFAULT '',
    rkppbz TEXT DEFAULT '',
    rkjgbz TEXT DEFAULT '',
    djbhsz TEXT DEFAULT '',
    bl_xsdj {{MONEY}},
    bl_ycdj {{MONEY}},
    bl_pfdj {{MONEY}},
    bl_dbdj {{MONEY}},
    bl_wbdj {{MONEY}},
    cbjjs {{MONEY}},
    bmcxsz TEXT DEFAULT '',
    mccxsz TEXT DEFAULT '',
    ckcxsz TEXT DEFAULT '',
    cbjmm TEXT DEFAULT '',
    cbjmm_bs TEXT DEFAULT '',
    ckbmmcmr TEXT DEFAULT '',
    ckcxtjsz TEXT DEFAULT '',
    ckslsz TEXT DEFAULT '',
    ckjgsz TEXT DEFAULT '',
    rkmrjdsz TEXT DEFAULT '',
    ckmrjdsz TEXT DEFAULT '',
    csh_kc TEXT DEFAULT 'N',
    csh_ysk TEXT DEFAULT 'N',
    csh_yfk TEXT DEFAULT 'N',
    csh_jzrq TEXT DEFAULT '',
    rzsz_kg TEXT DEFAULT '',
    rzsz_sc TEXT DEFAULT '',
    rksfsh TEXT DEFAULT '',
    cksfsh TEXT DEFAULT '',
    print_dydk TEXT DEFAULT '',
    print_zzhs TEXT DEFAULT '',
    print_tzhs TEXT DEFAULT '',
    print_btdx TEXT DEFAULT '',
    print_tz TEXT DEFAULT '',
    printpreview TEXT DEFAULT '',
    rk_dydj TEXT DEFAULT '',
    ck_dydj TEXT DEFAULT '',
    dysz TEXT DEFAULT '',
    rk_kcsxsz TEXT DEFAULT '',
    ck_jjxsz TEXT DEFAULT '',
    wxadd TEXT DEFAULT '',
    wxaddmm TEXT DEFAULT '',
    wxedit TEXT DEFAULT '',
    wxeditmm TEXT DEFAULT '',
    wxslxmsz TEXT DEFAULT '',
    wxcxfl TEXT DEFAULT '',
    wxjdsz TEXT DEFAULT '',
    wxjsdprint TEXT DEFAULT '',
    wxjsdprint_ys TEXT DEFAULT '',
    wx_nbgsbl {{MONEY}},
    wx_nbdjbl {{MONEY}},
    wx_num_bs TEXT DEFAULT '',
    kcjc TEXT DEFAULT '',
    kcjc_scy TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_sjwh003_shop ON SJWH003 (SOFT_ZFDMC, id);

CREATE TABLE SJWH004 (
    id {{ID}},
    qymc TEXT DEFAULT '',
    zfdbs TEXT DEFAULT '',
    yhdm TEXT DEFAULT '',
    yhmc TEXT DEFAULT '',
    yhmm TEXT DEFAULT '',
    bz TEXT DEFAULT '',
    cxfw TEXT DEFAULT '',
    cldj TEXT DEFAULT 'Y',
    ckls TEXT DEFAULT 'Y',
    zhty TEXT DEFAULT 'N',
    nzgly TEXT DEFAULT 'N',
    yhqx TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_sjwh004_name ON SJWH004 (yhmc);
CREATE UNIQUE INDEX ux_sjwh004_shop_name ON SJWH004 (qymc, yhmc);

CREATE TABLE SJWH005 (
    id {{ID}},
    sj TEXT DEFAULT '',
    yh TEXT DEFAULT '',
    jssm TEXT DEFAULT '',
    ms TEXT DEFAULT '',
    cz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_sjwh005_sj ON SJWH005 (SOFT_ZFDMC, sj);
CREATE INDEX ix_sjwh005_yh ON SJWH005 (yh, sj);

CREATE TABLE FZ002 (
    id {{ID}},
    name TEXT DEFAULT '',
    bs TEXT DEFAULT '',
    zt TEXT DEFAULT '',
    c_name TEXT DEFAULT '',
    c_ip TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_fz002_ws ON FZ002 (SOFT_ZFDMC, bs, id);

-- The shop every login works under.
INSERT INTO SJWH001 (zfdjc, SOFT_ZFDMC) VALUES ('MORVIX', 'MORVIX');
