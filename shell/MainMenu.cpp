/*
 * Holds the menu as a constant table and answers questions about it. Each row starts from a small
 * builder function and is refined by chained calls, each of which returns a changed copy, so the
 * table is put together from plain values. entries() copies the table once into a list that lives
 * until the program ends; find() and childrenOf() return pointers into that list, and the
 * permission functions walk it in the same order. Row order is therefore display order, and moving
 * a row changes the menu and the order of the codes together.
 */
#include "shell/MainMenu.h"
#include "core/common/Permissions.h"

#include <QHash>

namespace {

// A menu-bar entry is recognised by its empty parent together with the action None. It carries no
// permission code, so it is never gated itself; only the rows below it are.
constexpr MenuEntry bar(const char *name, const char *caption)
{
    // The eleven values stand in the field order of MenuEntry, so a field added there needs a
    // value at the same place in all four builder functions. Unused texts are "" and not null,
    // because isGated() and isSubmenu() read the first character through the pointer.
    return {name, "", caption, "", "", "", MenuAction::None, "", "", 0, ""};
}
// The action must stay None, since that and a parent are what isSubmenu() tests. Chaining opens()
// onto such a row would turn it into an ordinary item, so the submenus of the table take only
// hidden() and separated().
constexpr MenuEntry submenu(const char *name, const char *parent, const char *caption, const char *code)
{
    return {name, parent, caption, "", code, "", MenuAction::None, "", "", 0, ""};
}
// Gives the same row as submenu() until an action is chained; a row left without one would count
// as a submenu. opens() sets OpenScreen only while the action is None, and does() overwrites
// whatever is there, so their order does not matter: W1_8_1 has a screen from opens() and ends
// with OpenScreenAfterPassword either way.
constexpr MenuEntry item(const char *name, const char *parent, const char *caption, const char *code)
{
    return {name, parent, caption, "", code, "", MenuAction::None, "", "", 0, ""};
}
// The hidden items behind the last menu that only carry keyboard shortcuts.
constexpr MenuEntry shortcutItem(const char *name, const char *caption, const char *keys)
{
    return {name, "", caption, keys, "", "", MenuAction::None, "", "", MenuEntry::Hidden | MenuEntry::ShortcutOnly, ""};
}

// The menu in display order.
const MenuEntry kMenu[] = {
    bar("W1", "数据维护(&W)"),
    item("W1_1", "W1", "1.系统帐套", "qx1").opens("TForm_sjwh_xtzt").does(MenuAction::OpenScreenInBuiltinSet),
    item("W1_2", "W1", "2.系统参数", "qx2").opens("TForm_sjwh_xtcs"),
    item("W1_3", "W1", "3.系统用户", "qx3").opens("TForm_sjwh_xtyh"),
    item("W1_4", "W1", "4.修改密码", "qx8").opens("TForm_sjwh_xgmm"),
    item("W1_5", "W1", "5.系统日志", "qx9").opens("TForm_sjwh_xtrz"),
    item("W1_6", "W1", "6.数据库备份", "qx13").opens("TForm_sjwh_backdata").separated(),
    item("W1_7", "W1", "7.数据库备份列表", "qx14").opens("TForm_sjwh_backdata_list"),
    submenu("W1_8", "W1", "8.业务数据设置", "qx15").separated(),
    item("W1_8_1", "W1_8", "① 转移历史记录", "qx16").opens("TForm_sjwh_zylsjl").does(MenuAction::OpenScreenAfterPassword),
    item("W1_8_2", "W1_8", "② 清除业务数据", "qx17").opens("TForm_sjwh_qcywsj").does(MenuAction::OpenScreenAfterPassword),
    item("W1_8_3", "W1_8", "③ 库存月未结存", "qx18").opens("TForm_sjwh_kcymjc").does(MenuAction::OpenScreenAfterPassword),
    item("W1_9", "W1", "9.设置主窗体图片及背景", "qx19").opens("TForm_sjwh_zctbjtp"),
    item("W1_10", "W1", "10.更换用户", "").opens("TForm_user_change").separated(),
    item("W1_11", "W1", "11.锁定系统", "").opens("TForm_sjwh_sdxt"),
    bar("D2", "基础档案(&D)"),
    item("D2_1", "D2", "1.配件属性定义", "qx20").opens("TForm_jcda_pjzldy"),
    item("D2_2", "D2", "2.配件名称定义", "qx26").opens("TForm_jcda_pjmcdy"),
    item("D2_3", "D2", "3.基本信息设置", "qx29").opens("TForm_jcda_jbxxsz"),
    item("D2_4", "D2", "4.员工资料定义", "qx30").opens("TForm_jcda_ygzldy").hidden(),
    item("D2_5", "D2", "4.期初库存登记", "qx36").opens("TForm_jcda_qckcdj").separated(),
    item("D2_6", "D2", "5.期初应收款登记", "qx43").opens("TForm_jcda_qcyskdj"),
    item("D2_7", "D2", "6.期初应付款登记", "qx50").opens("TForm_jcda_qcyfkdj"),
    item("D2_8", "D2", "7.期初数据初始化", "qx57").opens("TForm_jcda_qcsjcsh"),
    bar("J3", "进货管理(&J)"),
    item("J3_1", "J3", "1.入库单", "qx58").opens("TForm_jhgl_rkd").centred(),
    submenu("J3_2", "J3", "2.入库查询", "qx66"),
    item("J3_2_1", "J3_2", "① 己入库历史查询", "qx67").opens("TForm_jhgl_rklscx").withKind("RK", "己入库历史查询"),
    item("J3_2_2", "J3_2", "② 待审核入库单据", "qx68").opens("TForm_jhgl_rklscx_dsh").withKind("RK", "未审核入库单据"),
    item("J3_2_3", "J3_2", "③ 暂存未入库单据", "qx69").opens("TForm_jhgl_rklscx_zc").withKind("RK", "暂存未入库单据"),
    item("J3_3", "J3", "3.订货询价单", "qx70").opens("TForm_jhgl_dhd").centred().separated(),
    submenu("J3_4", "J3", "4.订货询价查询", "qx78"),
    item("J3_4_1", "J3_4", "① 己订货历史查询", "qx79").opens("TForm_jhgl_dhlscx"),
    item("J3_4_2", "J3_4", "② 待审核订货单据", "qx80").opens("TForm_jhgl_rklscx_dsh").withKind("DH", "待审核订货单据"),
    item("J3_4_3", "J3_4", "③ 暂存未订货单据", "qx81").opens("TForm_jhgl_rklscx_zc").withKind("DH", "暂存未订货单据"),
    item("J3_5", "J3", "5.调拨单", "qx82").opens("TForm_jhgl_dbd").centred().separated(),
    submenu("J3_6", "J3", "6.调拨查询", "qx90"),
    item("J3_6_1", "J3_6", "① 己调拨历史查询", "qx91").opens("TForm_jhgl_rklscx").withKind("RD", "己入库调拨历史查询"),
    item("J3_6_2", "J3_6", "② 待审核调拨单据", "qx92").opens("TForm_jhgl_rklscx_dsh").withKind("RD", "未审核入库调拨单据"),
    item("J3_6_3", "J3_6", "③ 暂存未调拨单据", "qx93").opens("TForm_jhgl_rklscx_zc").withKind("RD", "暂存未入库调拨单据"),
    item("J3_7", "J3", "7.入库退货单", "qx94").opens("TForm_jhgl_thd").centred().separated(),
    submenu("J3_8", "J3", "8.入库退货查询", "qx101"),
    item("J3_8_1", "J3_8", "① 己退货历史查询", "qx102").opens("TForm_jhgl_rklscx").withKind("RT", "己退货历史查询"),
    item("J3_8_2", "J3_8", "② 待审核退货单据", "qx103").opens("TForm_jhgl_rklscx_dsh").withKind("RT", "未审核退货单据"),
    item("J3_8_3", "J3_8", "③ 暂存未退货单据", "qx104").opens("TForm_jhgl_rklscx_zc").withKind("RT", "暂存未退货单据"),
    bar("X4", "销售管理(&X)"),
    item("X4_1", "X4", "1.销售单", "qx105").opens("TForm_xsgl_xsd").centred(),
    submenu("X4_2", "X4", "2.销售查询", "qx113"),
    item("X4_2_1", "X4_2", "① 己销售历史查询", "qx114").opens("TForm_xsgl_xslscx").withKind("XS", "己销售历史查询"),
    item("X4_2_2", "X4_2", "② 待审核出库单据", "qx115").opens("TForm_xsgl_xslscx_dsh").withKind("XS", "待审核出库单据"),
    item("X4_2_3", "X4_2", "③ 暂存未出库单据", "qx116").opens("TForm_xsgl_xslscx_zc").withKind("XS", "暂存未出库单据"),
    item("X4_3", "X4", "3.报价单", "qx117").opens("TForm_xsgl_bjd").centred().separated(),
    submenu("X4_4", "X4", "4.报价查询", "qx125"),
    item("X4_4_1", "X4_4", "① 己报价历史查询", "qx126").opens("TForm_xsgl_bjlscx"),
    item("X4_4_2", "X4_4", "② 待审核报价单据", "qx127").opens("TForm_xsgl_xslscx_dsh").withKind("BJ", "待审核报价单据"),
    item("X4_4_3", "X4_4", "③ 暂存未报价单据", "qx128").opens("TForm_xsgl_xslscx_zc").withKind("BJ", "暂存未报价单据"),
    item("X4_5", "X4", "5.调拨单", "qx129").opens("TForm_xsgl_dbd").centred().separated(),
    submenu("X4_6", "X4", "6.调拨查询", "qx137"),
    item("X4_6_1", "X4_6", "① 己调拨历史查询", "qx138").opens("TForm_xsgl_xslscx").withKind("DB", "己调拨历史查询"),
    item("X4_6_2", "X4_6", "② 待审核调拨单据", "qx139").opens("TForm_xsgl_xslscx_dsh").withKind("DB", "待审核调拨单据"),
    item("X4_6_3", "X4_6", "③ 暂存未调拨单据", "qx140").opens("TForm_xsgl_xslscx_zc").withKind("DB", "暂存未调拨单据"),
    item("X4_7", "X4", "7.销售退货单", "qx141").opens("TForm_xsgl_thd").centred().separated(),
    submenu("X4_8", "X4", "8.销售退货查询", "qx148"),
    item("X4_8_1", "X4_8", "① 己退货历史查询", "qx149").opens("TForm_xsgl_xslscx").withKind("TH", "己退货历史查询"),
    item("X4_8_2", "X4_8", "② 待审核退货单据", "qx150").opens("TForm_xsgl_xslscx_dsh").withKind("TH", "待审核退货单据"),
    item("X4_8_3", "X4_8", "③ 暂存未退货单据", "qx151").opens("TForm_xsgl_xslscx_zc").withKind("TH", "暂存未退货单据"),
    item("X4_9", "X4", "9.销售追款查询", "qx152").opens("TForm_xsgl_xszkcx").allRows().separated(),
    item("X4_10", "X4", "10.配件借入查询", "qx155").opens("TForm_xsgl_pjjrcx").hidden(),
    item("X4_11", "X4", "11.配件借出查询", "qx159").opens("TForm_xsgl_pjjccx").hidden(),
    item("X4_12", "X4", "10.急件处理", "qx163").opens("TForm_xsgl_jjcl"),
    bar("K5", "库存管理(&K)"),
    item("K5_1", "K5", "1.库存查询", "qx168").opens("TForm_kcgl_kccx"),
    item("K5_2", "K5", "2.库存修改", "qx172").opens("TForm_kcgl_kcxg"),
    item("K5_3", "K5", "3.库存结存查询", "qx185").opens("TForm_kcgl_kcjccx"),
    item("K5_4", "K5", "4.库存盘点", "qx188").opens("TForm_kcgl_pdd").separated(),
    item("K5_5", "K5", "5.库存盘点查询", "qx194").opens("TForm_kcgl_pdlscx"),
    item("K5_6", "K5", "6.配件调仓查询", "qx195").opens("TForm_kcgl_pjtccx").separated(),
    item("K5_7", "K5", "7.配件报损查询", "qx200").opens("TForm_kcgl_pjbscx"),
    item("K5_8", "K5", "8.库存缺货查询", "qx205").opens("TForm_kcgl_pjqh").separated(),
    item("K5_9", "K5", "9.库存积压查询", "qx206").opens("TForm_kcgl_pjjy"),
    bar("R9", "维修管理(&R)"),
    item("R8_1", "R9", "1.接车登记", "qx800").opens("TForm_wxgl_jcd").centred(),
    item("R8_2", "R9", "2.维修派工", "qx804").opens("TForm_wxgl_pgd").centred(),
    item("R8_3", "R9", "3.维修领料", "qx808").opens("TForm_wxgl_lld").centred(),
    item("R8_4", "R9", "4.完工", "qx814").opens("TForm_wxgl_jsd").centred(),
    item("R8_5", "R9", "5.收款", "qx821").opens("TForm_wxgl_yskjs").separated(),
    item("R8_6", "R9", "6.快修开单", "qx826").opens("TForm_wxgl_kxkd").centred(),
    submenu("R8_7", "R9", "7.维修历史", "qx830").separated(),
    item("R8_7_1", "R8_7", "① 进厂车辆查询", "qx831").opens("TForm_wxgl_ls_jccl"),
    item("R8_7_2", "R8_7", "② 在修车辆查询", "qx832").opens("TForm_wxgl_ls_zxcl"),
    item("R8_7_3", "R8_7", "③ 出厂结算查询", "qx833").opens("TForm_wxgl_ls_ccjs").centred(),
    item("R8_8", "R9", "8.维修追款查询", "qx834").opens("TForm_wxgl_wxzkcx"),
    item("R8_9", "R9", "9.维修回访查询", "qx838").opens("TForm_wxgl_wxhfcx"),
    item("R8_13", "R9", "10.流失客户查询", "").opens("TForm_wxgl_lskhcx").separated(),
    item("R8_10", "R9", "11.维修项目定义", "qx842").opens("TForm_wxgl_wxxmdy_jdb"),
    item("R8_11", "R9", "12.维修数据定义", "qx843").opens("TForm_wxgl_wxsjdy"),
    item("R8_12", "R9", "13.员工资料定义", "qx894").opens("TForm_wxgl_ygzldy"),
    item("R8_14", "R9", "14.预约接车登记", "qx999").opens("TForm_wxgl_yydj"),
    bar("M10", "洗车美容[&M]"),
    item("M10_1", "M10", "1.发卡(洗车卡)", "").opens("TForm_xcmr_fk_xc").hidden(),
    item("M10_2", "M10", "2.查询冲值(洗车卡)", "").opens("TForm_xcmr_xckcx").hidden(),
    item("M10_3", "M10", "3.洗车", "").opens("TForm_xcmr_xc").hidden(),
    item("M10_4", "M10", "4.洗车历史查询", "").opens("TForm_xcmr_xclscx").hidden(),
    item("M10_5", "M10", "1.发卡", "qx980").opens("TForm_xcmr_fk").separated(),
    item("M10_6", "M10", "2.充值", "qx981").opens("TForm_xcmr_cz_ks"),
    item("M10_12", "M10", "3.充值历史", "qx1008").opens("TForm_xcmr_cz_czls"),
    submenu("M10_7", "M10", "4.洗车美容", "qx989").separated(),
    item("M10_7_1", "M10_7", "1.正常消费", "qx990").opens("TForm_xcmr_mr_1"),
    item("M10_7_2", "M10_7", "2.次卡消费", "qx991").opens("TForm_xcmr_mr_2"),
    submenu("M10_8", "M10", "5.洗车美容历史", "qx992"),
    item("M10_8_1", "M10_8", "1.按卡号查询", "qx993").opens("TForm_xcmr_xcmrls"),
    item("M10_8_2", "M10_8", "2.按明细查询", "qx974").opens("TForm_xcmr_xcmrls_mx"),
    item("M10_9", "M10", "6.美容项目定义", "qx978").opens("TForm_xcmr_mrxmdy").separated(),
    item("M10_10", "M10", "7.卡类型定义", "qx979").opens("TForm_xcmr_klxdy"),
    item("M10_11", "M10", "8.积分定义", "qx969").opens("TForm_xcmr_jfdy"),
    item("M10_101", "M10", "9.赠送项目定义", "").opens("TForm_xcmr_zsxmdy").hidden(),
    bar("B9", "保险管理(&B)"),
    item("B9_1", "B9", "1.车辆保险登记", "qx849").opens("TF_bxmain"),
    item("B9_2", "B9", "2.保险险种定义", "qx853").opens("TForm_bxgl_bxxzdy").hidden(),
    bar("G10", "工具管理(G)"),
    item("G10_1", "G10", "1.工具登记", "qx857").opens("TForm_gjgl_gjdj"),
    item("G10_2", "G10", "2.工具借用", "qx863").opens("TForm_gjgl_gjjy"),
    bar("Z6", "帐务管理(&Z)"),
    item("Z6_11", "Z6", "1.维修客户结算", "qx869").opens("TForm_wxgl_yskjs"),
    item("Z6_12", "Z6", "2.维修保险三包结算", "qx874").opens("TForm_wxgl_yskjs_bxsb"),
    item("Z6_3", "Z6", "3.销售应收款结算", "qx211").opens("TForm_zwgl_yskjs").separated(),
    item("Z6_4", "Z6", "4.入库应付款结算", "qx216").opens("TForm_zwgl_yfkjs"),
    item("Z6_1", "Z6", "5.销售财务审核", "qx207").opens("TForm_zwgl_xscwsh").allRows().separated(),
    item("Z6_2", "Z6", "6.入库财务审核", "qx209").opens("TForm_zwgl_rkcwsh").allRows(),
    item("Z6_13", "Z6", "7.维修应收款历史查询", "qx879").opens("TForm_wxgl_ysklscx").separated(),
    item("Z6_5", "Z6", "8.销售应收款历史查询", "qx220").opens("TForm_zwgl_ysklscx"),
    item("Z6_6", "Z6", "9.入库应付款历史查询", "qx224").opens("TForm_zwgl_yfklscx"),
    submenu("Z6_7", "Z6", "10.工资核算", "qx228").hidden().separated(),
    item("Z6_7_1", "Z6_7", "① 支付工资", "qx229").opens("TForm_zwgl_gzhs_zfgz"),
    item("Z6_7_2", "Z6_7", "② 支付历史查询", "qx230").opens("TForm_zwgl_gzhs_gzzfcx"),
    submenu("Z6_8", "Z6", "11.固定资产", "qx234").hidden(),
    item("Z6_8_1", "Z6_8", "① 资产列表", "qx235").opens("TForm_zwgl_gdzc_zclb"),
    item("Z6_8_2", "Z6_8", "② 资产减少查询", "qx242").opens("TForm_zwgl_gdzc_zcjscx"),
    item("Z6_9", "Z6", "10.费用开支", "qx245").opens("TForm_zwgl_fykz"),
    item("Z6_10", "Z6", "11.其它收入", "qx251").opens("TForm_zwgl_qtsr"),
    bar("T7", "统计报表(&T)"),
    item("T7_8", "T7", "1.维修统计报表", "qx883").opens("TForm_tjbb_wxtjbb").centred(),
    item("T7_9", "T7", "2.维修项目统计报表", "qx884").opens("TForm_tjbb_wxxmtjbb"),
    item("T7_10", "T7", "3.维修材料统计报表", "qx885").opens("TForm_tjbb_wxcltjbb"),
    item("T7_11", "T7", "4.附加费用统计报表", "qx886").opens("TForm_tjbb_fjfytjbb"),
    item("T7_12", "T7", "5.维修项目提成统计", "qx887").opens("TForm_tjbb_wxxmtctj"),
    item("T7_1", "T7", "6.销售统计报表", "qx257").opens("TForm_tjbb_xstjbb").separated(),
    item("T7_2", "T7", "7.入库统计报表", "qx258").opens("TForm_tjbb_rktjbb"),
    item("T7_3", "T7", "8.出、入库对帐单", "qx259").opens("TForm_tjbb_crkdzd"),
    item("T7_4", "T7", "9.库存总资产", "qx260").opens("TForm_tjbb_kczzc").separated(),
    item("T7_5", "T7", "10.资金流水帐", "qx261").opens("TForm_tjbb_zjlsz"),
    item("T7_6", "T7", "11.客户排行榜", "qx262").opens("TForm_tjbb_khphb"),
    item("T7_7", "T7", "12.配件排行榜", "qx263").opens("TForm_tjbb_pjphb"),
    bar("U8", "客户管理(&U)"),
    item("U8_3", "U8", "1.车辆档案", "qx888").opens("TForm_khgl_clda"),
    item("U8_1", "U8", "2.客户档案", "qx264").opens("TForm_khgl_khda"),
    item("U8_2", "U8", "3.供应商档案", "qx270").opens("TForm_khgl_gysda"),
    bar("H9", "帮助(&H)"),
    item("H9_1", "H9", "1.帮助", "").does(MenuAction::OpenHelpFile),
    item("H9_2", "H9", "2.关于软件", "").opens("TForm_help_gywm"),
    item("H9_3", "H9", "3.Orvane互联网站", "").does(MenuAction::OpenWebSite),
    item("H9_4", "H9", "4.业务导航    Ctrl+O", "").opens("TForm_help_ywdh").does(MenuAction::ShowGuide).separated(),
    shortcutItem("Esc1", "Esc", "Esc").does(MenuAction::CloseMainWindow),
    shortcutItem("CtrlAltR1", "Ctrl+Alt+R", "Ctrl+Alt+R").opens("TForm_Report"),
    shortcutItem("Space1", "Space", "Space").clicks("R8_6"),
    shortcutItem("Enter1", "Enter", "Enter").clicks("J3_1"),
    shortcutItem("CtrlO1", "Ctrl+O", "Ctrl+O").clicks("H9_4"),
};

} // namespace

