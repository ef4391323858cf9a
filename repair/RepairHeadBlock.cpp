/*
 * Builds the head of an order screen and carries its values between the widgets and a RepairHead.
 * Boxes and lists are registered by name while they are built, and the later methods find them by
 * that name. Typing a plate, customer code or customer name starts a delayed search whose hits
 * float under the box; picking a row fills the vehicle and customer fields. Some values have no
 * widget and live in members (m_cphmJm, m_khmcJm, m_bxgs, m_sbcs), so whatever fills the head must
 * set them too, or head() returns those of an earlier vehicle. The two kinds differ in which
 * widgets exist, which is why several look-ups test for null.
 */
#include "repair/RepairHeadBlock.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "masterdata/VehicleTarget.h"
#include "report/ReportFormats.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TypingPause.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// These captions are also the stored values: head() saves the text of the checked button and
// showHead() compares with it, so changing one orphans the orders saved with it.
const char *const kFuel[] = {"0", "1/4", "2/4", "3/4", "1"};

QString money(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥,0.00")); }

} // namespace

namespace {
// Five caption and box pairs a row: the head stays low enough for the line
// pages below on a 1366x768 desktop.
constexpr int kPairsPerRow = 5;
} // namespace

RepairHeadBlock::RepairHeadBlock(Kind kind, const Captions &captions, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("RepairHeadBlock"));
    const bool quick = kind == Kind::QuickOrder;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(3); // seven rows of fields: the line grids below take the height
    root->addLayout(m_grid);
    // Position of the next pair, advanced by place(), so the order of the calls below is the
    // layout. Counting from 0, pair 7 (wxlb) goes to row 1, grid columns 4 and 5.
    int row = 0, col = 0;
    auto place = [&](const QString &caption, QWidget *w) {
        m_grid->addWidget(new QLabel(caption, this), row, col * 2);
        m_grid->addWidget(w, row, col * 2 + 1);
        if (++col == kPairsPerRow) {
            col = 0;
            ++row;
        }
    };
    // The screen names every caption; a box it leaves out shows none.
    auto caption = [&](const char *name) { return captions.value(QLatin1String(name)); };
    // The name serves as object name, as key in m_edits and as key of the caption; the later
    // methods depend on it.
    auto edit = [&](const char *name, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        m_edits.insert(QLatin1String(name), e);
        place(caption(name), e);
        return e;
    };
    auto list = [&](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        // Editable, so a stored text that is no longer in the list can still be shown and saved
        // back.
        c->setEditable(true);
        m_lists.insert(QLatin1String(name), c);
        place(caption(name), c);
        return c;
    };
    edit("ywdh", true);
    edit("sgdh");
    jcrq = new QDateEdit(this);
    jcrq->setObjectName(QStringLiteral("jcrq"));
    jcrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(caption("jcrq"), jcrq);
    // Just one of the two maker widgets is built; m_zdyChoice tells setMaker() and head() which
    // one to use.
    if (quick) {
        edit("zdy")->setEnabled(false);
    } else {
        // The reception sheet shows its maker in a disabled drop-down.
        m_zdyChoice = new QComboBox(this);
        m_zdyChoice->setObjectName(QStringLiteral("zdy"));
        m_zdyChoice->setEnabled(false);
        place(caption("zdy"), m_zdyChoice);
    }
    edit("cphm");
    edit("khbh");
    edit("khmc");
    list("wxlb");
    list("wxfs");
    list("cxfl");
    list("jcr");
    edit("sxr");
    edit("lc");
    // The reception sheet has no xcbylc box, so code serving both kinds must allow for a null
    // look-up.
    if (quick)
        edit("xcbylc");
    ywgr = new QDateEdit(this);
    ywgr->setObjectName(QStringLiteral("ywgr"));
    ywgr->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    place(caption("ywgr"), ywgr);
    ywsj = new QTimeEdit(this);
    ywsj->setObjectName(QStringLiteral("ywsj"));
    ywsj->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // The time belongs to the date before it, so its caption stays empty.
    place(QString(), ywsj);
    auto *fuel = new QWidget(this);
    auto *fuelRow = new QHBoxLayout(fuel);
    fuelRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // The buttons share the parent fuel, which makes them exclude one another without touching
        // radio buttons elsewhere on the screen.
        auto *r = new QRadioButton(QLatin1String(kFuel[i]), fuel);
        r->setObjectName(QStringLiteral("ylb%1").arg(i));
        fuelRow->addWidget(r);
        m_fuel << r;
    }
    place(caption("ylb"), fuel);
    // The reception sheet builds neither date; clear(), head() and showHead() test the pointers
    // before using them.
    if (quick) {
        hfrq = new DateCheckEdit(QStringLiteral("hfrq"), this);
        place(caption("hfrq"), hfrq);
        hkrq = new DateCheckEdit(QStringLiteral("hkrq"), this);
        place(caption("hkrq"), hkrq);
    }
    // Read-only: these are filled from a vehicle, an appointment or a stored head, not typed.
    for (const char *name : {"cx", "syxz", "fdjh", "vinh", "dph", "cp", "csyc", "lxr", "dh", "dz", "yb"})
        edit(name, true);
    L_sqzje = new QLabel(this);
    L_sqzje->setObjectName(QStringLiteral("L_sqzje"));
    L_sqzje->setToolTip(QStringLiteral("欠款总金额"));
    place(QString(), L_sqzje);
    L_lc = new QLabel(this);
    L_lc->setObjectName(QStringLiteral("L_lc"));
    place(QString(), L_lc);
    // What arrives with a vehicle (its debt, its last visit) shows in the
    // room its cell has: the screen never widens when a plate is picked.
    for (QLabel *l : {L_sqzje, L_lc})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    khcs = new QPlainTextEdit(this);
    khcs->setObjectName(QStringLiteral("khcs"));
    // Tab moves on to the next widget instead of writing a tab character into the statement.
    khcs->setTabChangesFocus(true);
    gzzd = new QPlainTextEdit(this);
    gzzd->setObjectName(QStringLiteral("gzzd"));
    // With a line spacing of 16 pixels the box is at most 16 * 3 + 12 = 60 high.
    for (QPlainTextEdit *t : {khcs, gzzd}) // three lines each: the line grids below take the height
        t->setMaximumHeight(t->fontMetrics().lineSpacing() * 3 + 12);
    auto *texts = new QHBoxLayout;
    texts->addWidget(new QLabel(caption("khcs"), this));
    texts->addWidget(khcs);
    texts->addWidget(new QLabel(QStringLiteral("故\n障\n诊\n断"), this));
    texts->addWidget(gzzd);
    root->addLayout(texts);

    // Vehicle pick lists under the boxes.
    auto pickList = [&](const char *name, QList<GridColumn> cols) {
        // A child of the block but in no layout, so showing it does not push the fields apart;
        // placePickList() sets its position.
        auto *g = new ListGrid(QLatin1String(name), this);
        g->setColumns(cols);
        g->setFixedHeight(120);
        g->hide();
        // Watched for Escape, which closes the list instead of reaching the screen.
        g->installEventFilter(this);
        connect(g, &ListGrid::rowActivated, this, [this, g] { pickVehicle(g); });
        return g;
    };
    GridEh_cphm = pickList("GridEh_cphm", {GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("khmc", "客户名称", 120),
                                           GridColumn::text("khbm", "客户编号", 80)});
    GridEh_khbh = pickList("GridEh_khbh", {GridColumn::text("khbm", "客户编号", 80), GridColumn::text("khmc", "客户名称", 120),
                                           GridColumn::text("cphm", "车牌号码", 90)});
    GridEh_khmc = pickList("GridEh_khmc", {GridColumn::text("khmc", "客户名称", 120), GridColumn::text("khbm", "客户编号", 80),
                                           GridColumn::text("cphm", "车牌号码", 90)});
    // The callback reads m_pausedBox when it runs, not when the typing happened, so that field has
    // to name the box that is waiting.
    m_vehiclePause = new TypingPause(this, [this] {
        if (m_pausedBox)
            RunAction([this] { searchVehicles(m_pausedBox); });
    });
    const std::pair<const char *, ListGrid *> lookups[] = {{"cphm", GridEh_cphm}, {"khbh", GridEh_khbh}, {"khmc", GridEh_khmc}};
    for (auto [name, pick] : lookups) {
        QLineEdit *e = m_edits.value(QLatin1String(name));
        e->installEventFilter(this);
        // textEdited reports typing only. The setText calls in showHead(), pickVehicle() and
        // receiveAppointment() therefore start no search.
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &t) {
            // Settles the search of the box typed in before. This must come before m_pausedBox
            // changes, or that search would run with the new box.
            if (m_pausedBox && m_pausedBox != e)
                m_vehiclePause->flush();
            m_pausedBox = e;
            // An empty box needs no pause, so the waiting search is dropped and this one runs
            // directly.
            if (t.trimmed().isEmpty()) { // nothing to wait for: the list hides at once
                m_vehiclePause->cancel();
                searchVehicles(e);
            } else {
                m_vehiclePause->restart();
            }
        });
        (void)pick; // floats under its box (placePickList), outside the layout
    }
    // Its double click is handled in eventFilter, which calls nextService().
    if (quick)
        m_edits.value(QStringLiteral("xcbylc"))->installEventFilter(this);
}

