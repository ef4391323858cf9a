// Every screen fits a 1366x768 desktop less its taskbar: each registered
// screen, opened the way the menu opens it on a 1366x728 screen, lies inside
// that screen; a centred one stands in the middle of the area the business
// guide leaves free, measured after its layout has set its size; the guide
// never covers an open screen and comes back when it closes.
#include "TestSupport.h"

#include "accounts/TForm_zwgl_fykz_add.h"
#include "accounts/TForm_zwgl_gzhs_zfgz_one.h"
#include "accounts/TForm_zwgl_qtsr_add.h"
#include "accounts/TForm_zwgl_yfkjs_js.h"
#include "accounts/TForm_zwgl_yskjs_js.h"
#include "accounts/TForm_zwgl_zcadd.h"
#include "accounts/TForm_zwgl_zcjs.h"
#include "core/common/InputBoxPwd.h"
#include "core/data/DbError.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_jcda_pjzldy_add.h"
#include "masterdata/TForm_jcda_qckcda_edit.h"
#include "masterdata/TForm_jcda_qckcda_search.h"
#include "masterdata/TForm_jcda_qcyfkdj_edit.h"
#include "masterdata/TForm_jcda_qcyfkdj_fk.h"
#include "masterdata/TForm_jcda_qcyfkdj_search.h"
#include "masterdata/TForm_jcda_qcyskdj_edit.h"
#include "masterdata/TForm_jcda_qcyskdj_jk.h"
#include "masterdata/TForm_jcda_qcyskdj_search.h"
#include "masterdata/TForm_jcda_ygzldy_add.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "masterdata/TForm_khgl_clda_k.h"
#include "masterdata/TForm_khgl_gysda_add.h"
#include "masterdata/TForm_khgl_khda_add.h"
#include "purchasing/TForm_jhgl_dbd.h"
#include "purchasing/TForm_jhgl_dbd_jd.h"
#include "purchasing/TForm_jhgl_dbd_js.h"
#include "purchasing/TForm_jhgl_dhd.h"
#include "purchasing/TForm_jhgl_dhd_jd.h"
#include "purchasing/TForm_jhgl_dhd_js.h"
#include "purchasing/TForm_jhgl_rkd.h"
#include "purchasing/TForm_jhgl_rkd_jd.h"
#include "purchasing/TForm_jhgl_rkd_jd_dh.h"
#include "purchasing/TForm_jhgl_rkd_jd_mx.h"
#include "purchasing/TForm_jhgl_rkd_js.h"
#include "purchasing/TForm_jhgl_thd.h"
#include "purchasing/TForm_jhgl_thd_jd.h"
#include "purchasing/TForm_jhgl_thd_js.h"
#include "purchasing/TForm_jhgl_thd_pjcx.h"
#include "repair/TForm_wxgl_cksj.h"
#include "repair/TForm_wxgl_cksj_1.h"
#include "repair/TForm_wxgl_cksj_2.h"
#include "repair/TForm_wxgl_fjfy_add.h"
#include "repair/TForm_wxgl_jcd_jd.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "repair/TForm_wxgl_kxkd_jd.h"
#include "repair/TForm_wxgl_kxkd_js.h"
#include "repair/TForm_wxgl_kxkd_js_jdb.h"
#include "repair/TForm_wxgl_lld_jj.h"
#include "repair/TForm_wxgl_lld_pgcx.h"
#include "repair/TForm_wxgl_pgd_pg.h"
#include "repair/TForm_wxgl_wxhfcx_add.h"
#include "repair/TForm_wxgl_wxll_add.h"
#include "repair/TForm_wxgl_wxll_add_add.h"
#include "repair/TForm_wxgl_wxll_edit.h"
#include "repair/TForm_wxgl_wxxm_add.h"
#include "repair/TForm_wxgl_wxxm_add_add.h"
#include "repair/TForm_wxgl_wxxm_edit.h"
#include "repair/TForm_wxgl_wxxmdy_jdb_add.h"
#include "repair/TForm_wxgl_ygzldy_add.h"
#include "repair/TForm_wxgl_yskjs_bxsb_js.h"
#include "repair/TForm_wxgl_yskjs_js.h"
#include "repair/TForm_wxgl_yydj.h"
#include "repair/TForm_wxgl_yydj_addedit.h"
#include "repair/TForm_wxgl_yydj_dr.h"
#include "sales/BorrowDialog.h"
#include "sales/SalesFamily.h"
#include "sales/SalesLineDialog.h"
#include "sales/SalesRecallDialog.h"
#include "sales/SalesSettlementDialog.h"
#include "sales/TForm_xsgl_jjcl_rk.h"
#include "sales/TForm_xsgl_thd.h"
#include "sales/TForm_xsgl_thd_pjcx.h"
#include "sales/TForm_xsgl_xsd.h"
#include "sales/TForm_xsgl_xsd_add.h"
#include "sales/TForm_xsgl_xsd_edit.h"
#include "sales/TForm_xsgl_xsd_jd_bj.h"
#include "sales/TForm_xsgl_xsd_jd_mx.h"
#include "sales/TForm_xsgl_xsd_jj.h"
#include "sales/TForm_xsgl_xsd_pjcx.h"
#include "sales/TForm_xsgl_xsd_pjjc.h"
#include "sales/TForm_xsgl_xsd_pjjg.h"
#include "sales/TForm_xsgl_xsd_pjjr.h"
#include "sales/TForm_xsgl_xszkcx_rq.h"
#include "services/TF_bxdlr.h"
#include "services/TF_bxdxg.h"
#include "services/TF_zh.h"
#include "services/TForm_cxlr.h"
#include "services/TForm_fk.h"
#include "services/TForm_gjgl_gjdj_add.h"
#include "services/TForm_gjgl_gjjy_add.h"
#include "services/TForm_gjgl_gjjy_ghls.h"
#include "services/TForm_xcmr_cs.h"
#include "services/TForm_xcmr_cz_fk_ck.h"
#include "services/TForm_xcmr_cz_fk_ck_add.h"
#include "services/TForm_xcmr_cz_fk_dg.h"
#include "services/TForm_xcmr_czls.h"
#include "services/TForm_xcmr_czls_1.h"
#include "services/TForm_xcmr_czls_2.h"
#include "services/TForm_xcmr_mr_1_add_add.h"
#include "services/TForm_xcmr_mrxm_add.h"
#include "services/TForm_xcmr_mrxm_add_add.h"
#include "services/TForm_xcmr_mrxmdy_add.h"
#include "services/TForm_xcmr_xckcz.h"
#include "services/TForm_xcmr_xg_xc.h"
#include "services/TForm_xcmr_zk.h"
#include "services/TForm_xzlr.h"
#include "services/TForm_xzxz.h"
#include "shell/MainMenu.h"
#include "shell/MainOps.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_help.h"
#include "shell/TForm_help_ywdh.h"
#include "shell/TForm_main.h"
#include "shell/TForm_user.h"
#include "shell/TForm_xtzt.h"
#include "shell/admin/TForm_sjwh_xtrz_sz.h"
#include "shell/admin/TForm_sjwh_xtyh_add.h"
#include "shell/admin/TForm_sjwh_xtyh_add_select.h"
#include "stock/TForm_kcgl_kccx_hbpj.h"
#include "stock/TForm_kcgl_kcxg_bs.h"
#include "stock/TForm_kcgl_kcxg_tc.h"
#include "stock/TForm_kcgl_kcxg_tj.h"
#include "stock/TForm_kcgl_padd_sh.h"
#include "stock/TForm_kcgl_pdd.h"
#include "stock/TForm_kcgl_pdd_jd.h"
#include "stock/TForm_kcgl_pdd_pjcx.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/WhereKept.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

