-- The labour catalogue's code, name and initials searches are served by the
-- shop-led case-insensitive indexes and, for searches across shops, by the
-- trigram indexes on PostgreSQL; the plain upper-case indexes only doubled
-- the writes.
DROP INDEX IF EXISTS ix_wxgl011_xmmc_upper;
DROP INDEX IF EXISTS ix_wxgl011_xmmc_jm_upper;
DROP INDEX IF EXISTS ix_wxgl011_xmbh_upper;
