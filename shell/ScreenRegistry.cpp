/*
 * Keeps a table from screen key to factory and accepted settings, and runs a screen from creation
 * to closing. A request from the menu or from another screen reaches open(), which has create()
 * check the settings, build the widget and place it, then hands it to exec() for the modal run.
 * The table is filled on the first call of instance(), while the opener that lets subsystems reach
 * it is installed during static initialisation. The list of open screens and the window that steps
 * aside are shared by nested calls, so a screen opened from another screen runs through the same
 * path.
 */
#include "shell/ScreenRegistry.h"

#include "core/common/GuideRefresh.h"
#include "core/common/ScreenOpener.h"
#include "accounts/TForm_tjbb_crkdzd.h"
#include "accounts/TForm_zwgl_rkcwsh.h"
#include "accounts/TForm_zwgl_xscwsh.h"
#include "accounts/TForm_zwgl_yfkjs.h"
#include "accounts/TForm_zwgl_yfklscx.h"
#include "accounts/TForm_zwgl_yskjs.h"
#include "accounts/TForm_zwgl_ysklscx.h"
#include "accounts/TForm_tjbb_fjfytjbb.h"
#include "accounts/TForm_tjbb_khphb.h"
#include "accounts/TForm_tjbb_kczzc.h"
#include "accounts/TForm_tjbb_pjphb.h"
#include "accounts/TForm_tjbb_rktjbb.h"
#include "accounts/TForm_tjbb_wxcltjbb.h"
#include "accounts/TForm_tjbb_wxtjbb.h"
#include "accounts/TForm_tjbb_wxxmtctj.h"
#include "accounts/TForm_tjbb_wxxmtjbb.h"
#include "accounts/TForm_tjbb_xstjbb.h"
#include "accounts/TForm_tjbb_zjlsz.h"
#include "accounts/TForm_zwgl_fykz.h"
#include "accounts/TForm_zwgl_gdzc_zcjscx.h"
#include "accounts/TForm_zwgl_gdzc_zclb.h"
#include "accounts/TForm_zwgl_gzhs_gzzfcx.h"
#include "accounts/TForm_zwgl_gzhs_zfgz.h"
#include "accounts/TForm_zwgl_qtsr.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/TForm_jcda_pjmcdy.h"
#include "masterdata/TForm_jcda_pjzldy.h"
#include "masterdata/TForm_jcda_qckcdj.h"
#include "masterdata/TForm_jcda_qcsjcsh.h"
#include "masterdata/TForm_jcda_qcyfkdj.h"
#include "masterdata/TForm_jcda_qcyskdj.h"
#include "masterdata/TForm_jcda_ygzldy.h"
#include "masterdata/TForm_khgl_gysda.h"
#include "masterdata/TForm_khgl_khda.h"
#include "masterdata/TForm_khgl_clda.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/TForm_jhgl_dbd.h"
#include "purchasing/TForm_jhgl_dhd.h"
#include "stock/TForm_kcgl_kccx.h"
#include "stock/TForm_kcgl_kcxg.h"
#include "stock/TForm_kcgl_pjbscx.h"
#include "stock/TForm_kcgl_pjjy.h"
#include "stock/TForm_kcgl_pjqh.h"
#include "stock/TForm_kcgl_pjtccx.h"
#include "stock/TForm_kcgl_pjtc.h"
#include "stock/TForm_kcgl_kcjccx.h"
#include "stock/TForm_kcgl_pdd.h"
#include "stock/TForm_kcgl_pdlscx.h"
#include "shell/admin/TForm_sjwh_kcymjc.h"
#include "stock/TForm_kcgl_pjbs.h"
#include "purchasing/TForm_jhgl_rkd.h"
#include "purchasing/PendingPurchaseList.h"
#include "purchasing/TForm_jhgl_dhlscx.h"
#include "purchasing/TForm_jhgl_pjmx.h"
#include "purchasing/TForm_jhgl_rkd_lscx.h"
#include "purchasing/TForm_jhgl_rklscx.h"
#include "purchasing/TForm_jhgl_thd.h"
#include "sales/SalesCompanions.h"
#include "sales/TForm_xsgl_bjd.h"
#include "sales/TForm_xsgl_dbd.h"
#include "sales/TForm_xsgl_jjcl.h"
#include "sales/TForm_xsgl_thd.h"
#include "sales/TForm_xsgl_xsd.h"
#include "sales/TForm_xsgl_bjlscx.h"
#include "sales/TForm_xsgl_pjmx.h"
#include "sales/TForm_xsgl_xsd_lscx.h"
#include "sales/TForm_xsgl_xslscx.h"
#include "sales/TForm_xsgl_xslscx_dsh.h"
#include "sales/TForm_xsgl_xslscx_zc.h"
#include "sales/TForm_xsgl_xszkcx.h"
#include "sales/TForm_xsgl_pjjccx.h"
#include "sales/TForm_xsgl_pjjrcx.h"
#include "report/TForm_Report.h"
#include "repair/TForm_wxgl_jcd.h"
#include "repair/TForm_wxgl_jsd.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "repair/TForm_wxgl_lld.h"
#include "repair/TForm_wxgl_ls_ccjs.h"
#include "repair/TForm_wxgl_ls_jccl.h"
#include "repair/TForm_wxgl_ls_zxcl.h"
#include "repair/TForm_wxgl_lskhcx.h"
#include "repair/TForm_wxgl_pgd.h"
#include "repair/TForm_wxgl_wxhfcx.h"
#include "repair/TForm_wxgl_wxls_mx.h"
#include "repair/TForm_wxgl_yydj.h"
#include "repair/TForm_wxgl_wxzkcx.h"
#include "repair/TForm_wxgl_yskjs.h"
#include "repair/TForm_wxgl_yskjs_bxsb.h"
#include "repair/TForm_wxgl_ysklscx.h"
#include "repair/TForm_wxgl_wxsjdy.h"
#include "services/TForm_bxgl_bxxzdy.h"
#include "services/TForm_gjgl_gjdj.h"
#include "services/TForm_gjgl_gjjy.h"
#include "services/TF_bxmain.h"
#include "repair/TForm_wxgl_wxxmdy_jdb.h"
#include "repair/TForm_wxgl_ygzldy.h"
#include "shell/admin/TForm_sjwh_backdata.h"
#include "shell/admin/TForm_sjwh_backdata_list.h"
#include "shell/admin/TForm_sjwh_xgmm.h"
#include "shell/admin/TForm_sjwh_xtrz.h"
#include "shell/admin/TForm_sjwh_xtzt.h"
#include "shell/admin/TForm_sjwh_xtcs.h"
#include "shell/admin/TForm_sjwh_xtyh.h"
#include "shell/TForm_help_gywm.h"
#include "shell/TForm_help_ywdh.h"
#include "shell/TForm_sjwh_mrtx.h"
#include "shell/admin/TForm_sjwh_qcywsj.h"
#include "shell/admin/TForm_sjwh_zctbjtp.h"
#include "shell/admin/TForm_sjwh_zylsjl.h"
#include "shell/TForm_user_change.h"
#include "shell/admin/TForm_sjwh_sdxt.h"
#include "services/TForm_xcmr_fk.h"
#include "services/TForm_xcmr_jfdy.h"
#include "services/TForm_xcmr_klxdy.h"
#include "services/TForm_xcmr_mrxmdy.h"
#include "services/TForm_xcmr_mr_1.h"
#include "services/TForm_xcmr_mr_2.h"
#include "services/TForm_xcmr_cz_ks.h"
#include "services/TForm_xcmr_cz_czls.h"
#include "services/TForm_xcmr_xcmrls.h"
#include "services/TForm_xcmr_xcmrls_mx.h"
#include "services/TForm_xcmr_fk_xc.h"
#include "services/TForm_xcmr_xckcx.h"
#include "services/TForm_xcmr_xc.h"
#include "services/TForm_xcmr_xclscx.h"
#include "services/TForm_xcmr_zsxmdy.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <cmath>
#include <stdexcept>