using namespace TestSupport;

namespace {
// QRect::contains() takes in the edges, so a window of exactly 1366x728 at 0,0 still counts as
// inside. The right edge is x 1365, the bottom y 727, and center() gives (682, 363) after integer
// division.
const QRect kScreen(0, 0, 1366, 728);

// The settings the menu hands a screen (the first item opening it), else none.
ScreenSettings menuSettings(const QString &key)
{
    // Entries are tried in menu order and the first match wins, so a screen reachable from several
    // items is tested with the settings of the earliest one.
    for (const MenuEntry &e : MainMenu::entries()) {
        if (e.screenText() == key)
            return e.settings();
    }
    // A registered screen that no menu item opens is still tested, with default-built settings.
    return {};
}

// Counts the hides the system sends a window (minimising, unmapping).
class HideCounter : public QObject {
public:
    // Public so a test can read the count directly after its windows have closed. One counter can
    // be installed on several windows and then holds their sum.
    int spontaneous = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Qt marks an event spontaneous when it comes from outside the application. A hide()
        // called by the program itself is therefore not counted, which keeps closing a window
        // apart from minimising it.
        if (e->type() == QEvent::Hide && e->spontaneous())
            ++spontaneous;
        // Returning false passes the event on, so the watched window still handles its own hide
        // and behaves as it would without the counter.
        return false;
    }
};