// Finds the first "&" that is followed by something other than another "&" and returns that next
// character in upper case. "数据维护(&W)" gives W; "工具管理(G)" has no mark and gives the null character,
// so a caller must be ready for an entry without a letter.
QChar MenuEntry::accelerator() const
{
    const QString c = captionText();
    // Stopping one short of the end keeps at(i + 1) in range: an "&" as the last character marks
    // nothing, and an empty caption skips the loop.
    for (qsizetype i = 0; i + 1 < c.size(); ++i) {
        if (c.at(i) != QLatin1Char('&'))
            continue;
        // In "A&&B&c" the pair at 1 and 2 is stepped over, and the "&" at 4 yields C.
        if (c.at(i + 1) != QLatin1Char('&'))
            return c.at(i + 1).toUpper();
        ++i; // "&&" is a literal ampersand
    }
    return QChar();
}

// Translates the row into what the screen is told; which screen to open and how stays with the
// entry's own fields. The caption here is the one from withKind(), not the menu text: J3_6_1 reads
// "① 己调拨历史查询" in the menu but hands over "己入库调拨历史查询" with the kind "RD". Rows without withKind()
// hand over two empty strings.
ScreenSettings MenuEntry::settings() const
{
    ScreenSettings s;
    s.documentKind = QString::fromUtf8(kind);
    s.caption = QString::fromUtf8(screenCaption);
    // Without the flag the filter keeps the default of ScreenSettings; X4_9, for one, sets it.
    if (has(AllRows))
        s.filter = DocumentFilter::all();
    s.centred = has(Centred);
    return s;
}