void RepairHeadBlock::placeBesidePlate(QWidget *w)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    m_grid->getItemPosition(m_grid->indexOf(m_edits.value(QStringLiteral("cphm"))), &row, &column, &rows, &columns);
    // The pairs use grid columns 0 to 9, so column 10 is the first one free. The row is looked up,
    // so it stays right if fields are added before the plate.
    m_grid->addWidget(w, row, kPairsPerRow * 2); // at the end of the plate's row
}

void RepairHeadBlock::setMaker(const QString &name)
{
    if (!m_zdyChoice) {
        m_edits.value(QStringLiteral("zdy"))->setText(name);
        return;
    }
    // Emptied first, so the added name is the sole item. A combo box selects the first item added
    // to an empty list, and head() reads that current text.
    m_zdyChoice->clear();
    m_zdyChoice->addItem(name);
}

void RepairHeadBlock::setNumber(const QString &number) { m_edits.value(QStringLiteral("ywdh"))->setText(number); }

void RepairHeadBlock::fillLists()
{
    FillComboFromTable(m_lists.value(QStringLiteral("wxlb")), ComboSource::repairList(QStringLiteral("维修类别")));
    FillComboFromTable(m_lists.value(QStringLiteral("wxfs")), ComboSource::repairList(QStringLiteral("维修方式")));
    FillComboFromTable(m_lists.value(QStringLiteral("cxfl")), ComboSource::repairList(QStringLiteral("车型分类")));
    FillComboFromTable(m_lists.value(QStringLiteral("jcr")), ComboSource::staffWithRole(QStringLiteral("接车员")));
    // Filling may leave a row selected; without this reset a new order could be saved with a value
    // nobody chose.
    for (QComboBox *c : std::as_const(m_lists))
        c->setCurrentIndex(-1), c->setEditText(QString());
}

