-- Labour lines keep what was billed. 0521 computed every stored labour
-- line again in cents, also the lines of settled orders (state "5") and of
-- archived ones, whose heads keep the totals billed from the unrounded
-- amounts (15.015 on the line, 15.02 after 0521, the head 15.015). A
-- settled order's figures are what was billed, so its lines go back to the
-- amounts it was billed with, and its head and lines agree again.
--
-- A line billed before cents is told by its claim shares: the settlement
-- split the line's amount into khjs + bxjs + sbjs, which 0521 left as they
-- were, so a line of a settled order whose shares add up to its amount at
-- four places (and not in cents) was billed unrounded. It is marked je_ws
-- "4" and its amounts bzje, kdje, nbje and tcje are computed at four places
-- as then; every other line ("2") stays in cents. A marked line that is
-- changed after all (its order reopened) turns to cents again. The archive
-- twin takes the same column (the history transfer copies whole rows) and
-- its lines billed before cents their four-place amounts back.
--
-- The table is rebuilt as 0521 rebuilt it (a generated column cannot change
-- in place), with the mark as its last column, ids and the id counter kept,
-- and its indexes and views made again.

DROP VIEW VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022;
DROP VIEW VIEW_WXGL001_JOIN_WXGL002;
DROP VIEW VIEW_WXGL002_ALL_WXGL022;
DROP VIEW VIEW_WXGL001_WXGL002_SCBZDJ;

CREATE TABLE WXGL002_billed (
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
    bzje {{MONEY}} GENERATED ALWAYS AS (CASE WHEN je_ws = '4' THEN ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 4) ELSE ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 2) END) STORED,
    kddj {{MONEY}} DEFAULT 0,
    kdje {{MONEY}} GENERATED ALWAYS AS (CASE WHEN je_ws = '4' THEN ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 4) ELSE ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 2) END) STORED,
    nbgs {{MONEY}} DEFAULT 0,
    nbdj {{MONEY}} DEFAULT 0,
    nbje {{MONEY}} GENERATED ALWAYS AS (CASE WHEN je_ws = '4' THEN ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4) ELSE ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2) END) STORED,
    splb TEXT DEFAULT '',
    khjs {{MONEY}} DEFAULT 0,
    bxjs {{MONEY}} DEFAULT 0,
    sbjs {{MONEY}} DEFAULT 0,
    xmjd TEXT DEFAULT '',
    wxbz TEXT DEFAULT '',
    tcbl {{MONEY}} DEFAULT 0,
    tcje {{MONEY}} GENERATED ALWAYS AS (CASE WHEN je_ws = '4' THEN ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4) * COALESCE(tcbl, 0), 4) ELSE ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 2) * COALESCE(tcbl, 0), 2) END) STORED,
    zxr TEXT DEFAULT '',
    xz_dy TEXT DEFAULT '1',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT '',
    je_ws TEXT DEFAULT '2'
);

INSERT INTO WXGL002_billed (id, ywdh, glxm_id, xz_bs, xm_add, xmbh, xmmc, xmmc_jm, gz, bzgs, bzdj, kddj, nbgs, nbdj,
                            splb, khjs, bxjs, sbjs, xmjd, wxbz, tcbl, zxr, xz_dy, SOFT_ZFDMC, sys_Code, sys_Name, je_ws)
SELECT l.id, l.ywdh, l.glxm_id, l.xz_bs, l.xm_add, l.xmbh, l.xmmc, l.xmmc_jm, l.gz, l.bzgs, l.bzdj, l.kddj, l.nbgs, l.nbdj,
       l.splb, l.khjs, l.bxjs, l.sbjs, l.xmjd, l.wxbz, l.tcbl, l.zxr, l.xz_dy, l.SOFT_ZFDMC, l.sys_Code, l.sys_Name,
       CASE WHEN EXISTS (SELECT 1 FROM WXGL001 h WHERE h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh AND h.rk_bs = '5')
                 AND ROUND(COALESCE(l.bzgs, 0) * COALESCE(l.bzdj, 0), 4) <> ROUND(COALESCE(l.bzgs, 0) * COALESCE(l.bzdj, 0), 2)
                 AND ROUND(COALESCE(l.khjs, 0) + COALESCE(l.bxjs, 0) + COALESCE(l.sbjs, 0), 4)
                     = ROUND(COALESCE(l.bzgs, 0) * COALESCE(l.bzdj, 0), 4)
            THEN '4' ELSE '2' END
