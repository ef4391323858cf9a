-- Program sessions: the holder of a document lock is one running program,
-- not a workstation address. Each program writes its row when it takes a
-- lock and every half minute while it runs; a session that has shown no
-- sign of life for two minutes (or, on PostgreSQL, whose server session is
-- gone) has ended, and its locks are free (core/data/DocumentLock.h).
CREATE TABLE tarn_session (
    id TEXT PRIMARY KEY NOT NULL,
    myip TEXT NOT NULL DEFAULT '',
    backend_pid BIGINT,
    last_seen TEXT NOT NULL DEFAULT ''
);
ALTER TABLE TempTable ADD COLUMN session_id TEXT NOT NULL DEFAULT '';
