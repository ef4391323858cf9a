-- The vehicle dialog refuses a second row with the same owner name and
-- plate, whatever the shop; this index serves that check.
CREATE INDEX ix_khgl003_pair ON KHGL003 (cphm, khmc);
