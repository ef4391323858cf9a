-- Index of the repair value lists WXGL006, repair receipts WXGL010 and follow-up call
-- records WXGL026. Choices: docs/schema/purchasing-stock.md.

-- The repair value lists WXGL006 are created with the repair tables; a
-- "车型" entry is found by the id of its "车型分类" entry.
CREATE INDEX ix_wxgl006_glid ON WXGL006 (glid);

-- One row per payment over one or more settled repair orders; ywdh, sgdh
-- and cphm hold the orders' values joined by ",". Written once, never
-- updated; only the receipt history deletes rows.
CREATE TABLE WXGL010 (
    id {{ID}},
    ywdh TEXT DEFAULT '',
    sgdh TEXT DEFAULT '',
    khmc TEXT DEFAULT '',
    khmc_jm TEXT DEFAULT '',
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    cphm_wbjm TEXT DEFAULT '',
    ysje {{MONEY}} NOT NULL DEFAULT 0,
    yhje {{MONEY}} NOT NULL DEFAULT 0,
    bcjk {{MONEY}} NOT NULL DEFAULT 0,
    jsfs TEXT DEFAULT '',
    skr TEXT DEFAULT '',
    skrq TEXT DEFAULT '',
    jkbz TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl010_shop_skrq ON WXGL010 (SOFT_ZFDMC, skrq);

-- One row per follow-up call on a settled repair order (glid_wx is the
-- order head's id).
CREATE TABLE WXGL026 (
    id {{ID}},
    glid_wx BIGINT,
    cphm TEXT DEFAULT '',
    cphm_jm TEXT DEFAULT '',
    hfrq TEXT DEFAULT '',
    hfsj TEXT DEFAULT '',
    hfy TEXT DEFAULT '',
    hfnr TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_wxgl026_glid_wx ON WXGL026 (glid_wx, id);
