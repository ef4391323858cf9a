/*
 * Shows counters of pending work and buttons for main-menu items in a tool window that stays on
 * top. Opening the first page runs count_fresh(), which counts through Guide, then restyles each
 * label according to whether its link can be used now. A click on a label reaches eventFilter(),
 * goes through clickCounter() or clickClosing() to open(), and ends in ScreenRegistry with the
 * link's settings. The menu buttons and the banner go through TForm_main::clickItem() instead, so
 * the menu decides whether they act. The constructor must create the child widgets before it
 * installs the key filter on them.
 */
#include "shell/TForm_help_ywdh.h"

#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_main.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/GuideRefresh.h"
#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/TASPage.h"
#include "toolkit/TASPageControl.h"
#include "toolkit/myImage1.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <functional>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using Guide::Counter;

namespace {
// Title of page 0. The pages of buttonPages() follow it, so entry i of that list is page i + 1.
const QString kInfoPage = QStringLiteral("业务信息");

// The label is read as UTF-8 and the number follows in square brackets: a count of 3 gives the
// label plus "[3]".
QString counterText(const char *label, int n)
{
    return QString::fromUtf8(label) + QStringLiteral("[") + QString::number(n) + QStringLiteral("]");
}

ScreenSettings query(DocumentFilter filter = {})
{
    ScreenSettings s;
    s.filter = filter;
    s.runQuery = true;
    return s;
}

// Pages count from 1 here, because usable() reads page 0 as "no page asked for".
ScreenSettings page(int n)
{
    ScreenSettings s;
    s.page = n;
    return s;
}
} // namespace

// Joins each counter to a screen, the right it needs and the settings that narrow the screen to
// what was counted. A value outside the cases gives an empty Link.
TForm_help_ywdh::Link TForm_help_ywdh::linkOf(Counter c)
{
    const QString mrtx = QStringLiteral("TForm_sjwh_mrtx");
    const QString sales = QStringLiteral("TForm_zwgl_xscwsh");
    const QString purchase = QStringLiteral("TForm_zwgl_rkcwsh");
    // Several approval counters share one screen and one right; only the letters searched for in
    // the document number tell them apart, such as "XS" or "DB" on the sales screen.
    const auto numbers = [](const char *kind) { return query(DocumentFilter::numberContains(QString::fromLatin1(kind))); };
    switch (c) {
    case Counter::Received:
        return {QStringLiteral("TForm_wxgl_ls_jccl"), QStringLiteral("qx831"), query()};
    case Counter::InWork:
        return {QStringLiteral("TForm_wxgl_ls_zxcl"), QStringLiteral("qx832"), query()};
    case Counter::RepairChase:
        return {QStringLiteral("TForm_wxgl_wxzkcx"), QStringLiteral("qx834"), query(DocumentFilter::all())};
    case Counter::RepairVisit:
        return {QStringLiteral("TForm_wxgl_wxhfcx"), QStringLiteral("qx838"), query(DocumentFilter::all())};
    case Counter::Insurance:
        // The reminder links carry no right code, so usable() skips the permission test for them.
        // They differ only in the page they open.
        return {mrtx, {}, page(1)};
    case Counter::Compulsory:
        return {mrtx, {}, page(2)};
    case Counter::Inspection:
        return {mrtx, {}, page(3)};
    case Counter::Licence:
        return {mrtx, {}, page(4)};
    case Counter::Birthday:
        return {mrtx, {}, page(5)};
    case Counter::Appointments: {
        ScreenSettings s;
        s.readOnly = true;
        return {QStringLiteral("TForm_wxgl_yydj"), QStringLiteral("qx999"), s};
    }
    case Counter::SalesChase:
        // The date is taken whenever the link is built, so a guide left open overnight opens the
        // list up to the new day.
        return {QStringLiteral("TForm_xsgl_xszkcx"), QStringLiteral("qx152"), query(DocumentFilter::promisedUntil(Clock::today()))};
    case Counter::Overstock:
        return {QStringLiteral("TForm_kcgl_pjjy"), QStringLiteral("qx206"), {}};
    case Counter::Shortage:
        return {QStringLiteral("TForm_kcgl_pjqh"), QStringLiteral("qx205"), {}};
    case Counter::SalesApproval:
        return {sales, QStringLiteral("qx207"), numbers("XS")};
    case Counter::TransferApproval:
        return {sales, QStringLiteral("qx207"), numbers("DB")};
    case Counter::QuoteApproval:
        return {sales, QStringLiteral("qx207"), numbers("BJ")};
    case Counter::ReturnApproval:
        return {sales, QStringLiteral("qx207"), numbers("TH")};
    case Counter::ReceiptApproval:
        return {purchase, QStringLiteral("qx209"), numbers("RK")};
    case Counter::TransferInApproval:
        return {purchase, QStringLiteral("qx209"), numbers("RD")};
    case Counter::OrderApproval:
        return {purchase, QStringLiteral("qx209"), numbers("DH")};
    case Counter::PurchaseReturnApproval:
        return {purchase, QStringLiteral("qx209"), numbers("RT")};
    }
    return {};
}

