-- Every series' mark from the numbers already in use. The marks began
-- empty, so a number whose document was voided before they were kept (its
-- head gone, a receipt, register or movement row still under it) would be
-- reserved again. The highest serial of each series (a shop, a prefix and
-- its date part) is taken once from every table that keeps document numbers:
-- the heads and their archives, the lines, the urgent-part register, the
-- receipts and payments (whose number may list several documents, split at
-- the commas), the stock movements and the member-card books, and the
-- numbers a document keeps of another (quotation, purchase order). A mark
-- already higher stays.
WITH RECURSIVE used (shop, rest) AS (
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL001 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_bj || ',' FROM XSGL001 WHERE COALESCE(ywdh_bj, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL002 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_bj || ',' FROM XSGL002 WHERE COALESCE(ywdh_bj, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL003 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL005 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL006 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_bj || ',' FROM XSGL006 WHERE COALESCE(ywdh_bj, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XSGL007 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_bj || ',' FROM XSGL007 WHERE COALESCE(ywdh_bj, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM JHGL001 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_dh || ',' FROM JHGL001 WHERE COALESCE(ywdh_dh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM JHGL002 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_dh || ',' FROM JHGL002 WHERE COALESCE(ywdh_dh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM JHGL003 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM JHGL004 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_dh || ',' FROM JHGL004 WHERE COALESCE(ywdh_dh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM JHGL005 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh_dh || ',' FROM JHGL005 WHERE COALESCE(ywdh_dh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL001 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL002 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL003 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL004 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL005 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL010 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL021 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL022 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL023 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL024 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM WXGL025 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM KCGL002 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM KCGL003 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM KCGL004 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM KCGL005 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XCMR010 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XCMR011 WHERE COALESCE(ywdh, '') <> ''
    UNION
    SELECT SOFT_ZFDMC, ywdh || ',' FROM XCMR012 WHERE COALESCE(ywdh, '') <> ''
),
split (shop, number, rest) AS (
    SELECT shop, TRIM(SUBSTR(rest, 1, {{INSTR}}(rest, ',') - 1)), SUBSTR(rest, {{INSTR}}(rest, ',') + 1) FROM used
    UNION ALL
    SELECT shop, TRIM(SUBSTR(rest, 1, {{INSTR}}(rest, ',') - 1)), SUBSTR(rest, {{INSTR}}(rest, ',') + 1) FROM split WHERE rest <> ''
),
parted (shop, number, series) AS (
    SELECT shop, number,
           CASE WHEN {{INSTR}}(SUBSTR(number, 4), '-') > 0 THEN SUBSTR(number, 1, 3 + {{INSTR}}(SUBSTR(number, 4), '-'))
                ELSE SUBSTR(number, 1, 3) END
    FROM split
    WHERE number <> '' AND shop IS NOT NULL
)
INSERT INTO tarn_number_mark (SOFT_ZFDMC, series, serial)
SELECT shop, series, MAX(CAST(SUBSTR(number, LENGTH(series) + 1) AS BIGINT))
FROM parted
WHERE SUBSTR(series, 1, 2) IN ('XS', 'BJ', 'DB', 'TH', 'RK', 'RD', 'DH', 'RT', 'WX', 'PD', 'MR')
  AND SUBSTR(series, 3, 1) = '-'
  AND LENGTH(series) IN (3, 8, 10, 12)
  AND TRIM(SUBSTR(series, 4), '0123456789-') = ''
  AND LENGTH(number) > LENGTH(series)
  AND LENGTH(number) - LENGTH(series) <= 18
  AND TRIM(SUBSTR(number, LENGTH(series) + 1), '0123456789') = ''
GROUP BY shop, series
HAVING MAX(CAST(SUBSTR(number, LENGTH(series) + 1) AS BIGINT)) > 0
ON CONFLICT (SOFT_ZFDMC, series) DO UPDATE SET serial = excluded.serial
WHERE tarn_number_mark.serial < excluded.serial;