namespace {
// The screens built so far. A screen whose line is missing here leaves its
// menu items present and disabled.
void registerBuiltScreens(ScreenRegistry &r)
{
    // The key of each line is the class name from the screen's meta object, and its accepted
    // settings are worked out at compile time from the setters the class has. Renaming a class
    // therefore changes the key its openers must use, and adding a setter is enough to make the
    // screen accept that setting. The order of the lines has no effect, since the entries go into
    // a hash.
    r.add<TForm_user_change>();
    r.add<TForm_sjwh_sdxt>();
    r.add<TForm_help_gywm>();
    r.add<TForm_sjwh_xtcs>();
    r.add<TForm_sjwh_xtyh>();
    r.add<TForm_sjwh_xgmm>();
    r.add<TForm_sjwh_xtrz>();
    r.add<TForm_Report>();
    r.add<TForm_sjwh_xtzt>();
    r.add<TForm_sjwh_backdata>();
    r.add<TForm_sjwh_backdata_list>();
    r.add<TForm_jcda_pjmcdy>();
    r.add<TForm_jcda_jbxxsz>();
    r.add<TForm_khgl_clda>();
    r.add<TForm_jcda_pjzldy>();
    r.add<TForm_jcda_qckcdj>();
    r.add<TForm_jcda_qcyskdj>();
    r.add<TForm_jcda_qcyfkdj>();
    r.add<TForm_jcda_qcsjcsh>();
    r.add<TForm_jcda_ygzldy>();
    r.add<TForm_khgl_khda>();
    r.add<TForm_khgl_gysda>();
    r.add<TForm_wxgl_wxsjdy>();
    r.add<TForm_gjgl_gjdj>();
    r.add<TForm_gjgl_gjjy>();
    r.add<TForm_bxgl_bxxzdy>();
    r.add<TF_bxmain>();
    r.add<TForm_wxgl_wxxmdy_jdb>();
    r.add<TForm_wxgl_ygzldy>();
    r.add<TForm_zwgl_gzhs_zfgz>();
    r.add<TForm_zwgl_gzhs_gzzfcx>();
    r.add<TForm_zwgl_gdzc_zclb>();
    r.add<TForm_zwgl_gdzc_zcjscx>();
    r.add<TForm_zwgl_fykz>();
    r.add<TForm_zwgl_qtsr>();
    r.add<TForm_tjbb_zjlsz>();
    r.add<TForm_jhgl_rkd>();
    r.add<TForm_wxgl_jcd>();
    r.add<TForm_wxgl_kxkd>();
    r.add<TForm_wxgl_lskhcx>();
    r.add<TForm_wxgl_wxhfcx>();
    r.add<TForm_wxgl_ls_zxcl>();
    r.add<TForm_wxgl_ls_jccl>();
    r.add<TForm_wxgl_wxls_mx>();
    r.add<TForm_wxgl_pgd>();
    r.add<TForm_wxgl_lld>();
    r.add<TForm_wxgl_jsd>();
    r.add<TForm_wxgl_ls_ccjs>();
    r.add<TForm_xsgl_xsd>();
    r.add<TForm_xsgl_bjd>();
    r.add<TForm_xsgl_dbd>();
    r.add<TForm_xsgl_jjcl>();
    r.add<TForm_xsgl_thd>();
    r.add<TForm_xsgl_xslscx>();
    r.add<TForm_xsgl_bjlscx>();
    r.add<TForm_xsgl_xslscx_zc>();
    r.add<TForm_xsgl_xslscx_dsh>();
    r.add<TForm_xsgl_xszkcx>();
    r.add<TForm_xsgl_pjjrcx>();
    r.add<TForm_xsgl_pjjccx>();
    r.add<TForm_wxgl_yydj>();
    r.add<TForm_xcmr_fk>();
    r.add<TForm_xcmr_mrxmdy>();
    r.add<TForm_xcmr_klxdy>();
    r.add<TForm_xcmr_jfdy>();
    r.add<TForm_xcmr_mr_1>();
    r.add<TForm_xcmr_mr_2>();
    r.add<TForm_xcmr_cz_ks>();
    r.add<TForm_xcmr_cz_czls>();
    r.add<TForm_xcmr_xcmrls>();
    r.add<TForm_xcmr_xcmrls_mx>();
    r.add<TForm_xcmr_fk_xc>();
    r.add<TForm_xcmr_xckcx>();
    r.add<TForm_xcmr_xc>();
    r.add<TForm_xcmr_xclscx>();
    r.add<TForm_xcmr_zsxmdy>();
    r.add<TForm_tjbb_crkdzd>();
    r.add<TForm_tjbb_fjfytjbb>();
    r.add<TForm_tjbb_khphb>();
    r.add<TForm_tjbb_kczzc>();
    r.add<TForm_tjbb_pjphb>();
    r.add<TForm_tjbb_rktjbb>();
    r.add<TForm_tjbb_wxcltjbb>();
    r.add<TForm_tjbb_wxtjbb>();
    r.add<TForm_tjbb_wxxmtctj>();
    r.add<TForm_tjbb_wxxmtjbb>();
    r.add<TForm_tjbb_xstjbb>();
    r.add<TForm_jhgl_dhd>();
    r.add<TForm_jhgl_dbd>();
    r.add<TForm_jhgl_thd>();
    r.add<TForm_jhgl_rklscx>();
    r.add<TForm_jhgl_rkd_lscx>(); // the part histories other screens open
    r.add<TForm_xsgl_xsd_lscx>();
    r.add<TForm_jhgl_pjmx>(); // the document lines windows other screens open
    r.add<TForm_xsgl_pjmx>();
    r.add<TForm_jhgl_rklscx_dsh>();
    r.add<TForm_jhgl_rklscx_zc>();
    r.add<TForm_jhgl_dhlscx>();
    r.add<TForm_kcgl_kccx>();
    r.add<TForm_kcgl_kcxg>();
    r.add<TForm_kcgl_pjtccx>();
    r.add<TForm_kcgl_pjbscx>();
    r.add<TForm_kcgl_pjqh>();
    r.add<TForm_kcgl_pjjy>();
    r.add<TForm_wxgl_wxzkcx>();
    r.add<TForm_wxgl_yskjs>();
    r.add<TForm_wxgl_yskjs_bxsb>();
    r.add<TForm_wxgl_ysklscx>();
    r.add<TForm_kcgl_pjtc>();
    r.add<TForm_kcgl_pjbs>();
    r.add<TForm_kcgl_kcjccx>();
    r.add<TForm_kcgl_pdd>();
    r.add<TForm_kcgl_pdlscx>();
    r.add<TForm_sjwh_kcymjc>();
    // A month closed: an open business guide counts again.
    TForm_sjwh_kcymjc::afterClosing() = [] { GuideRefresh::request(); };
    r.add<TForm_sjwh_zylsjl>();
    r.add<TForm_sjwh_qcywsj>();
    r.add<TForm_sjwh_zctbjtp>();
    r.add<TForm_sjwh_mrtx>();
    r.add<TForm_help_ywdh>();
    r.add<TForm_zwgl_yfkjs>();
    r.add<TForm_zwgl_yfklscx>();
    r.add<TForm_zwgl_yskjs>();
    r.add<TForm_zwgl_ysklscx>();
    r.add<TForm_zwgl_rkcwsh>();
    r.add<TForm_zwgl_xscwsh>();
    // This still runs inside the initialiser of the static in instance(), so nothing called from
    // here may call instance() itself; the registry is passed as r for that reason.
    PurchaseCompanions::installBuilt();
    SalesCompanions::installBuilt();
}

// What a window frame adds to a screen's size: the borders and the title bar.
const QSize kFrame(8, 34);

// Relies on the default floating-point rounding mode, in which nearbyint takes a half to the even
// neighbour: 5 gives 2.5 and then 2, 7 gives 3.5 and then 4. Integer division would give 3 for the
// second. Negative input, from a window larger than the screen, follows the same rule.
int halfToEven(int n)
{
    return static_cast<int>(std::nearbyint(n / 2.0));
}

// Screens of the subsystems open one another through the opener seam below
// them; the registry stands behind it from the start of the program (and of
// every test program), built on the first use.
const bool kOpenerInstalled = [] {
    // The lambdas call instance() only when they are used, so installing them creates no registry
    // and registers no screen during static initialisation. They capture nothing, which leaves no
    // lifetime to watch.
    Screens::installOpener(ScreenOpener{
        [](const QString &key) { return ScreenRegistry::instance().has(key); },
        [](const QString &key, const ScreenSettings &s, QWidget *parent) {
            return ScreenRegistry::instance().create(key, s, parent);
        },
        [](const QString &key, const ScreenSettings &s, QWidget *parent) {
            return ScreenRegistry::instance().open(key, s, parent);
        }});
    // The value itself carries no information; it lets the installation run as the initialiser of
    // a constant.
    return true;
}();
} // namespace