FROM WXGL002 l;

-- The id counter goes on from where the old table's stood, so an id once
-- given (and perhaps archived since) is never given again.
-- @sqlite
INSERT INTO sqlite_sequence (name, seq)
SELECT 'WXGL002_billed', 0 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'WXGL002_billed');
UPDATE sqlite_sequence
SET seq = MAX(COALESCE((SELECT MAX(id) FROM WXGL002_billed), 0),
              COALESCE((SELECT s.seq FROM sqlite_sequence s WHERE s.name = 'WXGL002'), 0))
WHERE name = 'WXGL002_billed';
-- @postgresql
SELECT setval(pg_get_serial_sequence('wxgl002_billed', 'id'),
              GREATEST(nextval(pg_get_serial_sequence('wxgl002', 'id')),
                       (SELECT COALESCE(MAX(id), 0) + 1 FROM WXGL002_billed)),
              false);
-- @end

DROP TABLE WXGL002;
ALTER TABLE WXGL002_billed RENAME TO WXGL002;
-- @postgresql
ALTER SEQUENCE wxgl002_billed_id_seq RENAME TO wxgl002_id_seq;
-- @end

CREATE INDEX ix_wxgl002_ywdh ON WXGL002 (ywdh, SOFT_ZFDMC);
CREATE INDEX ix_wxgl002_glxm ON WXGL002 (glxm_id);

ALTER TABLE WXGL022 ADD COLUMN je_ws TEXT DEFAULT '2';
UPDATE WXGL022
SET je_ws = '4',
    bzje = ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 4),
    kdje = ROUND(COALESCE(bzgs, 0) * COALESCE(kddj, 0), 4),
    nbje = ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4),
    tcje = ROUND(ROUND(COALESCE(nbgs, 0) * COALESCE(nbdj, 0), 4) * COALESCE(tcbl, 0), 4)
WHERE ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 4) <> ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 2)
  AND ROUND(COALESCE(khjs, 0) + COALESCE(bxjs, 0) + COALESCE(sbjs, 0), 4) = ROUND(COALESCE(bzgs, 0) * COALESCE(bzdj, 0), 4);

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

-- A line whose hours or prices change after all (its order reopened) is
-- in cents again.
-- @sqlite
CREATE TRIGGER tr_wxgl002_billed_line_changed
AFTER UPDATE OF bzgs, bzdj, kddj, nbgs, nbdj, tcbl ON WXGL002
FOR EACH ROW WHEN NEW.je_ws = '4'
    AND (NEW.bzgs IS NOT OLD.bzgs OR NEW.bzdj IS NOT OLD.bzdj OR NEW.kddj IS NOT OLD.kddj OR NEW.nbgs IS NOT OLD.nbgs OR NEW.nbdj IS NOT OLD.nbdj OR NEW.tcbl IS NOT OLD.tcbl)
BEGIN
    UPDATE WXGL002 SET je_ws = '2' WHERE id = NEW.id;
END;
-- @postgresql
CREATE FUNCTION tr_wxgl002_billed_line_changed() RETURNS trigger AS $$
BEGIN
    NEW.je_ws := '2';
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;
CREATE TRIGGER tr_wxgl002_billed_line_changed
BEFORE UPDATE OF bzgs, bzdj, kddj, nbgs, nbdj, tcbl ON WXGL002
FOR EACH ROW WHEN (NEW.je_ws = '4'
    AND (NEW.bzgs IS DISTINCT FROM OLD.bzgs OR NEW.bzdj IS DISTINCT FROM OLD.bzdj OR NEW.kddj IS DISTINCT FROM OLD.kddj OR NEW.nbgs IS DISTINCT FROM OLD.nbgs OR NEW.nbdj IS DISTINCT FROM OLD.nbdj OR NEW.tcbl IS DISTINCT FROM OLD.tcbl))
EXECUTE FUNCTION tr_wxgl002_billed_line_changed();
-- @end