// Turns a rectangle into text for failure messages: a 900x600 window at 10,20 reads "10,20
// 900x600".
QString where(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The screens a dialog is handed as its opener, kept until the test ends.
std::vector<std::unique_ptr<QWidget>> g_openers;
// Builds an opener of any screen type and hands back a plain pointer for a dialog's constructor.
// The caller must not delete it.
template <class Screen, class... Args>
Screen *opener(const Args &...args)
{
    auto *s = new Screen(args...);
    // The list owns the heap object, not the vector slot, so pointers handed out earlier stay
    // valid when the vector grows. The opener has to outlive the dialog built on it, which is why
    // it is not a local of the factory.
    g_openers.emplace_back(s);
    return s;
}

// A selection of one party's documents, ready to settle.
ReceivableSelection readyReceivable()
{
    // Outcome and payer are filled in and the remaining fields keep their defaults, so the
    // settlement dialogs open with a named party but no documents added here.
    ReceivableSelection s;
    s.outcome = ReceivableSelection::Outcome::Ready;
    s.payer = QStringLiteral("客户甲");
    return s;
}
SettlementSelection readySettlement(SettlementSide::Kind side)
{
    // Same idea as readyReceivable, with the side passed in because the payable dialog settles the
    // purchase side and the receivable dialog the sales side.
    SettlementSelection s;
    s.outcome = SettlementSelection::Outcome::Ready;
    s.side = side;
    s.party = QStringLiteral("客户甲");
    return s;
}

// Every dialog a screen opens, made the way its opener makes it (with an
// empty document where it needs one). Registered screens are checked by
// everyScreenFits; everyDialogIsChecked finds a dialog in neither.
struct DialogFactory {
    // Must be the class name as written in the header: everyDialogIsChecked compares it with the
    // names read from the sources. It also serves as the row name in the test output.
    const char *name;
    // Builds a new dialog on each call and gives it to the caller, who must delete it. The
    // constructor may throw DbError, so call it where that is caught.
    std::function<QDialog *()> make;
};
const QList<DialogFactory> &dialogFactories()
{
    // Built once, on the first call. Filling the table creates no dialog or opener, as each lambda
    // runs when its make is called, so the table can be read for its names or size alone. A new
    // dialog class needs a row here, a place in the screen registry or an entry in
    // uncheckedDialogs.
    static const QList<DialogFactory> all{
        {"BorrowDialog", [] { return new BorrowDialog(BorrowDirection::Out, nullptr); }},
        {"InputPasswordDialog", [] { return new InputPasswordDialog(QStringLiteral("密码验证"), QStringLiteral("请输入密码："), QString()); }},
        {"SalesLineDialog", [] { return new SalesLineDialog(SalesLineDialog::Mode::Add, SalesLineRequest{}); }},
        {"SalesRecallDialog", [] { return new SalesRecallDialog(opener<TForm_xsgl_xsd>()); }},
        {"SalesSettlementDialog", [] { return new SalesSettlementDialog(opener<TForm_xsgl_xsd>()); }},
        {"TF_bxdlr", [] { return new TF_bxdlr; }},
        {"TF_bxdxg", [] { return new TF_bxdxg; }},
        {"TF_zh", [] { return new TF_zh; }},
        {"TForm_cxlr", [] { return new TForm_cxlr; }},
        {"TForm_fk", [] { return new TForm_fk; }},
        {"TForm_gjgl_gjdj_add", [] { return new TForm_gjgl_gjdj_add; }},
        {"TForm_gjgl_gjjy_add", [] { return new TForm_gjgl_gjjy_add; }},
        {"TForm_gjgl_gjjy_ghls", [] { return new TForm_gjgl_gjjy_ghls; }},
        {"TForm_help", [] { return new TForm_help(QString()); }},
        {"TForm_jcda_pjzldy_add", [] { return new TForm_jcda_pjzldy_add; }},
        {"TForm_jcda_qckcda_edit", [] { return new TForm_jcda_qckcda_edit; }},
        {"TForm_jcda_qckcda_search", [] { return new TForm_jcda_qckcda_search; }},
        {"TForm_jcda_qcyfkdj_edit", [] { return new TForm_jcda_qcyfkdj_edit; }},
        {"TForm_jcda_qcyfkdj_fk", [] { return new TForm_jcda_qcyfkdj_fk; }},
        {"TForm_jcda_qcyfkdj_search", [] { return new TForm_jcda_qcyfkdj_search; }},
        {"TForm_jcda_qcyskdj_edit", [] { return new TForm_jcda_qcyskdj_edit; }},
        {"TForm_jcda_qcyskdj_jk", [] { return new TForm_jcda_qcyskdj_jk; }},
        {"TForm_jcda_qcyskdj_search", [] { return new TForm_jcda_qcyskdj_search; }},
        {"TForm_jcda_ygzldy_add", [] { return new TForm_jcda_ygzldy_add; }},
        {"TForm_jhgl_dbd_jd", [] { return new TForm_jhgl_dbd_jd(opener<TForm_jhgl_dbd>()); }},
        {"TForm_jhgl_dbd_js", [] { return new TForm_jhgl_dbd_js(opener<TForm_jhgl_dbd>()); }},
        {"TForm_jhgl_dhd_jd", [] { return new TForm_jhgl_dhd_jd(opener<TForm_jhgl_dhd>()); }},
        {"TForm_jhgl_dhd_js", [] { return new TForm_jhgl_dhd_js(opener<TForm_jhgl_dhd>()); }},
        {"TForm_jhgl_rkd_jd", [] { return new TForm_jhgl_rkd_jd(opener<TForm_jhgl_rkd>()); }},
        {"TForm_jhgl_rkd_jd_dh", [] { return new TForm_jhgl_rkd_jd_dh(opener<TForm_jhgl_rkd>()); }},
        {"TForm_jhgl_rkd_jd_mx", [] { return new TForm_jhgl_rkd_jd_mx; }},
        {"TForm_jhgl_rkd_js", [] { return new TForm_jhgl_rkd_js(opener<TForm_jhgl_rkd>()); }},
        {"TForm_jhgl_rkd_pjcx", [] { return new TForm_jhgl_rkd_pjcx; }},
        {"TForm_jhgl_thd_jd", [] { return new TForm_jhgl_thd_jd(opener<TForm_jhgl_thd>()); }},
        {"TForm_jhgl_thd_js", [] { return new TForm_jhgl_thd_js(opener<TForm_jhgl_thd>()); }},
        {"TForm_jhgl_thd_pjcx", [] { return new TForm_jhgl_thd_pjcx(opener<TForm_jhgl_thd>()); }},
        {"TForm_kcgl_kccx_hbpj", [] { return new TForm_kcgl_kccx_hbpj; }},
        {"TForm_kcgl_kcxg_bs", [] { return new TForm_kcgl_kcxg_bs(StockRowInfo{}); }},
        {"TForm_kcgl_kcxg_tc", [] { return new TForm_kcgl_kcxg_tc(StockRowInfo{}); }},
        {"TForm_kcgl_kcxg_tj", [] { return new TForm_kcgl_kcxg_tj({}); }},
        {"TForm_kcgl_padd_sh", [] { return new TForm_kcgl_padd_sh(opener<TForm_kcgl_pdd>()); }},
        {"TForm_kcgl_pdd_jd", [] { return new TForm_kcgl_pdd_jd(opener<TForm_kcgl_pdd>()); }},
        {"TForm_kcgl_pdd_pjcx", [] { return new TForm_kcgl_pdd_pjcx(opener<TForm_kcgl_pdd>()); }},
        {"TForm_khgl_clda_add", [] { return new TForm_khgl_clda_add; }},
        {"TForm_khgl_clda_k", [] { return new TForm_khgl_clda_k; }},
        {"TForm_khgl_gysda_add", [] { return new TForm_khgl_gysda_add; }},
        {"TForm_khgl_khda_add", [] { return new TForm_khgl_khda_add; }},
        {"TForm_sjwh_xtrz_sz", [] { return new TForm_sjwh_xtrz_sz; }},
        {"TForm_sjwh_xtyh_add", [] { return new TForm_sjwh_xtyh_add; }},
        {"TForm_sjwh_xtyh_add_select", [] { return new TForm_sjwh_xtyh_add_select; }},
        {"TForm_user", [] { return new TForm_user; }},
        {"TForm_wxgl_cksj", [] { return new TForm_wxgl_cksj; }},
        {"TForm_wxgl_cksj_1", [] { return new TForm_wxgl_cksj_1; }},
        {"TForm_wxgl_cksj_2", [] { return new TForm_wxgl_cksj_2; }},
        {"TForm_wxgl_fjfy_add", [] { return new TForm_wxgl_fjfy_add; }},
        {"TForm_wxgl_jcd_jd", [] { return new TForm_wxgl_jcd_jd; }},
        {"TForm_wxgl_kxkd_jd", [] { return new TForm_wxgl_kxkd_jd; }},
        {"TForm_wxgl_kxkd_js", [] { return new TForm_wxgl_kxkd_js; }},
        {"TForm_wxgl_kxkd_js_jdb", [] { return new TForm_wxgl_kxkd_js_jdb; }},
        {"TForm_wxgl_lld_jj", [] { return new TForm_wxgl_lld_jj; }},
        {"TForm_wxgl_lld_pgcx", [] { return new TForm_wxgl_lld_pgcx; }},
        {"TForm_wxgl_pgd_pg", [] { return new TForm_wxgl_pgd_pg; }},
        {"TForm_wxgl_wxhfcx_add", [] { return new TForm_wxgl_wxhfcx_add(0, QStringLiteral("京A12345"), QStringLiteral("JA12345"), [] {}); }},
        {"TForm_wxgl_wxll_add", [] { return new TForm_wxgl_wxll_add; }},
        {"TForm_wxgl_wxll_add_add", [] { return new TForm_wxgl_wxll_add_add; }},
        {"TForm_wxgl_wxll_edit", [] { return new TForm_wxgl_wxll_edit; }},
        {"TForm_wxgl_wxxm_add", [] { return new TForm_wxgl_wxxm_add; }},
        {"TForm_wxgl_wxxm_add_add", [] { return new TForm_wxgl_wxxm_add_add; }},
        {"TForm_wxgl_wxxm_edit", [] { return new TForm_wxgl_wxxm_edit; }},
        {"TForm_wxgl_wxxmdy_jdb_add", [] { return new TForm_wxgl_wxxmdy_jdb_add; }},
        {"TForm_wxgl_ygzldy_add", [] { return new TForm_wxgl_ygzldy_add; }},
        {"TForm_wxgl_yskjs_bxsb_js", [] { return new TForm_wxgl_yskjs_bxsb_js(readyReceivable(), [] {}); }},
        {"TForm_wxgl_yskjs_js", [] { return new TForm_wxgl_yskjs_js(readyReceivable(), [] {}); }},
        {"TForm_wxgl_yydj_addedit", [] { return new TForm_wxgl_yydj_addedit(0, opener<TForm_wxgl_yydj>()); }},
        {"TForm_wxgl_yydj_dr", [] { return new TForm_wxgl_yydj_dr(opener<TForm_wxgl_kxkd>()); }},
        {"TForm_xcmr_cs", [] { return new TForm_xcmr_cs; }},
        {"TForm_xcmr_cz_fk_ck", [] { return new TForm_xcmr_cz_fk_ck; }},
        {"TForm_xcmr_cz_fk_ck_add", [] { return new TForm_xcmr_cz_fk_ck_add; }},
        {"TForm_xcmr_cz_fk_dg", [] { return new TForm_xcmr_cz_fk_dg; }},
        {"TForm_xcmr_czls", [] { return new TForm_xcmr_czls; }},
        {"TForm_xcmr_czls_1", [] { return new TForm_xcmr_czls_1; }},
        {"TForm_xcmr_czls_2", [] { return new TForm_xcmr_czls_2; }},
        {"TForm_xcmr_mr_1_add_add", [] { return new TForm_xcmr_mr_1_add_add; }},
        {"TForm_xcmr_mrxm_add", [] { return new TForm_xcmr_mrxm_add(TForm_xcmr_mrxm_add::Mode::Consumption); }},
        {"TForm_xcmr_mrxm_add_add", [] { return new TForm_xcmr_mrxm_add_add; }},
        {"TForm_xcmr_mrxmdy_add", [] { return new TForm_xcmr_mrxmdy_add; }},
        {"TForm_xcmr_xckcz", [] { return new TForm_xcmr_xckcz; }},
        {"TForm_xcmr_xg_xc", [] { return new TForm_xcmr_xg_xc; }},
        {"TForm_xcmr_zk", [] { return new TForm_xcmr_zk; }},
        {"TForm_xsgl_jjcl_rk", [] { return new TForm_xsgl_jjcl_rk(0); }},
        {"TForm_xsgl_thd_pjcx", [] { return new TForm_xsgl_thd_pjcx(opener<TForm_xsgl_thd>()); }},
        {"TForm_xsgl_xsd_add", [] { return new TForm_xsgl_xsd_add(SalesLineRequest{}); }},
        {"TForm_xsgl_xsd_edit", [] { return new TForm_xsgl_xsd_edit(SalesLineRequest{}); }},
        {"TForm_xsgl_xsd_jd_bj", [] { return new TForm_xsgl_xsd_jd_bj(opener<TForm_xsgl_xsd>()); }},
        {"TForm_xsgl_xsd_jd_mx", [] { return new TForm_xsgl_xsd_jd_mx; }},
        {"TForm_xsgl_xsd_jj", [] { return new TForm_xsgl_xsd_jj(TForm_xsgl_xsd_jj::Mode::Add, SalesFamily::order(), SalesUrgentRequest{}); }},
        {"TForm_xsgl_xsd_pjcx", [] { return new TForm_xsgl_xsd_pjcx(opener<TForm_xsgl_xsd>()); }},
        {"TForm_xsgl_xsd_pjjc", [] { return new TForm_xsgl_xsd_pjjc; }},
        {"TForm_xsgl_xsd_pjjg", [] { return new TForm_xsgl_xsd_pjjg; }},
        {"TForm_xsgl_xsd_pjjr", [] { return new TForm_xsgl_xsd_pjjr; }},
        {"TForm_xsgl_xszkcx_rq", [] { return new TForm_xsgl_xszkcx_rq; }},
        {"TForm_xtzt", [] { return new TForm_xtzt; }},
        {"TForm_xzlr", [] { return new TForm_xzlr; }},
        {"TForm_xzxz", [] { return new TForm_xzxz; }},
        {"TForm_zwgl_fykz_add", [] { return new TForm_zwgl_fykz_add; }},
        {"TForm_zwgl_gzhs_zfgz_one", [] { return new TForm_zwgl_gzhs_zfgz_one; }},
        {"TForm_zwgl_qtsr_add", [] { return new TForm_zwgl_qtsr_add; }},
        {"TForm_zwgl_yfkjs_js", [] { return new TForm_zwgl_yfkjs_js(readySettlement(SettlementSide::Kind::Purchase), [] {}); }},
        {"TForm_zwgl_yskjs_js", [] { return new TForm_zwgl_yskjs_js(readySettlement(SettlementSide::Kind::Sales), [] {}); }},
        {"TForm_zwgl_zcadd", [] { return new TForm_zwgl_zcadd; }},
        {"TForm_zwgl_zcjs", [] { return new TForm_zwgl_zcjs; }},
    };
    return all;
}

// Dialog classes the table leaves out, and why.
const QHash<QString, QString> &uncheckedDialogs()
{
    // The keys are looked up by everyDialogIsChecked; the texts are reasons for the reader and
    // play no part in the result. An entry here takes the class out of the size checks, so each
    // needs a reason.
    static const QHash<QString, QString> all{
        {"TForm_Data", "the restore tool, a program of its own (tst_dbrestore)"},
        {"TForm_kcgl_kcxg_edit", "edits the row chosen in the stock edit screen's grid, opened only with one"},
        {"TForm_jhgl_thd_add", "adds the received line chosen in the purchase return's search, opened only with one"},
        {"TForm_jhgl_thd_edit", "edits the line chosen on the purchase return, opened only with one"},
        {"TForm_xsgl_thd_add", "adds the sold line chosen in the sales return's search, opened only with one"},
        {"TForm_xsgl_thd_edit", "edits the line chosen on the sales return, opened only with one"},
        {"TForm_wxgl_wxzkcx_rq", "sets the chase date of the order chosen in the debt chase list"},
    };
    return all;
}

// Where a window or one of its buttons leaves the screen; empty when all is inside.
QString offScreen(QWidget *w)
{
    // frameGeometry() includes the title bar and borders where the window system draws them, so a
    // title bar pushed above the top edge is reported too.
    const QRect frame = w->frameGeometry();
    if (!kScreen.contains(frame))
        return w->objectName() + QStringLiteral(" at ") + where(frame);
    // The search goes through all levels of children, so buttons inside group boxes and panels are
    // found. Check boxes and radio buttons are QAbstractButtons as well and must be reachable like
    // the rest.
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        // A button on a hidden panel or a tab page that is not showing has no meaningful place on
        // the screen, so it is passed over.
        if (!b->isVisible())
            continue;
        // A button's own position is relative to its parent. Mapping its top left corner to global
        // coordinates makes it comparable with kScreen.
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!kScreen.contains(r))
            return QStringLiteral("%1: %2 \"%3\" at %4").arg(w->objectName(), b->objectName(), b->text(), where(r));
    }
    return {};
}
} // namespace