// Private in the class, so instance() is the only place that creates a registry.
ScreenRegistry::ScreenRegistry() = default;

ScreenRegistry &ScreenRegistry::instance()
{
    // The lambda runs once, on the first call, and the object is never deleted. It therefore stays
    // usable for code that runs while other static objects are being destroyed.
    static ScreenRegistry *r = [] {
        auto *reg = new ScreenRegistry();
        registerBuiltScreens(*reg);
        return reg;
    }();
    return *r;
}

void ScreenRegistry::add(const QString &key, Factory make, Accepts accepts)
{
    // A key that is already present is replaced, factory and accepted settings together, so the
    // last registration counts.
    m_entries.insert(key, Entry{std::move(make), accepts});
}

void ScreenRegistry::remove(const QString &key) { m_entries.remove(key); }

bool ScreenRegistry::has(const QString &key) const { return !key.isEmpty() && m_entries.contains(key); }

// An unknown key gives a default Accepts with every flag false, the same answer as for a screen
// without setters; has() tells the two apart.
ScreenRegistry::Accepts ScreenRegistry::accepts(const QString &key) const { return m_entries.value(key).accepts; }

// The order is that of the hash and must not be relied on; sort the result where it is shown.
QStringList ScreenRegistry::keys() const { return m_entries.keys(); }

