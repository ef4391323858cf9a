-- Part lines of repair orders with their order, for the repair parts
-- statistics: current orders, archived orders, and both. The line's own
-- issue state is ll_rk_bs (rk_bs is the head's state, which the statistics
-- filter on), its issued quantity sl_1.
CREATE VIEW VIEW_WXGL001_JOIN_WXGL003 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.wx_bs, h.jsrq, h.cphm, h.cphm_jm, h.khmc, h.sgdh,
       l.dd_bs, l.glkc_id, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cd, l.dw, l.sl, l.sl_1,
       l.jhdj, l.jhje, l.xsdj, l.xsje, l.ck, l.hw, l.splb, l.khjs, l.bxjs, l.sbjs, l.lly, l.cksj,
       l.rk_bs AS ll_rk_bs
FROM WXGL003 l
JOIN WXGL001 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_JOIN_WXGL023 AS
SELECT l.id, h.SOFT_ZFDMC, h.rk_bs, h.ywdh, h.wx_bs, h.jsrq, h.cphm, h.cphm_jm, h.khmc, h.sgdh,
       l.dd_bs, l.glkc_id, l.pjbm, l.pjmc, l.pjmc_jm, l.pjmc_wbjm, l.cx, l.cd, l.dw, l.sl, l.sl_1,
       l.jhdj, l.jhje, l.xsdj, l.xsje, l.ck, l.hw, l.splb, l.khjs, l.bxjs, l.sbjs, l.lly, l.cksj,
       l.rk_bs AS ll_rk_bs
FROM WXGL023 l
JOIN WXGL021 h ON h.SOFT_ZFDMC = l.SOFT_ZFDMC AND h.ywdh = l.ywdh;

CREATE VIEW VIEW_WXGL001_WXGL003_ALL_WXGL021_WXGL023 AS
SELECT * FROM VIEW_WXGL001_JOIN_WXGL003
UNION ALL
SELECT * FROM VIEW_WXGL001_JOIN_WXGL023;