void RepairHeadBlock::focusFirst()
{
    // The parameter picks the starting box: "MC" the customer name, "DM" the customer code, and
    // any other value, an empty one included, the plate.
    const QString first = SystemParameters().wxjdsz;
    m_edits.value(first == QLatin1String("MC") ? QStringLiteral("khmc")
                  : first == QLatin1String("DM") ? QStringLiteral("khbh")
                                                 : QStringLiteral("cphm"))
        ->setFocus();
}

// These three trim for checks and comparisons; head() hands over the texts as typed.
QString RepairHeadBlock::plate() const { return m_edits.value(QStringLiteral("cphm"))->text().trimmed(); }
QString RepairHeadBlock::customerName() const { return m_edits.value(QStringLiteral("khmc"))->text().trimmed(); }
QString RepairHeadBlock::statement() const { return khcs->toPlainText().trimmed(); }

void RepairHeadBlock::clear()
{
    // ywdh is missing on purpose of this list: the number is set through setNumber() and survives
    // a clear. The null test is for xcbylc, which a reception sheet lacks.
    for (const char *n : {"sgdh", "cphm", "cx", "cp", "syxz", "csyc", "fdjh", "vinh", "dph", "khbh", "khmc", "dh", "lxr", "dz",
                          "yb", "sxr", "lc", "xcbylc"})
        if (QLineEdit *e = m_edits.value(QLatin1String(n)))
            e->clear();
    // A new order belongs to the operator logged in; showHead() replaces the name with the stored
    // one.
    setMaker(LoginContext().OperatorName);
    for (QComboBox *c : std::as_const(m_lists))
        c->setCurrentIndex(-1), c->setEditText(QString());
    // Nothing on the screen shows these, so a forgotten reset would carry the last vehicle's
    // values into the next order unnoticed.
    m_cphmJm.clear(), m_khmcJm.clear(), m_bxgs.clear(), m_sbcs.clear();
    for (QRadioButton *r : std::as_const(m_fuel)) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the moment.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    khcs->clear();
    gzzd->clear();
    L_sqzje->clear();
    L_lc->clear();
    L_lc->setToolTip(QString());
    // Read once, so the dates below agree even when midnight passes in between.
    const QDate today = Clock::today();
    jcrq->setDate(today);
    ywgr->setDate(today);
    ywsj->setTime(Clock::now().time());
    // The dates are suggestions: unchecked, they are saved as empty by head(). addMonths keeps to
    // the month's length, so 31 January suggests the last day of February; three days after 30
    // January is 2 February.
    if (hfrq) {
        hfrq->setDate(today.addMonths(1));
        hfrq->setChecked(false);
        hkrq->setDate(today.addDays(3));
        hkrq->setChecked(false);
    }
    GridEh_cphm->hide(), GridEh_khbh->hide(), GridEh_khmc->hide();
}

