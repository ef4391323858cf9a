-- What a repair order received at its settlement, for the cash journal.
-- The quick settlement keeps it in khjs_je_dsjke; the staged settlement
-- records it only in khjs_je_yjk, which the receipts booked later raise as
-- well. So every receipt keeps, per order, the part of it the order took
-- (tarn_receipt_part, written with the receipt by the receivables payment:
-- the share "KH" customer, "BX" insurer, "SB" warranty maker, and the
-- amount added to that share's received column), and the journal counts a
-- staged order's settlement as its customer's received amount less the
-- parts of later receipts. Receipts themselves stay rows of their own
-- (WXGL010, dated by skrq), so each yuan is counted once, on the day it
-- was taken.
CREATE TABLE tarn_receipt_part (
    id {{ID}},
    receipt_id BIGINT NOT NULL,
    SOFT_ZFDMC TEXT NOT NULL,
    ywdh TEXT NOT NULL,
    share TEXT NOT NULL,
    je {{MONEY}} NOT NULL DEFAULT 0
);
CREATE INDEX ix_tarn_receipt_part_order ON tarn_receipt_part (SOFT_ZFDMC, ywdh);
CREATE INDEX ix_tarn_receipt_part_receipt ON tarn_receipt_part (receipt_id);

-- Receipts booked before the parts were kept: a customer's receipt for one
-- order (its number alone, its remark not naming the order's insurer or
-- warranty maker) gave that order what the allocation gives a single
-- document: its whole open amount (the receipt's due) when payment and
-- discount cover it, else payment plus discount, in the due amount's sign.
-- A receipt spread over several orders cannot be split afterwards.
INSERT INTO tarn_receipt_part (receipt_id, SOFT_ZFDMC, ywdh, share, je)
SELECT r.id, r.SOFT_ZFDMC, r.ywdh, 'KH',
       CASE WHEN ABS(COALESCE(r.bcjk, 0)) + COALESCE(r.yhje, 0) >= ABS(COALESCE(r.ysje, 0)) THEN COALESCE(r.ysje, 0)
            ELSE CASE WHEN COALESCE(r.ysje, 0) < 0 THEN -1 ELSE 1 END * (ABS(COALESCE(r.bcjk, 0)) + COALESCE(r.yhje, 0))
       END
FROM WXGL010 r
JOIN VIEW_WXGL001_JOIN_WXGL021 o ON o.SOFT_ZFDMC = r.SOFT_ZFDMC AND o.ywdh = r.ywdh
WHERE r.ywdh NOT LIKE '%,%'
  AND (COALESCE(o.bxgs, '') = '' OR COALESCE(r.jkbz, '') NOT LIKE '%(' || o.bxgs || ')')
  AND (COALESCE(o.sbcs, '') = '' OR COALESCE(r.jkbz, '') NOT LIKE '%(' || o.sbcs || ')');

-- The cash journal's money movements (as in 0523), the repair settlements
-- counting what was received at the settlement.
-- @sqlite
DROP VIEW IF EXISTS main.VIEW_XSGL_JHGL_ZYGL_TJ;
-- @postgresql
DROP VIEW IF EXISTS VIEW_XSGL_JHGL_ZYGL_TJ;
-- @end
CREATE VIEW VIEW_XSGL_JHGL_ZYGL_TJ AS
SELECT 'WX' AS lb, o.SOFT_ZFDMC, o.ywdh, o.jsrq AS ywrq, o.cphm AS mc, o.fkfs,
       CASE WHEN o.wx_bs = '1' THEN COALESCE(o.khjs_je_dsjke, 0)
            ELSE ROUND(COALESCE(o.khjs_je_yjk, 0)
                       - COALESCE((SELECT SUM(p.je) FROM tarn_receipt_part p
                                   WHERE p.SOFT_ZFDMC = o.SOFT_ZFDMC AND p.ywdh = o.ywdh AND p.share = 'KH'), 0), 4)
       END AS je
FROM VIEW_WXGL001_JOIN_WXGL021 o
WHERE o.rk_bs IN ('5', '6')
UNION ALL
SELECT 'WX', SOFT_ZFDMC, ywdh, skrq, cphm, jsfs, COALESCE(bcjk, 0)
FROM WXGL010
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, ywrq, khmc, fkfs,
       {{SIGNED(dsjke, ywdh)}}
FROM VIEW_XSGL001_JOIN_XSGL006
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'XS%' OR ywdh LIKE 'DB%' OR ywdh LIKE 'TH%')
UNION ALL
SELECT 'XS', SOFT_ZFDMC, ywdh, skrq, khmc, jsfs, COALESCE(bcjk, 0)
FROM XSGL005
WHERE COALESCE(jsfs, '') <> '预存款'
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, ywrq, gysmc, fkfs,
       {{SIGNED(dsfke, ywdh)}}
FROM VIEW_JHGL001_ALL_JHGL004
WHERE rk_bs IN ('2', '4')
  AND (ywdh LIKE 'RK%' OR ywdh LIKE 'RD%' OR ywdh LIKE 'RT%')
UNION ALL
SELECT 'RK', SOFT_ZFDMC, ywdh, fkrq, gysmc, jsfs, COALESCE(bcjk, 0)
FROM JHGL003
UNION ALL
SELECT bs, SOFT_ZFDMC, bs, rq, fymc, zffs, COALESCE(je, 0)
FROM ZYGL005
WHERE bs IN ('SR', 'ZC');
