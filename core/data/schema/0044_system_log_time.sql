-- The system log lists every shop's entries by time: an index on the time
-- alone, and one on the user name as the case-insensitive filter compares it.
CREATE INDEX ix_sjwh005_time ON SJWH005 (sj);
CREATE INDEX ix_sjwh005_user_upper ON SJWH005 (UPPER(yh));