// The tests share one database and one logged-in user, both set up in initTestCase. Functions
// ending in _data supply rows for the test of the same name, which then runs once per row. Windows
// are measured in three ways: through the screen registry with a scripted step, shown directly, or
// inside a real modal loop driven by timers.
class TestScreenFit : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        // All later checks compare against kScreen, so they mean something only on a desktop of
        // that size. A failure in initTestCase makes Qt Test skip the test functions, which is
        // better than a long list of misleading size errors.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
        ApplyProgramFont(); // sizes as the program shows them
        // Order matters from here: the database has to exist before the user is added, and the
        // user before the login.
        m_db = std::make_unique<FreshDatabase>();
        // The user gets every permission token so that missing rights do not keep a screen or menu
        // item from opening in the tests below.
        addUser({QStringLiteral("fit"), QStringLiteral("pw"), MainMenu::allPermissionTokens()});
        loginAs(QStringLiteral("fit"), QStringLiteral("pw"));
    }
    void cleanupTestCase()
    {
        // The kept openers go first, while the database still exists. The list is a global, so
        // without this the widgets in it would live on until after main returns, when the
        // application object is gone.
        g_openers.clear();
        m_db.reset();
    }
    void everyScreenFits_data()
    {
        QTest::addColumn<QString>("key");
        QStringList keys = ScreenRegistry::instance().keys();
        // Sorted so the rows come in the same order on each run, whatever order the registry keeps
        // its keys in.
        keys.sort();
        // A lower bound, not the expected count: 51 screens pass, 50 do not. It catches a registry
        // that was not filled, where the test would otherwise have few or no rows to fail on.
        QVERIFY(keys.size() > 50);
        for (const QString &k : keys)
            QTest::newRow(qPrintable(k)) << k;
    }
    void everyScreenFits()
    {
        QFETCH(QString, key);
        MessageSpy messages;
        ModalSpy modal;
        const ScreenSettings settings = menuSettings(key);
        // The script below fills these three through references, so they hold the window's
        // measurements once open() has returned.
        QRect frame;
        QSize minimum;
        bool seen = false;
        // Stands in for the user while the screen is open: it shows the window, measures it and
        // hides it again. The measuring has to happen in here, because the window may be gone when
        // open() returns.
        modal.script << [&](QWidget *w) {
            w->show();
            // Lets the pending layout and resize events run. Measured straight after show(), the
            // frame could still have its size from before the layout.
            QApplication::processEvents();
            frame = w->frameGeometry();
            // Takes the larger value in each direction: a layout hint of 900x500 with a set
            // minimum of 0x600 gives 900x600. A widget without a layout returns an invalid hint of
            // -1x-1, and the set minimum then wins.
            minimum = w->minimumSizeHint().expandedTo(w->minimumSize());
            seen = true;
            w->hide();
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open(key, settings));
        // open() can succeed without a window reaching the script, for instance when the screen
        // answers with a message. The collected message texts are then the failure text, since
        // they tell why nothing was shown.
        QVERIFY2(seen, qPrintable(messages.texts().join('|')));
        QVERIFY2(kScreen.contains(frame), qPrintable(key + QStringLiteral(" at ") + where(frame)));
        // Room for a window frame and its title bar around the smallest size.
        QVERIFY2(minimum.width() + 8 <= kScreen.width() && minimum.height() + 34 <= kScreen.height(),
                 qPrintable(key + QStringLiteral(" needs at least %1x%2").arg(minimum.width()).arg(minimum.height())));
        // Only screens whose menu settings ask for centring are held to it; others may open
        // anywhere inside the screen.
        if (settings.centred) {
            // The horizontal centre must lie from 678 to 686, which is 682 give or take 4. A frame
            // 1000 wide at x 183 ends at 1182 and has its centre at 682. Vertically the check asks
            // just that the top is not above the screen.
            const QPoint centre = frame.center();
            // Centred by the size the layout set (the frame's borders aside).
            QVERIFY2(qAbs(centre.x() - kScreen.center().x()) <= 4 && frame.top() >= 0,
                     qPrintable(key + QStringLiteral(" not centred: ") + where(frame)));
        }
    }

    // Every dialog a screen opens lies inside the screen with each of its
    // buttons, whatever size its layout gives it.
    void everyDialogFits_data()
    {
        // The row carries an index into the table instead of the factory itself, since a test
        // column needs a type known to Qt's meta-type system. The table is static, so the index
        // means the same in the test.
        QTest::addColumn<int>("index");
        for (int i = 0; i < dialogFactories().size(); ++i)
            QTest::newRow(dialogFactories()[i].name) << i;
    }
    void everyDialogFits()
    {
        QFETCH(int, index);
        MessageSpy messages;
        ModalSpy modal;
        const QString name = QString::fromLatin1(dialogFactories()[index].name);
        std::unique_ptr<QDialog> d;
        try {
            // Construction is inside the try because a dialog may already query the database
            // there. A DbError then fails this row with the dialog's name and the error text, and
            // the remaining rows still run.
            d.reset(dialogFactories()[index].make());
        } catch (const DbError &e) {
            QFAIL(qPrintable(name + QStringLiteral(": ") + e.text()));
        }
        // Guards against a row whose name and factory do not belong together. The object name is
        // accepted too, because a class without Q_OBJECT reports the name of its nearest base that
        // has it.
        QVERIFY(d->metaObject()->className() == name || d->objectName() == name);
        // show() is enough for measuring and returns at once; exec() would block here until
        // something closed the dialog.
        d->show();
        QApplication::processEvents();
        // Collected into a string first so that the failure message can name the window or button
        // that sticks out, with its rectangle.
        const QString off = offScreen(d.get());
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // Room for a window manager's frame and title bar too.
        const QSize minimum = d->minimumSizeHint().expandedTo(d->minimumSize());
        // The same limit as for screens: at most 1358x694 for the smallest size the dialog can
        // take.
        QVERIFY2(minimum.width() + 8 <= kScreen.width() && minimum.height() + 34 <= kScreen.height(),
                 qPrintable(name + QStringLiteral(" needs at least %1x%2").arg(minimum.width()).arg(minimum.height())));
        d->hide();
    }

    // The quick settlement's face group (大单) adds height below the columns,
    // never width, and the dialog with it still fits; unticked it is as low
    // as before.
    void faceGroupAddsOnlyHeight()
    {
        MessageSpy messages;
        TForm_wxgl_kxkd_js_jdb d;
        d.show();
        QApplication::processEvents();
        // Size with the group folded away, kept as the reference for both later comparisons.
        const QSize low = d.frameGeometry().size();
        auto *face = d.findChild<QCheckBox *>("C_dd");
        // click() acts like the user's mouse and emits clicked() as well as toggled().
        // setChecked() would leave out clicked(), and a handler connected to that signal would not
        // run.
        face->click();
        QApplication::processEvents();
        const QSize tall = d.frameGeometry().size();
        // Confirms that the click really unfolded the group, so the size comparison that follows
        // is about the right state.
        QVERIFY(d.findChild<QWidget *>("GroupBox_dd")->isVisible());
        QCOMPARE(tall.width(), low.width());
        QVERIFY2(tall.height() > low.height(), qPrintable(QStringLiteral("%1 %2").arg(low.height()).arg(tall.height())));
        const QString off = offScreen(&d);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        face->click();
        QApplication::processEvents();
        // The second click must bring back exactly the first size. A dialog that grows by itself
        // but is not shrunk again would fail here.
        QCOMPARE(d.frameGeometry().size(), low);
    }

    // Every dialog class of the program is checked: as a registered screen
    // or in the table above. The sources are read for every class derived,
    // directly or not, from QDialog; a class others derive from is checked
    // through them.
    void everyDialogIsChecked()
    {
        QSet<QString> checked;
        for (const DialogFactory &f : dialogFactories())
            checked << QString::fromLatin1(f.name);
        {
            // The inner block ends the two spies once the screens have been created; the reading
            // of the sources that follows needs neither.
            MessageSpy messages;
            ModalSpy modal;
            for (const QString &key : ScreenRegistry::instance().keys()) {
                // create() makes the screen without opening it, which is enough to learn its
                // class. The unique_ptr deletes each one before the next is made, so the screens
                // do not pile up.
                std::unique_ptr<QWidget> w(ScreenRegistry::instance().create(key, menuSettings(key)));
                if (w)
                    checked << QString::fromLatin1(w->metaObject()->className());
            }
        }
        // Captures the class name and the text between the colon and the opening brace. "class A
        // final : public B, private C {" gives A and "public B, private C". A forward declaration
        // has no colon and does not match. An "enum class Kind : int {" does match, but baseName
        // then finds no access word in it and adds nothing.
        const QRegularExpression classHead(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:([^{;]+)\\{"));
        // Applied to the captured base list; each word following public, protected or private is
        // taken as one base, so multiple inheritance gives several entries.
        const QRegularExpression baseName(QStringLiteral("(?:public|protected|private)\\s+(\\w+)"));
        QHash<QString, QStringList> bases;
        // Reads headers below the source directory at run time, so a newly added dialog class is
        // noticed without anyone listing it here first.
        QDirIterator it(QStringLiteral(TARN_SOURCE_DIR), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Leaves out the tests' own classes and any path with a part beginning with "build",
            // such as a build-debug directory, where generated headers would otherwise be read as
            // sources.
            if (path.contains(QStringLiteral("/tests/")) || path.contains(QStringLiteral("/build")))
                continue;
            QFile f(path);
            // A header that cannot be opened fails the test; skipping it would quietly drop its
            // classes from the check.
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = classHead.globalMatch(text); m.hasNext();) {
                const auto head = m.next();
                for (auto b = baseName.globalMatch(head.captured(2)); b.hasNext();)
                    bases[head.captured(1)] << b.next().captured(1);
            }
        }
        // The dialog classes, and which of them others derive from.
        QSet<QString> dialogs, derivedFrom;
        // Repeats until a whole pass adds nothing, because the hash has no useful order and a
        // class may come up before its base. With A derived from B and B from QDialog, meeting A
        // first, pass one adds B, pass two adds A and pass three changes nothing and ends the
        // loop.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto c = bases.cbegin(); c != bases.cend(); ++c) {
                // Classes already found are skipped, so grew is set only by a new one. As the
                // number of classes is finite, the loop must end.
                if (dialogs.contains(c.key()))
                    continue;
                for (const QString &b : c.value()) {
                    if (b == QLatin1String("QDialog") || dialogs.contains(b)) {
                        dialogs << c.key();
                        grew = true;
                        // One dialog base is enough; the other bases of the class cannot change
                        // the answer.
                        break;
                    }
                }
            }
        }
        // Gathers the direct bases of every dialog class. QDialog and non-dialog bases land in the
        // set too, which does no harm, since it is used just to look up names from dialogs.
        // as_const keeps the loop from detaching the shared container.
        for (const QString &d : std::as_const(dialogs)) {
            for (const QString &b : bases.value(d))
                derivedFrom << b;
        }
        QStringList missing;
        for (const QString &d : std::as_const(dialogs)) {
            // Reported are dialog classes that no other dialog derives from and that are neither
            // checked nor excused. Shared base classes are left out because their derived classes
            // are measured in their place.
            if (!derivedFrom.contains(d) && !checked.contains(d) && !uncheckedDialogs().contains(d))
                missing << d;
        }
        // QSet order can differ between runs; sorting keeps the failure message the same.
        missing.sort();
        // With a wrong source directory or a pattern that stopped matching, dialogs would be
        // empty, missing would be empty too and the test would pass without checking anything. At
        // least 151 classes must be found.
        QVERIFY(dialogs.size() > 150);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // A message box with a long text (a database's own error text) fits.
    void longMessageFits()
    {
        // After the standard message and its line break come 30 numbered repeats with no line
        // break between them, so the box has to wrap the text itself to stay within the width.
        QString text = StandardMessageText(QStringLiteral("0"), QStringLiteral("1")) + QLatin1Char('\n');
        for (int i = 0; i < 30; ++i)
            text += QStringLiteral("ERROR: duplicate key value violates unique constraint \"khgl003_pkey\" 第%1行 ").arg(i);
        // Starts as a non-empty text so the test fails if the timer finds no message box. It is
        // replaced by offScreen's result, which is empty when all is well.
        QString off = QStringLiteral("not shown");
        // Queued before the call because ShowMessageBox blocks in its own loop; the timer fires
        // inside that loop, measures the box and closes it. There is no MessageSpy in this test,
        // as a real box must appear to be measured.
        QTimer::singleShot(0, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                off = offScreen(box);
                box->accept();
            }
        });
        ShowMessageBox(text, QStringLiteral("3"));
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    // Each place a refusal sends the user to is an item of the menu, shown
    // to a user with the rights, under the menu-bar entry it names.
    void whereKeptNamesMenuItems()
    {
        // Matches an accelerator in round or square brackets at the end of a caption: "维修管理(&W)"
        // becomes "维修管理", the form used in the paths.
        const QRegularExpression accelerator(QStringLiteral("[(\\[]&.[)\\]]$"));
        QStringList shownPaths;
        for (const MenuEntry &e : MainMenu::entries()) {
            // Hidden items, entries without a parent and entries that open no screen cannot be the
            // end of a path a user is sent to.
            if (e.has(MenuEntry::Hidden) || e.parentText().isEmpty() || e.screenText().isEmpty())
                continue;
            const MenuEntry *bar = MainMenu::find(e.parentText());
            // The parent must itself be a visible entry of the menu bar. An item under a hidden
            // entry could not be reached, and one under a deeper submenu would not fit the
            // two-part path.
            if (!bar || !bar->isMenuBarEntry() || bar->has(MenuEntry::Hidden))
                continue;
            QString barCaption = bar->captionText();
            barCaption.remove(accelerator);
            // The item's caption keeps its number, so the paths in WhereKept have to follow when
            // menu items are renumbered.
            shownPaths << barCaption + QStringLiteral("→") + e.captionText();
        }
        // Checks one known path first, so a change in how captions are joined or stripped shows up
        // here by itself before the whole list is compared.
        QVERIFY(shownPaths.contains(QStringLiteral("维修管理→12.维修数据定义")));
        for (const QString &path : WhereKept::all())
            QVERIFY2(shownPaths.contains(path), qPrintable(path));
    }

    // The vehicle pick list of the quick order drops over the fields below
    // the plate: the screen keeps its size while it shows, and when the
    // vehicle is picked and its data (customer, debt, last visit) arrives.
    void pickListDoesNotGrowTheScreen()
    {
        // The plate and its second form both contain the "A56" typed below, so the row can be
        // found by it. The customer name is long on purpose: it is what might push the screen
        // wider when it is filled in.
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khmc, khbm, SOFT_ZFDMC) VALUES ('京A5678', 'JA5678', "
                  "'北京市朝阳区第一汽车运输有限公司车队', 'K01', ?)",
                  {LoginContext().ShopCode});
        // A settled visit: the screen shows its date and mileage beside the plate.
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC, cphm, rk_bs, ywrq, lc) VALUES ('WX-FIT-1', ?, '京A5678', '5', "
                  "'2024-03-15 10:20:30', '123456789')",
                  {LoginContext().ShopCode});
        MessageSpy messages;
        ModalSpy modal;
        QSize before, during, after;
        bool listShown = false, inside = false;
        QString picked, lastVisit;
        modal.script << [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            before = w->frameGeometry().size();
            // Both are fetched before typing, while the list is still hidden; findChild finds
            // hidden children too.
            auto *head = w->findChild<QWidget *>("RepairHeadBlock");
            auto *list = w->findChild<QWidget *>("GridEh_cphm");
            typeInput(w, "cphm", "A56");
            // Polls for up to 3 seconds while events keep running, and goes on as soon as the list
            // shows. A fixed wait would be slower or could end too early.
            listShown = QTest::qWaitFor([&] { return list && list->isVisible(); }, 3000); // once typing pauses
            // The list's rectangle is converted to the head block's coordinates, which requires
            // the block to be an ancestor of the list. Lying inside its rect means that the list
            // covers existing fields and is not cut off at the block's edge.
            inside = list && head && head->rect().contains(QRect(list->mapTo(head, QPoint(0, 0)), list->size()));
            during = w->frameGeometry().size();
            if (list) {
                // Picks with the keyboard: Down is sent to the plate field, Return to the list.
                // Picking has to go through the widgets, because it is what brings in the customer
                // and last visit.
                QTest::keyClick(w->findChild<QLineEdit *>("cphm"), Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            }
            QApplication::processEvents();
            // Read back so the test can prove that the data arrived; an unchanged size would mean
            // little if nothing had been filled in.
            picked = w->findChild<QLineEdit *>("khmc")->text();
            lastVisit = w->findChild<QLabel *>("L_lc")->text();
            after = w->frameGeometry().size();
            w->hide();
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open("TForm_wxgl_kxkd", menuSettings("TForm_wxgl_kxkd")));
        QVERIFY(listShown);
        QVERIFY(inside);
        QCOMPARE(during, before);
        // Compares the size alone by placing it at 0,0; where the window stands is covered by
        // everyScreenFits.
        QVERIFY(kScreen.contains(QRect(QPoint(0, 0), during)));
        QCOMPARE(picked, QString("北京市朝阳区第一汽车运输有限公司车队"));
        QVERIFY2(lastVisit.contains("123456789"), qPrintable(lastVisit));
        QCOMPARE(after, before);
    }

    // While a screen is open the business guide steps back; it comes back
    // when the screen closes, and a screen opened while it is hidden by
    // its user leaves it hidden.
    void guideStepsBackWhileAScreenIsOpen()
    {
        TForm_main main;
        main.show();
        // The guide belongs to the main window, so the pointer stays good for as long as main
        // lives.
        QWidget *guide = main.guide();
        QVERIFY(guide && guide->isVisible());
        MessageSpy messages;
        ModalSpy modal;
        // Starts true, the failing value, so that a script which never ran cannot pass for a guide
        // that stepped back.
        bool guideShown = true;
        QRect frame;
        modal.script << [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            guideShown = guide->isVisible();
            frame = w->frameGeometry();
            w->hide();
            return 0;
        };
        QVERIFY(main.clickItem("J3_1")); // 1.入库单
        // Confirms that the click opened the expected screen and no other modal window.
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_rkd"});
        QVERIFY(!guideShown);
        // By now the screen has closed and clickItem has returned, so the guide has to be back
        // already, without further waiting.
        QVERIFY(guide->isVisible());
        QVERIFY(!frame.intersects(QRect(guide->pos(), guide->frameGeometry().size())) || !guideShown);

        // From here the guide counts as put away by the user before the screen opens.
        guide->hide();
        modal.script << [&](QWidget *w) {
            guideShown = guide->isVisible();
            w->hide();
            return 0;
        };
        QVERIFY(main.clickItem("J3_1"));
        QVERIFY(!guideShown);
        // Closing a screen may bring back just what opening it hid. Showing the guide regardless
        // would undo the user's choice.
        QVERIFY(!guide->isVisible());
        main.hide();
    }

    // Minimising a window (the window manager hides it) leaves it open: its
    // modal loop goes on, and restored it works as before with nothing lost.
    // The windows run through the real modal loops; each step runs from a
    // timer inside them, so a loop that ended early leaves the later steps
    // undone. A window manager minimises a screen together with the main
    // window it belongs to.
    void minimisingKeepsWindowsOpen_data()
    {
        QTest::addColumn<bool>("withScreen");
        // The first row minimises the main window by itself; the second opens a screen on top and
        // minimises both.
        QTest::newRow("main window") << false;
        QTest::newRow("screen and its main window") << true;
    }
    void minimisingKeepsWindowsOpen()
    {
        QFETCH(bool, withScreen);
        MessageSpy messages;
        TForm_main main;
        HideCounter hides;
        main.installEventFilter(&hides);
        QStringList opened;
        bool minimised = false, restored = false, screenKept = false;
        // Counts the ticks of the main window's loop: it goes from 0 to 3 over the three steps,
        // and the end of the test checks for exactly 3.
        int step = 0;
        QTimer tick;
        // The 50 ms between steps give the window system time to carry out a minimise or restore
        // before the next step reads the result.
        tick.setInterval(50);
        // The screen's own steps, run inside its loop.
        const auto driveScreen = [&] {
            // Started before the screen opens, because open() blocks until the screen closes. Its
            // ticks are then delivered by the screen's own modal loop, and the timer ends with
            // this lambda.
            QTimer inner;
            inner.setInterval(50);
            int screenStep = 0;
            connect(&inner, &QTimer::timeout, this, [&] {
                QWidget *screen = QApplication::activeModalWidget();
                // The main window runs modally here as well, so it can be the active modal widget
                // before the screen is up. Such ticks are let pass without using up a step.
                if (!screen || screen == &main)
                    return;
                auto *khcs = screen->findChild<QPlainTextEdit *>("khcs");
                switch (screenStep++) {
                case 0:
                    // A text typed before minimising and compared after restoring shows whether
                    // the screen kept its contents or was built anew.
                    if (khcs)
                        khcs->setPlainText("左前轮异响");
                    // Installed just before minimising, so the counter sees the hides that the
                    // system sends this screen.
                    screen->installEventFilter(&hides);
                    screen->showMinimized();
                    main.showMinimized();
                    break;
                case 1:
                    // Read one tick after the request. Both windows must be minimised, and
                    // reaching this step at all shows that the screen's loop is still running.
                    minimised = screen->isMinimized() && main.isMinimized();
                    // The main window is restored before the screen that stands in front of it.
                    main.showNormal();
                    screen->showNormal();
                    break;
                case 2:
                    screenKept = screen->isVisible() && !screen->isMinimized() && khcs
                                 && khcs->toPlainText() == "左前轮异响";
                    // Closing ends the screen's modal loop, which lets open() return and the outer
                    // steps go on.
                    screen->close();
                    break;
                default:
                    break;
                }
            });
            inner.start();
            ScreenRegistry::instance().open("TForm_wxgl_kxkd", menuSettings("TForm_wxgl_kxkd"));
            // Exactly 3 means that minimising, restoring and the final check all ran inside the
            // loop. Had minimising ended the loop, the count would have stopped at 1.
            return screenStep == 3;
        };
        connect(&tick, &QTimer::timeout, this, [&] {
            switch (step++) {
            case 0:
                if (withScreen) {
                    // The outer timer rests while the screen is open, so that the inner timer
                    // alone drives the steps there.
                    tick.stop();
                    // The order of the operands matters: driveScreen() sets screenKept. Written
                    // the other way round, the false that screenKept starts with would end the
                    // expression and the screen would not be opened.
                    screenKept = driveScreen() && screenKept;
                    tick.start();
                } else {
                    main.showMinimized();
                }
                break;
            case 1:
                // In the row with a screen, minimised was already read inside the screen's loop
                // and both windows are back by now, so it must not be overwritten here.
                if (!withScreen)
                    minimised = main.isMinimized();
                main.showNormal();
                break;
            case 2: {
                restored = main.isVisible() && !main.isMinimized();
                // This spy lives for the one step only, as the rest of the test needs the real
                // modal loops. Opening a screen from the menu shows that the restored main window
                // still works.
                ModalSpy modal;
                modal.script << [](QWidget *s) { s->hide(); return 0; };
                restored = restored && main.clickItem("J3_1"); // 1.入库单
                opened = modal.shown;
                // Has to be queued before close(), because the exit question is asked during it.
                messages.choices << Seams::Answer::No; // no backup at the exit question
                // No further step is wanted; stopping first keeps step at 3 while the window
                // closes.
                tick.stop();
                main.close();
                break;
            }
            default:
                break;
            }
        });
        tick.start();
        // Blocks until the main window closes in the last step. Everything above is set up before
        // it, and the checks below read what the timers left behind.
        Seams::execModal(&main);
        tick.stop();
        QVERIFY(minimised);
        // Minimising reached the windows as the system's hide, the way a window manager reports it.
        QVERIFY(hides.spontaneous > 0);
        QCOMPARE(step, 3); // the main window's loop ran until it was closed
        QVERIFY(restored);
        QCOMPARE(opened, QStringList{"TForm_jhgl_rkd"});
        if (withScreen)
            QVERIFY(screenKept);
        // The exit question came once, from the close, not from the minimising.
        QCOMPARE(messages.texts().count(MainOps::exitQuestionText()), 1);
    }

    // The business guide stays on top, so it steps back for every modal
    // window, the exit question and other message boxes too, and comes back
    // when it closes; a message box is wide enough for its title.
    void guideStepsBackForEveryModalWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("message box") << "message";
        QTest::newRow("question") << "question";
        QTest::newRow("exit question") << "exit";
        QTest::newRow("dialog") << "dialog";
    }
    void guideStepsBackForEveryModalWindow()
    {
        QFETCH(QString, kind);
        // The caption belongs to a context shared with the other tests, so it is kept here and put
        // back at the end. The long one set meanwhile makes a box sized by its short message alone
        // too narrow.
        const QString caption = LoginContext().MessageCaption;
        LoginContext().MessageCaption = "Orvane汽修服务中心东城区第一分店";
        TForm_main main;
        main.show();
        QApplication::setActiveWindow(&main);
        QWidget *guide = main.guide();
        QVERIFY(guide && guide->isVisible());
        bool seen = false, guideShown = true;
        int boxWidth = 0;
        QString title;
        // Queued before the window opens and run by whichever modal loop starts next, so one
        // closure serves all four kinds of window.
        QTimer::singleShot(0, this, [&] {
            QWidget *top = QApplication::activeModalWidget();
            seen = top != nullptr;
            // With no modal window there is nothing to read, and seen stays false for the check
            // below to report.
            if (!top)
                return;
            guideShown = guide->isVisible();
            title = top->windowTitle();
            boxWidth = top->width();
            // reject() answers a message box the way Esc does; for the exit question that means
            // not leaving. Other windows are simply closed.
            if (auto *box = qobject_cast<QMessageBox *>(top))
                box->reject();
            else
                top->close();
        });
        if (kind == "message") {
            ShowMessageBox("数据保存成功！", "1", "1");
        } else if (kind == "question") {
            ShowMessageBox("确认充值吗?", "1", "2");
        } else if (kind == "exit") {
            main.close(); // Esc on the question: the program goes on
            // A refused exit question must leave the main window open.
            QVERIFY(main.isVisible());
        } else {
            // A plain QDialog that uses neither the message helpers nor the screen registry: the
            // guide has to step back for it too, so hiding it in those helpers alone would not be
            // enough.
            QDialog d(&main);
            d.setWindowTitle("对话框");
            d.exec();
        }
        QVERIFY(seen);
        QVERIFY(!guideShown);
        // The guide may come back a moment after the modal window has closed, so the test waits
        // for it for up to 2 seconds.
        QVERIFY(QTest::qWaitFor([&] { return guide->isVisible(); }, 2000));
        // The plain dialog is left out: its title was set above and nothing sizes it to suit.
        if (kind != "dialog") {
            QCOMPARE(title, LoginContext().MessageCaption);
            // Room beside the title for the title bar's icon and its three buttons.
            const int needed = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 120;
            // A title 300 pixels wide asks for a box of at least 420. The failure text gives both
            // widths, actual first.
            QVERIFY2(boxWidth >= needed, qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(needed)));
        }
        LoginContext().MessageCaption = caption;
        main.hide();
    }
};

// A screen of 1366x728: a 1366x768 desktop less a 40-pixel taskbar.
int main(int argc, char **argv) { return TestSupport::runOnDesk<TestScreenFit>(argc, argv); }

#include "tst_screen_fit.moc"