// Collects the head from the widgets and the hidden members. The order number is not part of what
// is filled here; callers have it in their OrderKey.
RepairHead RepairHeadBlock::head() const
{
    RepairHead h;
    // A box this kind does not have gives an empty text instead of a crash.
    auto t = [this](const char *n) {
        const QLineEdit *e = m_edits.value(QLatin1String(n));
        return e ? e->text() : QString();
    };
    // No null test here: the lists asked for below are built for both kinds.
    auto l = [this](const char *n) { return m_lists.value(QLatin1String(n))->currentText(); };
    h.sgdh = t("sgdh");
    h.jcrq = jcrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.zdy = m_zdyChoice ? m_zdyChoice->currentText() : t("zdy");
    h.cphm = t("cphm"), h.cphm_jm = m_cphmJm, h.khbh = t("khbh"), h.khmc = t("khmc"), h.khmc_jm = m_khmcJm;
    h.cx = t("cx"), h.cxfl = l("cxfl"), h.cp = t("cp"), h.fdjh = t("fdjh"), h.vinh = t("vinh"), h.dph = t("dph");
    h.syxz = t("syxz"), h.csyc = t("csyc"), h.dh = t("dh"), h.lxr = t("lxr"), h.dz = t("dz"), h.yb = t("yb");
    h.wxlb = l("wxlb"), h.wxfs = l("wxfs"), h.jcr = l("jcr"), h.sxr = t("sxr");
    // With no button checked, ylb is left untouched and so stays empty.
    for (QRadioButton *r : m_fuel)
        if (r->isChecked())
            h.ylb = r->text();
    h.lc = t("lc"), h.xcbylc = t("xcbylc");
    h.ywgrDate = ywgr->date().toString(QStringLiteral("yyyy-MM-dd"));
    h.ywgrTime = ywsj->time().toString(QStringLiteral("hh:mm:ss"));
    h.khcs = khcs->toPlainText(), h.gzzd = gzzd->toPlainText();
    // An unchecked date is saved as empty, whatever day the box shows.
    if (hfrq) {
        h.hfrq = hfrq->isChecked() ? hfrq->dateText() : QString();
        h.hkrq = hkrq->isChecked() ? hkrq->dateText() : QString();
    }
    h.bxgs = m_bxgs, h.sbcs = m_sbcs;
    return h;
}

