/*
 * Runs a repair order dialog from the data of its family: build() makes the widgets and reserves a
 * number, and the first show applies the rights and fills the pick lists. The session's number is
 * the key by which grids, checklist, line actions and prints reach the order, while m_state holds
 * the state of its head. wx_code_new() and takeOver() are the two ways to another order; they
 * renew number, state and sheet together. Every way of closing comes to finish(), which closes the
 * order and then releases its lock.
 */
#include "repair/RepairOrderScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/PlateHistory.h"
#include "repair/QuickOrderPrint.h"
#include "repair/ReceptionOps.h"
#include "repair/RepairOrderReads.h"
#include "repair/RepairLineActions.h"
#include "repair/TForm_wxgl_yydj_dr.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

const QString kPlateLabel = QStringLiteral("车牌号码为:");


} // namespace

// No widgets are made here: build() reaches the virtual sheetCleared() through clearSheet(), and a
// call from this constructor would miss the derived screen's override. The family is kept by
// reference, so it must outlive the screen.
RepairOrderScreen::RepairOrderScreen(const RepairOrderFamily &family, QWidget *parent)
    : QDialog(parent), m_session(DocumentNumbers::HeadTable::WXGL001, QStringLiteral("WX"), family.headFlag), m_family(family)
{
    setObjectName(QLatin1String(family.objectName));
    setWindowTitle(QString::fromUtf8(family.windowTitle));
    m_session.setLockSuffix(family.lockSuffix);
}

RepairOrderScreen::~RepairOrderScreen() = default;

