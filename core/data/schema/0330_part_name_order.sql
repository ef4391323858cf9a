-- The part-name picker reads the names in name order and keeps those whose
-- name or initials begin with the typed text; a short beginning that many
-- names share (one letter of the initials) is answered from the first names
-- of this index instead of gathering every match and sorting it. The
-- initials ride along, so the walk reads the index alone.
-- @sqlite
CREATE INDEX ix_jcda003_name_order ON JCDA003 (pjmc, id, pjmc_jm, pjmc_wbjm);
-- @end
-- @postgresql
CREATE INDEX ix_jcda003_name_order ON JCDA003 (pjmc, id) INCLUDE (pjmc_jm, pjmc_wbjm);
-- @end