// Fills the widgets from a stored head. Empty finish and reminder dates are skipped rather than
// reset, and the debt and last visit labels are not touched, so clear() has to run first when
// another order was on the screen.
void RepairHeadBlock::showHead(const RepairHead &h)
{
    auto set = [this](const char *n, const QString &v) {
        if (QLineEdit *e = m_edits.value(QLatin1String(n)))
            e->setText(v);
    };
    // Sets the text without looking for a matching row; head() reads the same text back.
    auto setL = [this](const char *n, const QString &v) { m_lists.value(QLatin1String(n))->setEditText(v); };
    setMaker(h.zdy);
    set("sgdh", h.sgdh), set("cphm", h.cphm), set("khbh", h.khbh), set("khmc", h.khmc);
    set("cx", h.cx), setL("cxfl", h.cxfl), set("cp", h.cp), set("fdjh", h.fdjh), set("vinh", h.vinh), set("dph", h.dph);
    set("syxz", h.syxz), set("csyc", h.csyc), set("dh", h.dh), set("lxr", h.lxr), set("dz", h.dz), set("yb", h.yb);
    setL("wxlb", h.wxlb), setL("wxfs", h.wxfs), setL("jcr", h.jcr), set("sxr", h.sxr), set("lc", h.lc);
    set("xcbylc", h.xcbylc);
    jcrq->setDate(QDate::fromString(h.jcrq, QStringLiteral("yyyy-MM-dd")));
    // Kept so that saving the order again writes back what was stored.
    m_cphmJm = h.cphm_jm, m_khmcJm = h.khmc_jm, m_bxgs = h.bxgs, m_sbcs = h.sbcs;
    // The button whose caption is the stored level; none when it matches none.
    for (QRadioButton *r : std::as_const(m_fuel)) {
        // Lifted so that an order without a level can uncheck the button left from before.
        r->setAutoExclusive(false);
        r->setChecked(r->text() == h.ylb);
        r->setAutoExclusive(true);
    }
    // An empty stored date keeps the one already shown, as an invalid QDate would not be a usable
    // value.
    if (!h.ywgrDate.isEmpty())
        ywgr->setDate(QDate::fromString(h.ywgrDate, QStringLiteral("yyyy-MM-dd")));
    if (!h.ywgrTime.isEmpty())
        ywsj->setTime(QTime::fromString(h.ywgrTime, QStringLiteral("hh:mm:ss")));
    khcs->setPlainText(h.khcs);
    gzzd->setPlainText(h.gzzd);
    // A stored date also sets its check mark; without it head() would save the date as empty next
    // time.
    if (hfrq && !h.hfrq.isEmpty())
        hfrq->setDate(QDate::fromString(h.hfrq, QStringLiteral("yyyy-MM-dd"))), hfrq->setChecked(true);
    if (hkrq && !h.hkrq.isEmpty())
        hkrq->setDate(QDate::fromString(h.hkrq, QStringLiteral("yyyy-MM-dd"))), hkrq->setChecked(true);
}

// Takes a whole vehicle record from elsewhere. The hidden values must be copied separately, since
// no control holds them.
void RepairHeadBlock::receiveVehicle(const VehicleRow &vehicle)
{
    WriteVehicleIntoControls(this, vehicle);
    m_cphmJm = vehicle.cphm_jm;
    m_khmcJm = vehicle.khmc_jm;
    // The reception sheet leaves these two as they are; pickVehicle() makes the same distinction.
    if (m_kind == Kind::QuickOrder) {
        m_bxgs = vehicle.bxgs;
        m_sbcs = vehicle.sbcs;
    }
}