// The steps depend on each other. Buttons must exist before button() can find them by name, the
// fee page before the checklist is placed beside it, and the recall button, head, checklist and
// grids before clearSheet() uses them.
void RepairOrderScreen::build(const QList<QList<OrderButton>> &toolbar)
{
    auto *root = new QVBoxLayout(this);
    auto *title = new QLabel(QString::fromUtf8(m_family.title), this);
    title->setObjectName(QStringLiteral("L_title"));
    root->addWidget(title);

    for (const QList<OrderButton> &row : toolbar) {
        auto *bar = new QHBoxLayout;
        root->addLayout(bar);
        OrderScreenParts::addButtons(this, bar, row);
        if (m_family.toolbarStretch)
            bar->addStretch();
    }
    // recalled() and clearSheet() use this pointer without a check, so the toolbar must contain
    // the family's recall button.
    m_recall = button(m_family.recallButton);
    // Ctrl+R presses the appointment button; its refusal names the way in.
    if (QPushButton *appointments = button(m_family.appointmentButton)) {
        appointments->setToolTip(QStringLiteral("快捷键:Ctrl+R"));
        connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this), &QShortcut::activated, appointments,
                [this, appointments] {
                    // The flag is up only during the press, so importAppointment() can tell the
                    // key from a click and choose between appointmentByKey and
                    // appointmentByButton. That needs the button's action to run inside
                    // PressThrough().
                    m_appointmentByKey = true;
                    PressThrough(appointments);
                    m_appointmentByKey = false;
                });
    }

    m_head = new RepairHeadBlock(m_family.headKind, m_family.captions, this);
    root->addWidget(m_head);
    // The focus order is the order the controls are made in.
    auto makeVehicleButton = [this] {
        QPushButton *b = MakeButton(this, QLatin1String(m_family.vehicleButton), QStringLiteral("+"));
        m_head->placeBesidePlate(b);
        return b;
    };
    // Null means the family wants the button behind the pages; it is then made after the
    // checklist, further down.
    QPushButton *vehicleButton = m_family.vehicleButtonAfterPages ? nullptr : makeVehicleButton();

    // Made before the pages because addPage() hands it on for each grid.
    m_ctrlDelete = OrderScreenParts::ctrlDeleteBlocker(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1, 1);
    for (const RepairLinePage &page : m_family.pages)
        addPage(page);

    m_checklist = new RepairChecklistBox(m_family.checklistKeys, this);
    // Stays an empty function when the family has no refusal text; otherwise it answers false
    // without a plate.
    std::function<bool()> beforeStore;
    if (!m_family.checklistNeedsPlate.isEmpty())
        beforeStore = [this] { return needPlate(m_family.checklistNeedsPlate); };
    // The order is passed as a function rather than a value, so each call gives the number held at
    // that moment, also after a new order or a take-over.
    m_checklist->setOrder([this] { return repairOrder(); }, beforeStore);
    if (m_family.checklistBesideFees)
        placeChecklistBesideFees();
    else
        RzPageControl1->addTab(m_checklist, QStringLiteral("随车附件"));
    m_checklist->installKeys(this);
    if (!vehicleButton)
        vehicleButton = makeVehicleButton();

    // These entries have no caption because the buttons already exist; they only tie a key and an
    // action to a button by its name.
    QList<OrderButton> lineButtons;
    for (const RepairLinePage &page : m_family.pages) {
        const RepairLineTable table = page.table;
        if (page.add.name)
            lineButtons << OrderButton{page.add.name, nullptr, page.add.key, [this, table] { addLine(table); }};
        lineButtons << OrderButton{page.edit.name, nullptr, page.edit.key, [this, table] { editLine(table); }}
                    << OrderButton{page.remove.name, nullptr, page.remove.key,
                                   [this, table] { RepairLineActions::deleteLine(this, grid(table), table); }};
    }
    lineButtons << OrderButton{m_family.vehicleButton, nullptr, "Ctrl+A", [this] { addVehicle(); }};
    OrderScreenParts::connectButtons(this, lineButtons);
    vehicleButton->setToolTip(QStringLiteral("新增车辆档案[Ctrl+A]"));
    for (const RepairLinePage &page : m_family.pages)
        RouteToButton(grid(page.table), button(page.edit.name));
    OrderScreenParts::addPageKeys(this, RzPageControl1, 3);
    auto *nav = KeyNavigator::install(this, button(m_family.defaultButton));
    // Escape is left to keyPressEvent(), which hides an open pick list before it closes the
    // dialog.
    nav->setCloseOnEscape(false);
    // The hot keys (Ctrl+A a new vehicle, Home and End on the quick order)
    // work from the plate box and every other box, as on the sales and
    // purchase screens.
    LetWindowKeysWin(this);
    clearSheet();

    // When no number could be reserved, m_state stays empty and the dialog is still built; the
    // first showEvent() then disables its buttons.
    if (m_session.openFirst(kPlateLabel))
        m_state = kReserved;
    m_head->setNumber(m_session.number());
}

void RepairOrderScreen::addPage(const RepairLinePage &page)
{
    QList<std::pair<const char *, const char *>> buttons;
    for (const RepairPageButton &b : {page.add, page.edit, page.remove})
        if (b.name)
            buttons.emplaceBack(b.name, b.caption);
    const OrderScreenParts::LinePage p = OrderScreenParts::addLinePage(RzPageControl1, QString::fromUtf8(page.caption), page.grid,
                                                                       page.columns, m_ctrlDelete, page.label, buttons);
    // pageIndex() takes the position in m_grids as the tab index, so the line pages must be the
    // first tabs and stand in the order of this list. The checklist tab therefore comes after
    // them.
    m_grids.emplaceBack(page.table, p.grid);
    if (p.label)
        m_labels.emplaceBack(page.table, p.label);
}