QPoint ScreenRegistry::centredPosition(const QSize &screen, const QSize &window)
{
    // The 34 is the frame height of kFrame, taken off before halving. A window of 800 x 600 on a
    // screen of 1024 x 768 goes to x = 224 / 2 = 112 and y = 134 / 2 = 67. The result can be
    // negative for a large window; centredIn() corrects that.
    return QPoint(halfToEven(screen.width() - window.width()), halfToEven(screen.height() - window.height() - 34));
}

QWidget *ScreenRegistry::create(const QString &key, const ScreenSettings &s, QWidget *parent) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return nullptr;
    // The check comes before the factory runs, so a refused screen is never constructed. Only
    // settings that carry a value are tested: page 0 passes everywhere, page 2 needs setPage. The
    // caption and the centring are not tested, because they work on any widget.
    const Accepts &a = it->accepts;
    // An opener handing a screen a value it has no setter for is a fault of
    // the program, not of the person: refuse rather than show the wrong rows.
    if ((!s.documentKind.isEmpty() && !a.documentKind) || (s.filter.isSet() && !a.filter) || (s.runQuery && !a.runQuery)
        || (s.closingOnly && !a.closingOnly) || (s.readOnly && !a.readOnly) || (s.page > 0 && !a.page)
        || (s.part && !a.part) || (!s.documentNumber.isEmpty() && !a.documentNumber))
        throw std::runtime_error(QStringLiteral("窗口 %1 不接受打开它的设置").arg(key).toStdString());
    // The factory hands over the settings and runs the query last, so the query already sees the
    // filter and the other values.
    QWidget *w = it->make(s);
    // The flags are passed along because setParent with the parent alone would clear them and
    // embed the screen in the parent as a child widget. Qt::Window keeps it a window of its own.
    if (w && parent)
        w->setParent(parent, w->windowFlags() | Qt::Window);
    // Placed after the settings, which may have changed what the layout needs.
    if (w)
        place(w, s.centred);
    return w;
}

