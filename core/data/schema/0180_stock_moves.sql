-- A warehouse move names the stock row it created (trkc_id), so undoing the
-- move lowers exactly that row even when the source row was moved from
-- more than once. Records from before carry NULL and are undone by the
-- target warehouse when that leaves one candidate.
ALTER TABLE KCGL003 ADD COLUMN trkc_id BIGINT;
CREATE INDEX ix_kcgl003_trkc_id ON KCGL003 (trkc_id);