// The checklist stands beside the fee lines (the fee grid is narrow), so the
// pages need no more height than the others.
void RepairOrderScreen::placeChecklistBesideFees()
{
    // The family must have a fee page: pageIndex() answers 0 for a missing table, and the first
    // page would be rebuilt instead.
    ListGrid *fees = grid(RepairLineTable::Fees);
    QWidget *feePage = RzPageControl1->widget(pageIndex(RepairLineTable::Fees));
    QLayout *column = feePage->layout();
    auto *left = new QVBoxLayout;
    // takeAt(0) removes the first item on each pass until none is left, so the order from top to
    // bottom is kept.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Only the grid gets a stretch, so it takes the spare height. Deleting the item
            // afterwards frees the layout's wrapper, not the widget.
            left->addWidget(w, w == fees ? 1 : 0);
            delete item;
        } else if (QLayout *sub = item->layout()) {
            // A layout can be added only while it has no parent. Here the item is the layout
            // itself, so it must not be deleted.
            sub->setParent(nullptr);
            left->addLayout(sub);
        } else {
            delete item;
        }
    }
    // A widget holds one layout at a time; the new row could not be installed on the page while
    // the old column exists.
    delete column;
    auto *row = new QHBoxLayout(feePage);
    row->addLayout(left, 1);
    row->addWidget(m_checklist);
}

void RepairOrderScreen::gate()
{
    OrderScreenParts::gateButtons(this, m_family.rights);
    // The settled-order history, once its screen is registered.
    if (!PlateHistory::available())
        button(m_family.historyButton)->setEnabled(false);
}

void RepairOrderScreen::disableAll()
{
    // findChildren() searches all levels, so the buttons inside the pages and the head block are
    // caught as well.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(false);
}

void RepairOrderScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it appears; rights, lists and focus are set up only the
    // first time.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    gate();
    // Checked after gate(), so that the disabling has the last word over the rights.
    if (!m_session.hasNumber()) {
        disableAll(); // no number, no work
        return;
    }
    RunAction([this] { m_head->fillLists(); });
    RzPageControl1->setCurrentIndex(0);
    m_head->focusFirst();
}

ListGrid *RepairOrderScreen::grid(RepairLineTable table) const
{
    for (const auto &[t, g] : m_grids)
        if (t == table)
            return g;
    return nullptr;
}

QLabel *RepairOrderScreen::label(RepairLineTable table) const
{
    for (const auto &[t, l] : m_labels)
        if (t == table)
            return l;
    return nullptr;
}

int RepairOrderScreen::pageIndex(RepairLineTable table) const
{
    for (int i = 0; i < m_grids.size(); ++i)
        if (m_grids[i].first == table)
            return i;
    return 0;
}

