-- Labour line amounts in cents. The customer is billed in cents, and the
-- claim shares of a line are cents that add up to the line's amount rounded
-- to cents (halves away from zero), so the amounts of a labour line are
-- rounded to cents where they are computed: the standard amount bzje, the
-- face amount kdje, the internal amount nbje and the commission tcje (the
-- rounded internal amount times the ratio, itself in cents).
--
-- A generated column cannot change its expression in place on either
-- engine, so the table is rebuilt with its columns in the same order (the
-- archive twin WXGL022 and the views that union the two rely on it); every
-- existing row gets its amounts computed again, ids and the id counter are
-- kept, and the indexes and views that read the table are made again as
-- they were. The archive's copies are recomputed the same way.

DROP VIEW VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022;
DROP VIEW VIEW_WXGL001_JOIN_WXGL002;
DROP VIEW VIEW_WXGL002_ALL_WXGL022;
DROP VIEW VIEW_WXGL001_WXGL002_SCBZDJ;

CREATE TABLE WXGL002_cents (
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
    bzje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 2)) STORED,
    kddj {{MONEY}} DEFAULT 0,
    kdje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 2)) STORED,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    nbje {{MONEY}} GENERATED ALWAYS AS (ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2)) STORED,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xmjd TEXT DEFAULT '',
    wxbz TEXT DEFAULT '',
    tcbl {{MONEY}} DEFAULT 0,
    tcje {{MONEY}} GENERATED ALWAYS AS (ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2) * COALESCE(tcbl, 0), 2)) STORED,
    zxr TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);

INSERT INTO WXGL002_cents (id, ywdh, glxm_id, xz_bs, xm_add, xmbh, xmmc, xmmc_jm, gz, bzgs, bzdj, kddj, nbgs, nbdj,
                           splb, khjs, bxjs, sbjs, xmjd, wxbz, tcbl, zxr, xz_dy, SOFT_ZFDMC, sys_Code, sys_Name)
SELECT id, ywdh, glxm_id, xz_bs, xm_add, xmbh, xmmc, xmmc_jm, gz, bzgs, bzdj, kddj, nbgs, nbdj,
       splb, khjs, bxjs, sbjs, xmjd, wxbz, tcbl, zxr, xz_dy, SOFT_ZFDMC, sys_Code, sys_Name
FROM WXGL002;

-- The id counter goes on from where the old table's stood, so an id once
-- given (and perhaps archived since) is never given again.
-- @sqlite
INSERT INTO sqlite_sequence (name, seq)
SELECT 'WXGL002_cents', 0 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'WXGL002_cents');
UPDATE sqlite_sequence
SET seq = MAX(COALESCE((SELECT MAX(id) FROM WXGL002_cents), 0),
              COALESCE((SELECT s.seq FROM sqlite_sequence s WHERE s.name = 'WXGL002'), 0))
WHERE name = 'WXGL002_cents';
-- @postgresql
SELECT setval(pg_get_serial_sequence('wxgl002_cents', 'id'),
              GREATEST(nextval(pg_get_serial_sequence('wxgl002', 'id')),
                       (SELECT COALESCE(MAX(id), 0) + 1 FROM WXGL002_cents)),
              false);
-- @end

DROP TABLE WXGL002;
ALTER TABLE WXGL002_cents RENAME TO WXGL002;
-- @postgresql
ALTER SEQUENCE wxgl002_cents_id_seq RENAME TO wxgl002_id_seq;
-- @end

CREATE INDEX ix_wxgl002_ywdh ON WXGL002 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl002_glxm ON WXGL002 (glxm_id);

UPDATE WXGL022
SET bzje = ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 2),
    kdje = ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 2),
    nbje = ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2),
    tcje = ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2) * COALESCE(tcbl, 0), 2);

CREATE VIEW VIEW_WXGL002_ALL_WXGL022 AS
SELECT * FROM WXGL002
UNION ALL
SELECT * FROM WXGL022;

CREATE VIEW VIEW_WXGL001_WXGL002_SCBZDJ AS
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glxm_id, b.xmbh, b.xmmc, b.bzdj, b.kddj, b.nbdj
FROM WXGL002 b JOIN WXGL001 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh
UNION ALL
SELECT b.id, b.SOFT_ZFDMC, a.cphm, b.ywdh, b.glxm_id, b.xmbh, b.xmmc, b.bzdj, b.kddj, b.nbdj
FROM WXGL022 b JOIN WXGL021 a ON a.SOFT_ZFDMC = b.SOFT_ZFDMC AND a.ywdh = b.ywdh;

CREATE VIEW VIEW_WXGL001_JOIN_WXGL002 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.jsrq, h.cphm, h.cphm_jm, h.sgdh,
       l.xmbh, l.xmmc, l.xmmc_jm, l.bzgs, l.bzdj, l.bzje, l.nbgs, l.nbdj, l.nbje,
       l.wxbz, l.zxr, l.tcbl, l.tcje, l.splb
FROM WXGL002 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022 AS
SELECT * FROM VIEW_WXGL001_JOIN_WXGL002
UNION ALL
SELECT * FROM VIEW_WXGL021_JOIN_WXGL022;