QRect ScreenRegistry::freeArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen a desktop of 1024 x 768 is assumed, so callers get a usable area.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint ScreenRegistry::centredIn(const QRect &area, const QSize &window)
{
    // centredPosition() counts from 0, so the corner of the area is added. In an area of 1024 x
    // 768 at (0, 0), a window of 1100 x 600 gets x = -38, which is raised to 0, and y = 67. The
    // title bar thus stays reachable and any excess runs out to the right and below.
    const QPoint p = area.topLeft() + centredPosition(area.size(), window);
    return QPoint(qMax(area.left(), p.x()), qMax(area.top(), p.y()));
}

void ScreenRegistry::place(QWidget *w, bool centred)
{
    // The size the layout gives the screen, as showing it would set it, so a
    // centred screen is centred by the size it is shown at.
    w->ensurePolished();
    // Activating the layout now applies its size limits, which would otherwise wait until the
    // screen is shown.
    if (w->layout())
        w->layout()->activate();
    // Qt sets WA_Resized once a size was set explicitly; such a size is kept, and only the others
    // are fitted to their contents.
    if (!w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    // A screen larger than the free area shrinks to it as far as its layout
    // allows; the grids take what is left.
    const QRect area = freeArea();
    // The largest client size that fits with its frame: an area of 1024 x 768 leaves 1016 x 734.
    const QSize room = area.size() - kFrame;
    // The minimum is applied after the limit, so it wins where the two conflict. A screen of 1200
    // x 700 with a minimum of 1100 x 500 is first cut to 1016 x 700 and then widened to 1100 x
    // 700.
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room).expandedTo(w->minimumSizeHint().expandedTo(w->minimumSize())));
    if (centred) {
        // Uses the size after shrinking; moving earlier would centre the old size.
        w->move(centredIn(area, w->size()));
    } else if (w->testAttribute(Qt::WA_Moved)) {
        // A screen placed by its own design stays inside the free area.
        const QSize outer = w->size() + kFrame;
        // QRect::right() is the last pixel inside, hence the + 1. In an area 1024 wide starting at
        // 0, a screen 800 wide has an outer width of 808, so x may be at most 216 and a wish of
        // 500 becomes 216. The inner qMax keeps the upper bound from falling below the lower one
        // when the screen is wider than the area, as qBound requires.
        const int x = qBound(area.left(), w->x(), qMax(area.left(), area.right() + 1 - outer.width()));
        const int y = qBound(area.top(), w->y(), qMax(area.top(), area.bottom() + 1 - outer.height()));
        w->move(x, y);
    }
}