// The last value sets afterPassword, so open() asks for the administrator password before this
// screen.
TForm_help_ywdh::Link TForm_help_ywdh::closingLink()
{
    ScreenSettings s;
    s.closingOnly = true;
    return {QStringLiteral("TForm_sjwh_kcymjc"), QStringLiteral("qx18"), s, true};
}

// Built once and returned by reference, so the constructor can hold on to its item lists. An item
// may stand on several pages: T7_8 is on pages 1 and 6, which is why button names carry the page
// number, Btn_1_T7_8 and Btn_6_T7_8.
const QList<QPair<QString, QStringList>> &TForm_help_ywdh::buttonPages()
{
    static const QList<QPair<QString, QStringList>> pages{
        {QStringLiteral("维修管理"),
         {"R8_1", "R8_5", "R8_7_3", "T7_8", "R8_2", "R8_3", "R8_4", "R8_6"}},
        {QStringLiteral("进货管理"), {"J3_1", "Z6_4", "J3_2_1", "T7_2"}},
        {QStringLiteral("销售管理"), {"X4_1", "Z6_3", "X4_2_1", "T7_1"}},
        {QStringLiteral("仓库管理"), {"K5_2", "K5_1"}},
        {QStringLiteral("帐务管理"), {"Z6_3", "Z6_5", "Z6_4", "Z6_6", "Z6_11", "Z6_13"}},
        {QStringLiteral("统计分析"), {"T7_1", "T7_2", "T7_6", "T7_7", "T7_8"}},
        {QStringLiteral("数据维护"), {"W1_3", "W1_4", "W1_6"}},
        {QStringLiteral("客户管理"), {"U8_3", "U8_1", "U8_2"}},
    };
    return pages;
}

