-- Charges of member cards: one row for every settled beauty consumption
-- paid with a card, holding what the settlement actually took from the
-- card (je, the amount shown when it was charged, which the operator may
-- have typed) and the uses it spent (cs). With the issue amount and the
-- top-up log, a card's balance always reconciles:
--   XCMR007.je = ss + sum(XCMR009.je) - sum(XCMR011.je).
CREATE TABLE XCMR011 (
    id {{ID}},
    kh TEXT DEFAULT '',
    ywdh TEXT DEFAULT '',
    je {{MONEY}} DEFAULT 0,
    cs {{MONEY}} DEFAULT 0,
    rq TEXT DEFAULT '',
    SOFT_ZFDMC TEXT DEFAULT '',
    sys_Code TEXT DEFAULT '',
    sys_Name TEXT DEFAULT ''
);
CREATE INDEX ix_xcmr011_kh ON XCMR011 (kh, id);
CREATE INDEX ix_xcmr011_ywdh ON XCMR011 (ywdh, SOFT_ZFDMC);

-- Lookups of a card's items and the consumption of one card item.
CREATE INDEX ix_xcmr010_glid ON XCMR010 (glid);
CREATE INDEX ix_xcmr005_cxfl ON XCMR005 (cxfl);