// The list is built on the first call and is const afterwards, so the addresses of its elements
// stay valid and pointers got from different calls can be compared. The texts are decoded as UTF-8
// on each use, so the literals of the table must be compiled as UTF-8.
const QList<MenuEntry> &MainMenu::entries()
{
    static const QList<MenuEntry> all(std::begin(kMenu), std::end(kMenu));
    return all;
}

// Looks the name up in a hash built on the first call. The match is exact and case-sensitive:
// "J3_1" is found, "j3_1" gives nullptr.
const MenuEntry *MainMenu::find(const QString &name)
{
    static const QHash<QString, const MenuEntry *> byName = [] {
        QHash<QString, const MenuEntry *> h;
        // The loop variable must stay a reference: the hash stores its address, and the address of
        // a copy would dangle after the pass. Names must be unique, because a second row of the
        // same name would replace the first in the hash.
        for (const MenuEntry &e : entries())
            h.insert(e.nameText(), &e);
        return h;
    }();
    return byName.value(name, nullptr);
}

// Compares the parent field and never derives it from the name: the items of "R9" are called R8_1,
// R8_2 and so on, and asking for "R8" gives an empty list. Only direct children are returned, so
// "J3" yields J3_2 but not J3_2_1.
QList<const MenuEntry *> MainMenu::childrenOf(const QString &parent)
{
    QList<const MenuEntry *> out;
    for (const MenuEntry &e : entries()) {
        // The shortcut items also have an empty parent, so without the flag test they would turn
        // up on the menu bar. Hidden rows are not left out here; the caller has to look at that
        // flag.
        if (e.parentText() == parent && !e.has(MenuEntry::ShortcutOnly))
            out << &e;
    }
    return out;
}

// Collects codes from submenus as well as items, and from hidden rows too, such as qx30 of D2_4.
// The order is that of the table, not of the numbers: qx1008 comes between qx981 and qx989.
// Nothing removes duplicates, so a code given to two rows would be listed twice.
QStringList MainMenu::permissionCodes()
{
    QStringList codes;
    for (const MenuEntry &e : entries()) {
        if (e.isGated())
            codes << e.codeText();
    }
    return codes;
}

// Joins the tokens with commas and no trailing one, starting "*qx1@,*qx2@,*qx3@,*qx8@". The marks
// around each code keep qx1 apart from qx13 in a text search. The string is made anew from the
// table on each call, so a new gated row is included without further work.
QString MainMenu::allPermissionTokens()
{
    QStringList tokens;
    for (const QString &code : permissionCodes())
        tokens << PermissionToken(code);
    return tokens.join(QLatin1Char(','));
}