namespace {
// The guide stays on top of its main window, so it steps back while any
// modal window is shown (a screen, a dialog, a message box such as the exit
// question) and comes back when the last one is gone. A guide its user hid
// stays hidden.
class ModalStepAside : public QObject {
public:
    // Being a child of the guide, the filter is destroyed with it, and Qt then drops it from the
    // application.
    explicit ModalStepAside(QWidget *guide) : QObject(guide), m_guide(guide) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        // The application filter sees the events of other kinds of objects too; the widget test is
        // what makes the cast below valid.
        if ((ev->type() != QEvent::Show && ev->type() != QEvent::Hide) || !obj->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(obj);
        if (!covers(w))
            return false;
        if (ev->type() == QEvent::Show) {
            // Only a visible guide is marked as stepped aside. A second modal window finds it
            // hidden already and leaves the mark alone, and a guide the user closed never gets
            // one.
            if (m_guide->isVisible()) {
                m_guide->hide();
                m_stepped = true;
            }
        } else if (m_stepped) {
            // The window leaves the modal list after its hide event: look once it has.
            QMetaObject::invokeMethod(this, [this] { comeBack(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A modal window other than the guide and the window it belongs to
    // (the main window runs modally itself).
    bool covers(const QWidget *w) const
    {
        return w != m_guide && w->isWindow() && w->windowModality() != Qt::NonModal && !w->isAncestorOf(m_guide);
    }
    void comeBack()
    {
        // Several hide events may queue several calls; once one has brought the guide back, the
        // rest end here.
        if (!m_stepped)
            return;
        // With a message box over a modal screen, closing the box still finds the screen visible.
        // The guide stays hidden and m_stepped stays set, so the screen's own hide event tries
        // again.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && covers(w))
                return;
        }
        m_stepped = false;
        m_guide->show();
    }
    QWidget *m_guide;
    bool m_stepped = false;
};
} // namespace

TForm_help_ywdh::TForm_help_ywdh(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_help_ywdh"));
    setWindowTitle(QStringLiteral("业务导航"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    QFont f = font();
    f.setPointSize(9);
    setFont(f);

    m_banner = new myImage1(this);
    m_banner->setObjectName(QStringLiteral("myImage1"));
    m_banner->setText(QStringLiteral("业务导航"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setFixedHeight(48);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setToolTip(QStringLiteral("更换用户"));
    m_banner->installEventFilter(this);

    MPageControl = new TASPageControl(this);
    MPageControl->setObjectName(QStringLiteral("MPageControl"));
    QStringList titles{kInfoPage};
    for (const auto &p : buttonPages())
        titles << p.first;
    MPageControl->setPages(titles);

    auto *infoLayout = new QVBoxLayout(MPageControl->page(0));
    infoLayout->addWidget(buildInfoPage(MPageControl->page(0)));

    for (int i = 0; i < buttonPages().size(); ++i) {
        TASPage *pg = MPageControl->page(i + 1);
        auto *grid = new QGridLayout(pg);
        const QStringList &items = buttonPages()[i].second;
        for (int j = 0; j < items.size(); ++j) {
            const MenuEntry *e = MainMenu::find(items[j]);
            auto *b = new QToolButton(pg);
            b->setObjectName(QStringLiteral("Btn_%1_%2").arg(i + 1).arg(items[j]));
            b->setText(e ? e->captionText() : items[j]);
            // refreshButtons() reads this property to ask the main window about the item.
            b->setProperty("menuItem", items[j]);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setMinimumSize(120, 60);
            // The main window is looked up at the click, not stored, and the name is copied into
            // the lambda because the loop's list reference does not outlive the constructor.
            connect(b, &QToolButton::clicked, this, [name = items[j]] {
                if (TForm_main *m = TForm_main::current())
                    m->clickItem(name);
            });
            m_buttons << b;
            // Four buttons to a row: j = 5 lands in row 1, column 1.
            grid->addWidget(b, j / 4, j % 4);
        }
        // The row after the last button takes the spare height, which keeps the buttons at the
        // top.
        grid->setRowStretch(grid->rowCount(), 1);
    }
    connect(MPageControl, &TASPageControl::pageChanged, this, [this] { MPageControlClick(MPageControl->pageIndex()); });

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_banner);
    l->addWidget(MPageControl, 1);
    resize(733, 450);
    move(0, 48);

    // The guide's own keys are read before any shortcut: a tool window
    // leaves its owner's shortcuts (the main window's Esc, Space, Enter,
    // Ctrl+Alt+R) working, and those must not act while the guide has the focus.
    installEventFilter(this);
    // Finds only children that exist by now, so widgets added later need the filter installed
    // separately. Labels and the banner already have it; Qt moves a repeated filter rather than
    // calling it twice.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The handler captures this guide, so the destructor has to clear it before the object is
    // gone.
    GuideRefresh::setHandler([this] { count_fresh(); });
    new ModalStepAside(this);
}

TForm_help_ywdh::~TForm_help_ywdh() { GuideRefresh::setHandler({}); }

QWidget *TForm_help_ywdh::buildInfoPage(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *l = new QVBoxLayout(panel);
    QString group;
    QGridLayout *grid = nullptr;
    int n = 0;
    for (const Guide::CounterInfo &c : Guide::counters()) {
        // A new box starts whenever the group differs from the previous counter's, so the counters
        // of one group must be adjacent in Guide::counters().
        if (group != QString::fromUtf8(c.group)) {
            group = QString::fromUtf8(c.group);
            auto *box = new QGroupBox(group, panel);
            grid = new QGridLayout(box);
            l->addWidget(box);
            n = 0;
        }
        auto *label = new QLabel(counterText(c.label, 0), panel);
        label->setObjectName(QString::fromLatin1(c.objectName));
        label->installEventFilter(this);
        // The two maps mirror each other: one finds the label to write a count into, the other
        // finds the counter behind a clicked label.
        m_counters.insert(c.counter, label);
        m_counterOf.insert(label, c.counter);
        // Five labels to a row, counted afresh in each box: n = 7 lands in row 1, column 2.
        grid->addWidget(label, n / 5, n % 5);
        ++n;
    }
    auto *closing = new QGroupBox(QStringLiteral("库存结存 →"), panel);
    auto *cl = new QHBoxLayout(closing);
    RzL_kcjc = new QLabel(QStringLiteral("未到结存日"), closing);
    RzL_kcjc->setObjectName(QStringLiteral("RzL_kcjc"));
    RzL_kcjc->setFixedWidth(90);
    RzL_kcjc->installEventFilter(this);
    cl->addWidget(RzL_kcjc);
    cl->addStretch();
    l->addWidget(closing);
    l->addStretch();
    return panel;
}

QLabel *TForm_help_ywdh::counterLabel(Counter c) const { return m_counters.value(c); }

void TForm_help_ywdh::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first showing initialises. When the guide returns after stepping aside, it keeps
    // its page and its counts.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_help_ywdh::FormShow()
{
    // The built-in administrator sees the counters at 0 until the page is chosen.
    if (!LoginContext().isBuiltInAdmin())
        count_fresh();
    else
        refreshButtons();
    const QSignalBlocker quiet(MPageControl); // choosing the first page here is no click
    MPageControl->setPageIndex(0);
}

void TForm_help_ywdh::MPageControlClick(int index)
{
    // For another page, the signal calls this method again with the index now equal, and that
    // second call does the refresh. Refreshing here as well would do the work twice.
    if (MPageControl->pageIndex() != index)
        MPageControl->setPageIndex(index); // emits pageChanged, which comes back here
    else if (index == 0)
        count_fresh();
    else
        refreshButtons();
}

void TForm_help_ywdh::count_fresh()
{
    // One date serves the whole pass, so counters computed around midnight do not mix two days.
    const QDate today = Clock::today();
    // A failure shows the database's text and leaves the counters computed so far.
    RunAction([&] {
        // Each label is written as soon as its count is known. If the third count fails, the first
        // two are new, while the later ones and m_closing keep their former values.
        for (const Guide::CounterInfo &c : Guide::counters())
            m_counters.value(c.counter)->setText(counterText(c.label, Guide::count(c.counter, today)));
        m_closing = Guide::closingReminder(today);
    });
    RzL_kcjc->setText(m_closing.text());
    RzL_kcjc->setFixedWidth(m_closing.due ? 307 : 90);
    // Whether a link works depends on rights and registered screens as well as on the counts, so
    // the styling is renewed at each recount.
    for (auto it = m_counters.constBegin(); it != m_counters.constEnd(); ++it)
        styleLink(it.value(), linkEnabled(it.key()));
    styleLink(RzL_kcjc, closingEnabled());
    refreshButtons();
}

// Follows the menu's present state. isReachable() also checks the parent menus, so an item under a
// disabled menu is greyed here too; without a main window the buttons are disabled.
void TForm_help_ywdh::refreshButtons()
{
    TForm_main *m = TForm_main::current();
    for (QToolButton *b : m_buttons)
        b->setEnabled(m && m->isReachable(b->property("menuItem").toString()));
}

bool TForm_help_ywdh::usable(const Link &link) const
{
    const ScreenRegistry &r = ScreenRegistry::instance();
    if (!r.has(link.screen) || (!link.code.isEmpty() && !HasPermission(link.code)))
        return false;
    const ScreenRegistry::Accepts a = r.accepts(link.screen);
    const ScreenSettings &s = link.settings;
    // Each clause reads "not asked for, or accepted by the screen". The SalesChase link sets a
    // filter and runQuery, so its screen must take both; the Insurance link sets only page 1 and
    // needs just page support.
    return (!s.filter.isSet() || a.filter) && (!s.runQuery || a.runQuery) && (!s.readOnly || a.readOnly)
        && (s.page == 0 || a.page) && (!s.closingOnly || a.closingOnly);
}

bool TForm_help_ywdh::linkEnabled(Counter c) const { return usable(linkOf(c)); }

bool TForm_help_ywdh::closingEnabled() const { return m_closing.due && usable(closingLink()); }

void TForm_help_ywdh::styleLink(QLabel *label, bool enabled)
{
    label->setProperty("linkEnabled", enabled);
    label->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QPalette p = label->palette();
    // The plain colour comes from the guide's palette, because the label's own may still hold the
    // blue of an earlier pass.
    p.setColor(QPalette::WindowText, enabled ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
    label->setPalette(p);
}

void TForm_help_ywdh::open(const Link &link)
{
    if (!usable(link))
        return;
    // Asked only once the link is known to be usable, so nobody types a password for a screen that
    // cannot open.
    if (link.afterPassword && !TForm_main::askAdministratorPassword())
        return;
    ScreenRegistry::instance().open(link.screen, link.settings);
}

void TForm_help_ywdh::clickCounter(Counter c)
{
    // Tests the link afresh instead of trusting the label's styling, which dates from the last
    // recount.
    if (linkEnabled(c))
        open(linkOf(c));
}

void TForm_help_ywdh::clickClosing()
{
    // Adds the condition that the closing is due, which open() does not check itself.
    if (closingEnabled())
        open(closingLink());
}

bool TForm_help_ywdh::runKey(const QKeyEvent *key, bool run)
{
    // Masking leaves out the keypad bit, so Enter on the numeric pad counts as a plain key.
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    std::function<void()> action;
    if (key->key() == Qt::Key_R && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        action = [] { ScreenRegistry::instance().open(QStringLiteral("TForm_Report")); };
    } else if (mods == Qt::NoModifier || mods == Qt::KeypadModifier) {
        switch (key->key()) {
        case Qt::Key_Space:
            action = [] {
                if (TForm_main *m = TForm_main::current())
                    m->clickItem(QStringLiteral("R8_6"));
            };
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = [] {
                if (TForm_main *m = TForm_main::current())
                    m->clickItem(QStringLiteral("J3_1"));
            };
            break;
        case Qt::Key_Escape:
            action = [this] { close(); };
            break;
        default:
            break;
        }
    }
    // With run false the caller only learns whether the key belongs to the guide; nothing is
    // carried out.
    if (action && run)
        action();
    return bool(action);
}

bool TForm_help_ywdh::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before it looks for shortcuts. Accepting it claims the key, which
    // then arrives as a KeyPress and runs the action once. Consuming that press also keeps Space
    // from clicking a focused button.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (runKey(key, event->type() == QEvent::KeyPress)) {
            event->accept();
            return true;
        }
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (watched == m_banner) {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (TForm_main *m = TForm_main::current())
                m->clickItem(QStringLiteral("W1_10"));
            return true;
        }
    } else if (label && (m_counterOf.contains(label) || label == RzL_kcjc)) {
        // Set by styleLink(); before the first recount the property is missing and reads as false,
        // so the label is not underlined under the mouse.
        const bool enabled = label->property("linkEnabled").toBool();
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave: {
            QFont f = label->font();
            f.setUnderline(enabled && event->type() == QEvent::Enter);
            label->setFont(f);
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (label == RzL_kcjc)
                    clickClosing();
                else
                    clickCounter(m_counterOf.value(label));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
