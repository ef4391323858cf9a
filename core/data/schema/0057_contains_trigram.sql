-- "Contains" searches (the lists' 模糊查询 and the search boxes set to
-- contain) over the tables that grow large: on PostgreSQL trigram indexes on
-- UPPER(col) serve "UPPER(col) LIKE UPPER('%text%')" once the text holds a
-- trigram (three characters); shorter texts read the table as before. The
-- extension ships with the server; where it is missing or may not be
-- created, the searches simply read the table. SQLite reads the table.
-- @postgresql
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm') THEN
        BEGIN
            CREATE EXTENSION IF NOT EXISTS pg_trgm;
        EXCEPTION WHEN insufficient_privilege THEN
            RETURN;
        END;
        CREATE INDEX ix_jcda003_pjmc_trgm ON JCDA003 USING gin (UPPER(pjmc) gin_trgm_ops);
        CREATE INDEX ix_jcda003_pjmc_jm_trgm ON JCDA003 USING gin (UPPER(pjmc_jm) gin_trgm_ops);
        CREATE INDEX ix_jcda003_pjmc_wbjm_trgm ON JCDA003 USING gin (UPPER(pjmc_wbjm) gin_trgm_ops);
        CREATE INDEX ix_jcda001_pjbm_trgm ON JCDA001 USING gin (UPPER(pjbm) gin_trgm_ops);
        CREATE INDEX ix_jcda001_hhm_trgm ON JCDA001 USING gin (UPPER(hhm) gin_trgm_ops);
        CREATE INDEX ix_jcda001_pjmc_trgm ON JCDA001 USING gin (UPPER(pjmc) gin_trgm_ops);
        CREATE INDEX ix_jcda001_pjmc_jm_trgm ON JCDA001 USING gin (UPPER(pjmc_jm) gin_trgm_ops);
        CREATE INDEX ix_jcda001_pjmc_wbjm_trgm ON JCDA001 USING gin (UPPER(pjmc_wbjm) gin_trgm_ops);
        CREATE INDEX ix_kcgl001_pjbm_trgm ON KCGL001 USING gin (UPPER(pjbm) gin_trgm_ops);
        CREATE INDEX ix_kcgl001_hhm_trgm ON KCGL001 USING gin (UPPER(hhm) gin_trgm_ops);
        CREATE INDEX ix_kcgl001_pjmc_trgm ON KCGL001 USING gin (UPPER(pjmc) gin_trgm_ops);
        CREATE INDEX ix_kcgl001_pjmc_jm_trgm ON KCGL001 USING gin (UPPER(pjmc_jm) gin_trgm_ops);
        CREATE INDEX ix_kcgl001_pjmc_wbjm_trgm ON KCGL001 USING gin (UPPER(pjmc_wbjm) gin_trgm_ops);
        CREATE INDEX ix_wxgl011_xmbh_trgm ON WXGL011 USING gin (UPPER(xmbh) gin_trgm_ops);
        CREATE INDEX ix_wxgl011_xmmc_trgm ON WXGL011 USING gin (UPPER(xmmc) gin_trgm_ops);
        CREATE INDEX ix_wxgl011_xmmc_jm_trgm ON WXGL011 USING gin (UPPER(xmmc_jm) gin_trgm_ops);
        CREATE INDEX ix_khgl003_cphm_trgm ON KHGL003 USING gin (UPPER(cphm) gin_trgm_ops);
        CREATE INDEX ix_khgl003_cphm_jm_trgm ON KHGL003 USING gin (UPPER(cphm_jm) gin_trgm_ops);
        CREATE INDEX ix_khgl003_khmc_trgm ON KHGL003 USING gin (UPPER(khmc) gin_trgm_ops);
        CREATE INDEX ix_khgl003_khmc_jm_trgm ON KHGL003 USING gin (UPPER(khmc_jm) gin_trgm_ops);
        CREATE INDEX ix_sjwh005_yh_trgm ON SJWH005 USING gin (UPPER(yh) gin_trgm_ops);
    END IF;
END
$$;
-- @end