// An appointment brings only part of the head: customer code, model and the other vehicle fields
// keep their values.
void RepairHeadBlock::receiveAppointment(const AppointmentTake &b)
{
    m_edits.value(QStringLiteral("cphm"))->setText(b.cphm);
    m_edits.value(QStringLiteral("khmc"))->setText(b.khmc);
    m_edits.value(QStringLiteral("dh"))->setText(b.dh);
    m_edits.value(QStringLiteral("lxr"))->setText(b.lxr);
    khcs->setPlainText(b.khcs);
    // Plate and name changed above, so the short forms that go with them must change too.
    m_cphmJm = b.cphm_jm;
    m_khmcJm = b.khmc_jm;
    // An open list would still show hits for the text just replaced.
    GridEh_cphm->hide();
    GridEh_khmc->hide();
}

// --- vehicle look-ups -------------------------------------------------------

ListGrid *RepairHeadBlock::listOf(const QObject *box) const
{
    // Gives null for a box without a pick list; eventFilter uses that to pass over the other
    // boxes.
    const QString n = box->objectName();
    return n == QLatin1String("cphm") ? GridEh_cphm : n == QLatin1String("khbh") ? GridEh_khbh : n == QLatin1String("khmc") ? GridEh_khmc : nullptr;
}

// Runs the look-up for one of the three boxes with a pick list; for another box listOf() would
// give null, which is not tested here.
void RepairHeadBlock::searchVehicles(QLineEdit *box)
{
    ListGrid *list = listOf(box);
    const VehicleLookup by = list == GridEh_cphm   ? VehicleLookup::Plate
                           : list == GridEh_khbh ? VehicleLookup::CustomerCode
                                                 : VehicleLookup::CustomerName;
    const ListSource src = QuickOrderOps::vehicleSource(by, box->text());
    // The look-up offers no valid source for this text, so a list from an earlier search must not
    // stay open.
    if (!src.isValid()) {
        list->hide();
        return;
    }
    RunAction([&] { list->open(src); });
    // Placed before it is shown, so it does not appear at its old position first.
    placePickList(list, box);
    // No hits hides the list again rather than showing an empty frame.
    list->setVisible(list->hasRows());
}

// Sizes and places a list in the block's coordinates. The list is at least 320 wide unless the
// block is narrower, and is moved left where it would stick out: for a box 150 wide at x 900 in a
// block 1000 wide, the width is 320 and x becomes 680.
void RepairHeadBlock::placePickList(ListGrid *list, const QLineEdit *box)
{
    // A drop-down under its box, over the fields below: the screen keeps its size.
    const int width = qMin(qMax(box->width(), 320), this->width());
    QPoint at = box->mapTo(this, QPoint(0, box->height()));
    at.setX(qBound(0, at.x(), qMax(0, this->width() - width)));
    list->setGeometry(QRect(at, QSize(width, list->height())));
    // Without this, fields created after the list would be drawn over it.
    list->raise();
}

void RepairHeadBlock::pickVehicle(ListGrid *list)
{
    if (list->isEmpty())
        return;
    // Taken into a local value first; the rest of the method works from it and no longer needs the
    // list.
    const VehiclePick v = QuickOrderOps::vehicleAt(*list->listModel(), list->currentRow());
    // Only the debt and last visit queries sit inside the error boundary, so a failure there still
    // lets the vehicle fields be filled below.
    RunAction([&] {
        const QString debt = money(QuickOrderOps::openDebt(v.cphm));
        // The words are added only on the reception sheet when picking by plate; otherwise the
        // bare amount stands there.
        L_sqzje->setText(m_kind == Kind::Reception && list == GridEh_cphm ? QStringLiteral("欠款总金额:") + debt : debt);
        L_lc->setText(QuickOrderOps::lastVisitText(v.cphm));
        // The label ignores its text's width and may cut it off, so the tool tip carries the full
        // text.
        L_lc->setToolTip(L_lc->text());
    });
    auto set = [this](const char *n, const QString &t) { m_edits.value(QLatin1String(n))->setText(t); };
    set("cphm", v.cphm), set("cx", v.cx), set("cp", v.cp), set("syxz", v.syxz), set("csyc", v.yc);
    m_lists.value(QStringLiteral("cxfl"))->setEditText(v.cxfl);
    set("fdjh", v.fdjh), set("vinh", v.vinh), set("dph", v.dph), set("khbh", v.khbm), set("khmc", v.khmc), set("dh", v.dh);
    set("lxr", v.lxr), set("dz", v.dz), set("yb", v.yb);
    // Copied along with the visible fields, so the short forms match the picked plate and name.
    m_cphmJm = v.cphm_jm, m_khmcJm = v.khmc_jm;
    if (m_kind == Kind::QuickOrder)
        m_bxgs = v.bxgs, m_sbcs = v.sbcs;
    list->hide();
    // Focus returns to the box the search came from, not to the plate in general.
    m_edits.value(list == GridEh_cphm ? QStringLiteral("cphm") : list == GridEh_khbh ? QStringLiteral("khbh") : QStringLiteral("khmc"))
        ->setFocus();
}

