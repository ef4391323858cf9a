-- The plate drop-downs of the order and card screens search "plate or plate
-- initials contains the typed text" from the first key. A text of three
-- characters or more is served by the trigram indexes (PostgreSQL) and
-- mirrors (SQLite); one or two characters have no trigram, and a search for
-- them read the whole vehicle table on every keystroke. KHGL003_PLATE_GRAM
-- holds every distinct one- and two-character piece of UPPER(cphm) and
-- UPPER(cphm_jm) of each vehicle (the first 32 positions), with the shop and
-- the plate, so that such a text is found from its index, already in plate
-- order: the drop-down reads the first rows it lists and stops. Triggers
-- keep it true; core/data/PlateGrams.cpp fills it when it is empty while
-- vehicles exist (a database made before it, a restored older backup).
CREATE TABLE KHGL003_PLATE_GRAM (
    id {{ID}},
    vehicle_id INTEGER NOT NULL,
    SOFT_ZFDMC TEXT DEFAULT '',
    gram TEXT NOT NULL,
    cphm TEXT DEFAULT ''
);
CREATE INDEX ix_khgl003_plate_gram ON KHGL003_PLATE_GRAM (SOFT_ZFDMC, gram, cphm, vehicle_id);
CREATE INDEX ix_khgl003_plate_gram_vehicle ON KHGL003_PLATE_GRAM (vehicle_id);
-- @sqlite
CREATE TRIGGER tr_khgl003_plate_gram_insert AFTER INSERT ON KHGL003
BEGIN
    INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
    SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
    FROM (SELECT NEW.cphm AS column1 UNION ALL SELECT NEW.cphm_jm) x, (VALUES (1), (2)) w,
         (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16), (17), (18), (19), (20),
                 (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31), (32)) n
    WHERE n.column1 + w.column1 - 1 <= length(x.column1);
END;
CREATE TRIGGER tr_khgl003_plate_gram_update AFTER UPDATE OF cphm, cphm_jm, SOFT_ZFDMC, id ON KHGL003
BEGIN
    DELETE FROM KHGL003_PLATE_GRAM WHERE vehicle_id = OLD.id;
    INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
    SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
    FROM (SELECT NEW.cphm AS column1 UNION ALL SELECT NEW.cphm_jm) x, (VALUES (1), (2)) w,
         (VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16), (17), (18), (19), (20),
                 (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31), (32)) n
    WHERE n.column1 + w.column1 - 1 <= length(x.column1);
END;
CREATE TRIGGER tr_khgl003_plate_gram_delete AFTER DELETE ON KHGL003
BEGIN
    DELETE FROM KHGL003_PLATE_GRAM WHERE vehicle_id = OLD.id;
END;
-- @postgresql
CREATE FUNCTION khgl003_plate_grams() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        DELETE FROM KHGL003_PLATE_GRAM WHERE vehicle_id = OLD.id;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm)
        SELECT DISTINCT NEW.id, NEW.SOFT_ZFDMC, substr(UPPER(x.column1), n.column1, w.column1), NEW.cphm
        FROM (VALUES (NEW.cphm), (NEW.cphm_jm)) x, (VALUES (1), (2)) w, (SELECT generate_series(1, 32) AS column1) n
        WHERE n.column1 + w.column1 - 1 <= length(x.column1);
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER tr_khgl003_plate_grams AFTER INSERT OR DELETE OR UPDATE OF cphm, cphm_jm, SOFT_ZFDMC, id ON KHGL003
    FOR EACH ROW EXECUTE FUNCTION khgl003_plate_grams();
