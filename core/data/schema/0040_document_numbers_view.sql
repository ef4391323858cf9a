-- Every document number of every document table, current and archived. The
-- parameter screen lets the numbering layout change only while it is empty.
CREATE VIEW VIEW_YWDH_ALL AS
    SELECT ywdh, SOFT_ZFDMC FROM XSGL001
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM XSGL006
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM JHGL001
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM JHGL004
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM WXGL001
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM WXGL021
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM KCGL004
    UNION ALL SELECT ywdh, SOFT_ZFDMC FROM XCMR010;