// Closes the first visible list and gives the focus back to its box. The result tells the caller
// whether something was closed, so one key press can close a list before it does anything else.
bool RepairHeadBlock::hidePickLists()
{
    const std::pair<ListGrid *, const char *> lists[] = {{GridEh_cphm, "cphm"}, {GridEh_khbh, "khbh"}, {GridEh_khmc, "khmc"}};
    for (auto [list, box] : lists)
        if (list->isVisible()) {
            list->hide();
            m_edits.value(QLatin1String(box))->setFocus();
            return true;
        }
    return false;
}

// Fills xcbylc with lc plus 5000, so 12000 gives 17000. It writes to xcbylc without a null test
// and so needs a quick order; eventFilter calls it from a double click on that very box.
void RepairHeadBlock::nextService()
{
    const QString lc = m_edits.value(QStringLiteral("lc"))->text().trimmed();
    if (lc.isEmpty())
        return;
    const std::optional<Decimal> n = Decimal::parse(lc);
    // The text must read as a number; otherwise the user is told, the focus goes to lc and xcbylc
    // keeps its value.
    if (!n) {
        Seams::showMessage(Seams::MessageRequest{LoginContext().MessageCaption, QStringLiteral("行驶里程只能为数字，请重新输入！")});
        m_edits.value(QStringLiteral("lc"))->setFocus();
        return;
    }
    const Decimal next = *n + Decimal::fromString(QStringLiteral("5000"));
    m_edits.value(QStringLiteral("xcbylc"))->setText(next.toString());
}

bool RepairHeadBlock::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (auto *e = qobject_cast<QLineEdit *>(watched)) {
        if (e->objectName() == QLatin1String("xcbylc") && type == QEvent::MouseButtonDblClick) {
            nextService();
            return true;
        }
        ListGrid *list = listOf(e);
        // Settles a search still waiting for this box, so that Down pressed right after typing
        // finds the list already open. It must come before the visibility test that follows.
        if (list && type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_pausedBox == e)
            m_vehiclePause->flush();
        if (list && type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && list->isVisible()) {
            list->setFocus();
            // Starts at the first row, so Enter or further arrow keys work at once.
            list->setCurrentRow(0);
            return true;
        }
        // At FocusOut the new focus widget is already known. If it is the list itself, as after
        // Down, the list must stay open.
        if (list && type == QEvent::FocusOut && !list->hasFocus())
            list->hide();
        // Focus taken by another widget forgets the box's waiting search.
        if (list && type == QEvent::FocusOut && m_pausedBox == e) {
            // Switching to another window or opening a popup is not leaving the box, so the
            // waiting search is kept in those cases.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                m_vehiclePause->cancel();
        }
    }
    if (auto *g = qobject_cast<ListGrid *>(watched); g && type == QEvent::KeyPress
                                                     && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        hidePickLists();
        // Consumed even when nothing was closed, so Escape in a list does not travel on to a
        // dialog that would close on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
