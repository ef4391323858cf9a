-- The labour catalogue is searched by name, its pinyin initials and code
-- without regard to case: indexes on the upper-case forms serve the exact
-- search.
CREATE INDEX ix_wxgl011_xmmc_upper ON WXGL011 (UPPER(xmmc));
CREATE INDEX ix_wxgl011_xmmc_jm_upper ON WXGL011 (UPPER(xmmc_jm));
CREATE INDEX ix_wxgl011_xmbh_upper ON WXGL011 (UPPER(xmbh));