bool ScreenRegistry::open(const QString &key, const ScreenSettings &s, QWidget *parent)
{
    std::unique_ptr<QWidget> w;
    // An unregistered key raises nothing but leaves w null, so it is tested separately from a
    // failed action.
    if (!RunAction([&] { w.reset(create(key, s, parent)); }) || !w)
        return false;
    QWidget *const shown = w.get();
    // The screen can be deleted during the modal run, by itself or with its parent. The guard then
    // turns null, and releasing w prevents a second delete; otherwise w frees the screen on
    // return.
    QPointer<QWidget> guard(shown);
    exec(shown);
    if (!guard) // the screen deleted itself when it closed
        (void)w.release();
    return true;
}

void ScreenRegistry::exec(QWidget *shown)
{
    QPointer<QWidget> guard(shown);
    // The business guide never covers a screen: it steps back while the
    // first screen is open and comes back when the last one closes.
    QPointer<QWidget> aside;
    // Only the outermost call finds no open screen, so only that call hides the window and
    // remembers it in its local variable. A nested call leaves aside null and does not bring the
    // window back too early. A window that was already hidden is not remembered either and stays
    // hidden.
    if (m_aside && m_aside != shown && m_aside->isVisible() && openScreens().isEmpty()) {
        aside = m_aside;
        aside->hide();
    }
    // Listed before the modal run, so a screen opened from within this one sees that it is not the
    // first.
    m_open << guard;
    Seams::execModal(shown);
    // The screen may be gone by now, so shown is only compared as an address and never
    // dereferenced. Entries whose widget was deleted are dropped in the same pass.
    m_open.removeIf([shown](const QPointer<QWidget> &p) { return !p || p.data() == shown; });
    // Null also when the window was destroyed while the screen was open.
    if (aside)
        aside->show();
}

QList<QWidget *> ScreenRegistry::openScreens() const
{
    // Entries of deleted widgets are skipped here and not removed, as the method is const; exec()
    // clears them.
    QList<QWidget *> out;
    for (const QPointer<QWidget> &p : m_open) {
        if (p)
            out << p.data();
    }
    return out;
}