QPushButton *RepairOrderScreen::button(const char *name) const
{
    return name ? findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

QString RepairOrderScreen::plate() const { return m_head->plate(); }

// The caption is the only record of the mode. The family's openRecall and leaveRecall must
// therefore differ, and setting the text in clearSheet() or takeOver() is what switches it.
bool RepairOrderScreen::recalled() const { return m_recall->text() == m_family.leaveRecall; }

RepairHead RepairOrderScreen::head() const { return m_head->head(); }

HeadMarks RepairOrderScreen::repairNewHead() const
{
    return recalled() ? HeadMarks{} : QuickOrderOps::marksOf(head());
}

// Empties what is shown but leaves the number and m_state to the caller. The caption is reset
// before sheetCleared(), so an override already finds recalled() false.
void RepairOrderScreen::clearSheet()
{
    m_head->clear();
    m_checklist->reset();
    m_recall->setText(m_family.openRecall);
    sheetCleared();
    RzPageControl1->setCurrentIndex(0);
    closeGrids();
    m_head->box(QStringLiteral("cphm"))->setFocus();
}

void RepairOrderScreen::openGrids()
{
    // The key comes from the session, so its number must be the wanted one before this runs. With
    // false only current tables are read, for fees WXGL004 and not the view.
    for (const auto &[table, g] : m_grids)
        g->open(RepairOrderReads::lines(repairOrder(), table, false));
}

void RepairOrderScreen::closeGrids()
{
    for (const auto &[table, g] : m_grids)
        g->close();
}

bool RepairOrderScreen::hasLines() const
{
    for (const auto &[table, g] : m_grids)
        if (g->hasRows())
            return true;
    return false;
}

bool RepairOrderScreen::hasContent() const { return ReceptionOps::hasContent(hasLines(), head()); }

void RepairOrderScreen::wx_temptable_del() { m_session.release(); }

void RepairOrderScreen::wx_RzEdit() { m_checklist->load(); }

void RepairOrderScreen::wx_code_new()
{
    // The shown order was saved, settled or voided by the caller.
    if (!m_session.startNew(kPlateLabel)) {
        // Without a next number the sheet stays as it was, but the number box is emptied and no
        // button can be pressed.
        m_head->setNumber(QString());
        disableAll();
        return;
    }
    m_state = kReserved;
    m_head->setNumber(m_session.number());
    clearSheet();
}

void RepairOrderScreen::repairLinesChanged(RepairLineTable table, const QString &headState)
{
    // Kept before the reload, so the new state stands even if reading the lines fails. takeOver()
    // depends on it: a head still kReserved is removed there.
    m_state = headState;
    RunAction([&] {
        ListGrid *g = grid(table);
        // After clearSheet() the grids are closed, so the first line of a new order opens all of
        // them. With a labour line added, a part line added next finds its grid open and reloads
        // just that one.
        if (g && g->isOpen())
            g->reload();
        else
            openGrids();
        linesShown();
    });
}

void RepairOrderScreen::receiveVehicle(const VehicleRow &vehicle) { m_head->receiveVehicle(vehicle); }

void RepairOrderScreen::receiveAppointment(const AppointmentTake &booking) { m_head->receiveAppointment(booking); }

// --- keys --------------------------------------------------------------------

void RepairOrderScreen::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog, which would close at once. With a pick list open the first Escape
    // hides it and the second closes the screen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!m_head->hidePickLists())
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- actions -----------------------------------------------------------------

bool RepairOrderScreen::needPlate(const QString &message)
{
    if (!plate().isEmpty())
        return true;
    ShowMessageBox(message);
    m_head->box(QStringLiteral("cphm"))->setFocus();
    return false;
}

void RepairOrderScreen::recall()
{
    if (recalled()) {
        // Leaving the recalled order without saving it.
        RunAction([this] { wx_code_new(); });
        return;
    }
    openRecallDialog();
}

bool RepairOrderScreen::takeOver(const QString &ywdh, const QString &recalledPlate, const QString &state,
                                 const std::function<RepairHead()> &read)
{
    // Stays false when the read or the locking raises, since the assignment below is then never
    // reached.
    bool ok = false;
    RunAction([&] {
        RepairHead h;
        ok = m_session.takeOver(ywdh, kPlateLabel, recalledPlate, [&] {
            // Read first: if this raises, the shown order has not been touched. The closing after
            // it relies on the session still holding the old number, because repairOrder() names
            // the head to close.
            h = read();
            // The shown order goes when it never got content.
            if (m_state == kReserved)
                RepairOrderOps::closeHead(repairOrder(), false);
        });
        if (!ok)
            return;
        // Comes before the new values because it wipes the head and checklist and sets the caption
        // back; the leave caption is therefore put on last.
        clearSheet();
        m_head->setNumber(ywdh);
        m_state = state;
        m_head->showHead(h);
        openGrids();
        wx_RzEdit();
        linesShown();
        m_head->hidePickLists();
        m_recall->setText(m_family.leaveRecall);
    });
    return ok;
}

void RepairOrderScreen::newOrder()
{
    if (!OrderScreenParts::confirmNew(number()))
        return;
    // Both steps share one action, so when saving raises, no new number is taken and the order
    // stays on the sheet.
    RunAction([this] {
        wx_save_code();
        wx_code_new();
    });
}

void RepairOrderScreen::park()
{
    OrderScreenParts::park(number(), hasContent(), [this] { wx_save_code(); });
}

void RepairOrderScreen::addLine(RepairLineTable table)
{
    switch (table) {
    case RepairLineTable::Labour: addLabour(); break;
    case RepairLineTable::Parts: addParts(); break;
    case RepairLineTable::Fees: addFee(); break;
    }
}

void RepairOrderScreen::editLine(RepairLineTable table)
{
    switch (table) {
    case RepairLineTable::Labour: RepairLineActions::editLabour(this, this, grid(table)); break;
    case RepairLineTable::Parts: RepairLineActions::editPart(this, this, grid(table)); break;
    case RepairLineTable::Fees: RepairLineActions::editFee(this, this, grid(table)); break;
    }
}

bool RepairOrderScreen::readyToAdd(RepairLineTable table, const QString &needsPlate)
{
    if (!needPlate(needsPlate))
        return false;
    RzPageControl1->setCurrentIndex(pageIndex(table));
    return true;
}

void RepairOrderScreen::addLabour()
{
    if (!readyToAdd(RepairLineTable::Labour, m_family.labourNeedsPlate))
        return;
    RepairLineActions::addLabour(this, this, m_head->choice(QStringLiteral("cxfl"))->currentText());
}

void RepairOrderScreen::addParts()
{
    if (!readyToAdd(RepairLineTable::Parts, m_family.partsNeedsPlate))
        return;
    RepairLineActions::addPart(this, this);
}

void RepairOrderScreen::addFee()
{
    if (!readyToAdd(RepairLineTable::Fees, m_family.feeNeedsPlate))
        return;
    RepairLineActions::addFee(this, this);
}

void RepairOrderScreen::addVehicle()
{
    TForm_khgl_clda_add dlg(this);
    // If the preparation fails, the dialog is not shown at all.
    if (!RunAction([&] { dlg.setRecordId(0); }))
        return;
    dlg.setOpener(m_family.vehicleOpener, this);
    dlg.setPlate(plate()); // the plate typed before "+"
    m_head->hidePickLists();
    Seams::execModal(&dlg);
}

void RepairOrderScreen::history()
{
    // Without a plate the button does nothing and shows no message.
    if (!plate().isEmpty())
        PlateHistory::open(plate());
}

void RepairOrderScreen::importAppointment()
{
    // An appointment overwrites head fields through receiveAppointment(), so it is taken only on a
    // new order.
    if (recalled()) {
        ShowMessageBox(m_appointmentByKey ? m_family.appointmentByKey : m_family.appointmentByButton);
        return;
    }
    TForm_wxgl_yydj_dr dlg(this, this);
    Seams::execModal(&dlg);
}

void RepairOrderScreen::printReceptionForm()
{
    ListGrid *labour = grid(RepairLineTable::Labour);
    const bool open = labour->isOpen();
    RunAction([&] {
        // The grid is closed until the order has lines, so there may be no ticks to store. They
        // are written before the form is put together.
        if (open && !labour->isEmpty())
            RepairLineActions::storeTicks(repairOrder(), labour, QStringLiteral("WXGL002"));
        // Head and checklist are handed over as the screen shows them, saved or not.
        QuickOrderPrint::output(QuickOrderPrint::reception(repairOrder(), head(), m_checklist->shown()));
    });
}

// --- closing -----------------------------------------------------------------

void RepairOrderScreen::done(int result)
{
    finish();
    QDialog::done(result);
}

void RepairOrderScreen::closeEvent(QCloseEvent *event)
{
    // For a visible dialog QDialog::closeEvent() calls reject() and so done(), which reaches
    // finish() a second time; m_closed makes that call do nothing.
    finish();
    QDialog::closeEvent(event);
}

// However the screen goes: the order closed as the screen does it (saved
// with content, a reserved head without content removed), then the lock
// released.
void RepairOrderScreen::finish()
{
    if (!m_closed && m_session.hasNumber()) {
        // Set before the work starts, so a close that arrives while closeOrder() runs does not
        // begin it again.
        m_closed = true;
        // Determined before closeOrder() changes anything, since it decides between saving and
        // discarding.
        const bool content = hasContent();
        RunAction([&] { closeOrder(content); });
        // Stands outside the action so that the lock is given back even when closing the order
        // failed.
        m_session.release();
    }
}
