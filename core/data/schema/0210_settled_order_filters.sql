-- The text filters of the settled-order query (and the repair history of a
-- plate) over the order heads, current and archived: case-insensitive exact
-- matches of plate, customer name, their initials, customer code and manual
-- number through indexes each engine can serve (see 0055), and on
-- PostgreSQL the "contains" matches of plate and name through trigram
-- indexes (see 0057).
-- @sqlite
CREATE INDEX ix_wxgl001_cphm_icase ON WXGL001 (SOFT_ZFDMC, cphm COLLATE NOCASE);
CREATE INDEX ix_wxgl001_cphm_jm_icase ON WXGL001 (SOFT_ZFDMC, cphm_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl001_khmc_icase ON WXGL001 (SOFT_ZFDMC, khmc COLLATE NOCASE);
CREATE INDEX ix_wxgl001_khmc_jm_icase ON WXGL001 (SOFT_ZFDMC, khmc_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl001_khbh_icase ON WXGL001 (SOFT_ZFDMC, khbh COLLATE NOCASE);
CREATE INDEX ix_wxgl001_sgdh_icase ON WXGL001 (SOFT_ZFDMC, sgdh COLLATE NOCASE);
CREATE INDEX ix_wxgl021_cphm_icase ON WXGL021 (SOFT_ZFDMC, cphm COLLATE NOCASE);
CREATE INDEX ix_wxgl021_cphm_jm_icase ON WXGL021 (SOFT_ZFDMC, cphm_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl021_khmc_icase ON WXGL021 (SOFT_ZFDMC, khmc COLLATE NOCASE);
CREATE INDEX ix_wxgl021_khmc_jm_icase ON WXGL021 (SOFT_ZFDMC, khmc_jm COLLATE NOCASE);
CREATE INDEX ix_wxgl021_khbh_icase ON WXGL021 (SOFT_ZFDMC, khbh COLLATE NOCASE);
CREATE INDEX ix_wxgl021_sgdh_icase ON WXGL021 (SOFT_ZFDMC, sgdh COLLATE NOCASE);
-- @end
-- @postgresql
CREATE INDEX ix_wxgl001_cphm_icase ON WXGL001 (SOFT_ZFDMC, UPPER(cphm) text_pattern_ops);
CREATE INDEX ix_wxgl001_cphm_jm_icase ON WXGL001 (SOFT_ZFDMC, UPPER(cphm_jm) text_pattern_ops);
CREATE INDEX ix_wxgl001_khmc_icase ON WXGL001 (SOFT_ZFDMC, UPPER(khmc) text_pattern_ops);
CREATE INDEX ix_wxgl001_khmc_jm_icase ON WXGL001 (SOFT_ZFDMC, UPPER(khmc_jm) text_pattern_ops);
CREATE INDEX ix_wxgl001_khbh_icase ON WXGL001 (SOFT_ZFDMC, UPPER(khbh) text_pattern_ops);
CREATE INDEX ix_wxgl001_sgdh_icase ON WXGL001 (SOFT_ZFDMC, UPPER(sgdh) text_pattern_ops);
CREATE INDEX ix_wxgl021_cphm_icase ON WXGL021 (SOFT_ZFDMC, UPPER(cphm) text_pattern_ops);
CREATE INDEX ix_wxgl021_cphm_jm_icase ON WXGL021 (SOFT_ZFDMC, UPPER(cphm_jm) text_pattern_ops);
CREATE INDEX ix_wxgl021_khmc_icase ON WXGL021 (SOFT_ZFDMC, UPPER(khmc) text_pattern_ops);
CREATE INDEX ix_wxgl021_khmc_jm_icase ON WXGL021 (SOFT_ZFDMC, UPPER(khmc_jm) text_pattern_ops);
CREATE INDEX ix_wxgl021_khbh_icase ON WXGL021 (SOFT_ZFDMC, UPPER(khbh) text_pattern_ops);
CREATE INDEX ix_wxgl021_sgdh_icase ON WXGL021 (SOFT_ZFDMC, UPPER(sgdh) text_pattern_ops);
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') THEN
        CREATE INDEX ix_wxgl001_cphm_trgm ON WXGL001 USING gin (UPPER(cphm) gin_trgm_ops);
        CREATE INDEX ix_wxgl001_cphm_jm_trgm ON WXGL001 USING gin (UPPER(cphm_jm) gin_trgm_ops);
        CREATE INDEX ix_wxgl001_khmc_trgm ON WXGL001 USING gin (UPPER(khmc) gin_trgm_ops);
        CREATE INDEX ix_wxgl001_khmc_jm_trgm ON WXGL001 USING gin (UPPER(khmc_jm) gin_trgm_ops);
        CREATE INDEX ix_wxgl021_cphm_trgm ON WXGL021 USING gin (UPPER(cphm) gin_trgm_ops);
        CREATE INDEX ix_wxgl021_cphm_jm_trgm ON WXGL021 USING gin (UPPER(cphm_jm) gin_trgm_ops);
        CREATE INDEX ix_wxgl021_khmc_trgm ON WXGL021 USING gin (UPPER(khmc) gin_trgm_ops);
        CREATE INDEX ix_wxgl021_khmc_jm_trgm ON WXGL021 USING gin (UPPER(khmc_jm) gin_trgm_ops);
    END IF;
END
$$;
-- @end
