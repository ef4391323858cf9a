-- Signed amounts of sales documents. A sales return ("TH") is money the
-- other way: its amount due and its amount still owed count negative
-- (money owed to the customer), every other kind positive. The customer
-- debt of the sales screens, the receivable settlements, the cash journal
-- and the statistics read these columns, so the sign is decided here once,
-- as the cash journal's view does for the money taken at settlement.
--   fh       +1 or -1 by the number's prefix
--   ysje_fh  fh * ysje (amount due)
--   sqje_fh  fh * sqje (amount still owed)
DROP VIEW VIEW_XSGL001_ALL_XSGL006;
DROP VIEW VIEW_XSGL001_TJ;
DROP VIEW VIEW_XSGL006_TJ;

CREATE VIEW VIEW_XSGL001_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -1 ELSE 1 END AS fh,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -COALESCE(h.ysje, 0) ELSE COALESCE(h.ysje, 0) END AS ysje_fh,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -COALESCE(h.sqje, 0) ELSE COALESCE(h.sqje, 0) END AS sqje_fh
FROM XSGL001 h;

CREATE VIEW VIEW_XSGL006_TJ AS
SELECT h.*, ROUND(COALESCE(h.zjje, 0) - COALESCE(h.yhje, 0) - COALESCE(h.jhje, 0), 4) AS pjlr,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -1 ELSE 1 END AS fh,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -COALESCE(h.ysje, 0) ELSE COALESCE(h.ysje, 0) END AS ysje_fh,
       CASE WHEN h.ywdh LIKE 'TH%' THEN -COALESCE(h.sqje, 0) ELSE COALESCE(h.sqje, 0) END AS sqje_fh
FROM XSGL006 h;

CREATE VIEW VIEW_XSGL001_ALL_XSGL006 AS
SELECT * FROM VIEW_XSGL001_TJ
UNION ALL
SELECT * FROM VIEW_XSGL006_TJ;

-- The customer debt of the sales screens: done documents of one customer.
CREATE INDEX ix_xsgl001_shop_khmc_state ON XSGL001 (SOFT_ZFDMC, khmc, rk_bs);
