-- The repair archive twins keep the id of the row they archive, and like the
-- other twins the id is never NULL. PostgreSQL's primary key already refuses
-- NULL; SQLite lets a NULL into a primary key that is not INTEGER, so a
-- trigger refuses it there (a NULL id would back up, then fail to restore on
-- PostgreSQL).
-- @sqlite
CREATE TRIGGER tr_wxgl021_id_insert BEFORE INSERT ON WXGL021 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL021.id');
END;
CREATE TRIGGER tr_wxgl021_id_update BEFORE UPDATE OF id ON WXGL021 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL021.id');
END;
CREATE TRIGGER tr_wxgl022_id_insert BEFORE INSERT ON WXGL022 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL022.id');
END;
CREATE TRIGGER tr_wxgl022_id_update BEFORE UPDATE OF id ON WXGL022 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL022.id');
END;
CREATE TRIGGER tr_wxgl023_id_insert BEFORE INSERT ON WXGL023 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL023.id');
END;
CREATE TRIGGER tr_wxgl023_id_update BEFORE UPDATE OF id ON WXGL023 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL023.id');
END;
CREATE TRIGGER tr_wxgl024_id_insert BEFORE INSERT ON WXGL024 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL024.id');
END;
CREATE TRIGGER tr_wxgl024_id_update BEFORE UPDATE OF id ON WXGL024 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL024.id');
END;
CREATE TRIGGER tr_wxgl025_id_insert BEFORE INSERT ON WXGL025 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL025.id');
END;
CREATE TRIGGER tr_wxgl025_id_update BEFORE UPDATE OF id ON WXGL025 WHEN NEW.id IS NULL
BEGIN
    SELECT RAISE(ABORT, 'NOT NULL constraint failed: WXGL025.id');
END;
-- @end
