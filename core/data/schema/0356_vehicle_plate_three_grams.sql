-- The plate drop-downs find a typed text of one to three characters from
-- KHGL003_PLATE_GRAM in plate order. Three characters were served by the
-- trigram index (PostgreSQL), which finds every vehicle holding the text
-- and then sorts them all: a text common in the plate initials ("JA1")
-- took about 30 ms at 100,000 vehicles on a loaded machine. The pieces now
-- include the three-character ones, so such a text reads the first 50
-- entries of the index like one or two characters do. A table that holds
-- pieces gets the three-character ones of every vehicle here; an empty one
-- is filled whole at start-up (core/data/PlateGrams.cpp).
-- @sqlite
DROP TRIGGER tr_khgl003_plate_gram_insert;
DROP TRIGGER tr_khgl003_plate_gram_update;
CREATE TRIGGER tr_khgl003_plate_gram_insert AFTER INSERT ON KHGL003
BEGIN
    INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
    SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
    FROM (SELECT NEW.cphm AS column1 UNION ALL SELECT NEW.cphm_jm) x, (VALUES (1), (2), (3)) w,
         (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16), (17), (18), (19), (20),
                 (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31), (32)) n
    WHERE n.column1 + w.column1 - 1 <= length(x.column1);
END;
CREATE TRIGGER tr_khgl003_plate_gram_update AFTER UPDATE OF cphm, cphm_jm, SOFT_ZFDMC, id ON KHGL003
BEGIN
    DELETE FROM KHGL003_PLATE_GRAM WHERE vehicle_id = OLD.id;
    INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
    SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
    FROM (SELECT NEW.cphm AS column1 UNION ALL SELECT NEW.cphm_jm) x, (VALUES (1), (2), (3)) w,
         (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16), (17), (18), (19), (20),
                 (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31), (32)) n
    WHERE n.column1 + w.column1 - 1 <= length(x.column1);
END;
INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
SELECT DISTINCT v.id, v.SOFT_ZFDMC, substr(UPPER(x.s), n.column1, 3), v.cphm
FROM (SELECT id, cphm AS s FROM KHGL003 UNION ALL SELECT id, cphm_jm FROM KHGL003) x
JOIN KHGL003 v ON v.id = x.id,
     (WITH RECURSIVE c(column1) AS (SELECT 1 UNION ALL SELECT column1 + 1 FROM c WHERE column1 < 32) SELECT column1 FROM c) n
WHERE n.column1 + 2 <= length(x.s) AND EXISTS (SELECT 1 FROM KHGL003_PLATE_GRAM);
-- @postgresql
CREATE OR REPLACE FUNCTION khgl003_plate_grams() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        DELETE FROM KHGL003_PLATE_GRAM WHERE vehicle_id = OLD.id;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
        SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
        FROM (VALUES (NEW.cphm), (NEW.cphm_jm)) x, (VALUES (1), (2), (3)) w, (SELECT generate_series(1, 32) AS column1) n
        WHERE n.column1 + w.column1 - 1 <= length(x.column1);
    END IF;
    RETURN NULL;
END
$$;
INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
SELECT DISTINCT v.id, v.SOFT_ZFDMC, substr(UPPER(x.s), n.column1, 3), v.cphm
FROM (SELECT id, cphm AS s FROM KHGL003 UNION ALL SELECT id, cphm_jm FROM KHGL003) x
JOIN KHGL003 v ON v.id = x.id, (SELECT generate_series(1, 32) AS column1) n
WHERE n.column1 + 2 <= length(x.s) AND EXISTS (SELECT 1 FROM KHGL003_PLATE_GRAM);
-- @end
