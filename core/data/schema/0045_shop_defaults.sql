-- The shop's parameter row and company row, so every screen and every rule
-- reads what the parameter screen shows from the first day: a database made
-- now gets them at once, an older one that has none gets them when it is
-- opened. The values are the designed defaults of the parameter screen
-- (print preview on, table printing, non-average costing, part code and
-- part name as the receipt match rule, date-based numbering and so on);
-- the ratios stay empty and the system log stays off, as the screens show.
INSERT INTO SJWH003 (
    jqmhsz, rkppbz, rkjgbz, djbhsz, bmcxsz, mccxsz, ckcxsz, cbjmm_bs, ckbmmcmr, ckcxtjsz,
    ckslsz, ckjgsz, rkmrjdsz, ckmrjdsz, csh_kc, csh_ysk, csh_yfk, csh_jzrq, rzsz_kg, rzsz_sc,
    rksfsh, cksfsh, print_dydk, print_zzhs, print_tzhs, print_btdx, print_tz, printpreview,
    rk_dydj, ck_dydj, dysz, rk_kcsxsz, ck_jjxsz, wxadd, wxedit, wxslxmsz, wxcxfl, wxjdsz,
    wxjsdprint, wxjsdprint_ys, wx_num_bs, SOFT_ZFDMC)
SELECT
    'M', 'a.pjbm=b.pjbm and a.pjmc=b.pjmc and  a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1', 'FJJRK', '3', 'M', 'M', '0', '0', 'M', 'A',
    'N', 'N', 'K', 'K', 'N', 'N', 'N', '', '0', '0',
    '0', '0', 'LPT1', '15', '20', '中号字体', '1', 'Y',
    '0', '0', 'BG', 'KC', '0', '0', '0', '0', '0', 'CP',
    '1', '1', '1', 'MORVIX'
WHERE NOT EXISTS (SELECT 1 FROM SJWH003 WHERE SOFT_ZFDMC = 'MORVIX');

INSERT INTO SJWH002 (SOFT_ZFDMC)
SELECT 'MORVIX'
WHERE NOT EXISTS (SELECT 1 FROM SJWH002 WHERE SOFT_ZFDMC = 'MORVIX');
