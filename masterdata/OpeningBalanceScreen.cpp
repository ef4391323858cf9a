/*
 * Runs the screen on which opening receivables or payables are entered, listed, searched and
 * settled. The side given to the constructor decides captions, column names, rights and the party
 * table, so one class serves both. The constructor builds the controls and connections; FormShow,
 * run when the window appears, applies rights and loads the first list. Adding goes straight to
 * OpeningBalanceOps, while searching, editing and settling use dialogs that a subclass creates.
 * After an add, an edit or a settlement, refresh brings the list up to date.
 */
#include "masterdata/OpeningBalanceScreen.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/BalanceEntryFields.h"
#include "masterdata/ChosenRow.h"
#include "toolkit/ListPrint.h"
#include "masterdata/OpeningBalanceEdit.h"
#include "masterdata/OpeningBalanceSearch.h"
#include "masterdata/OpeningBalanceSettle.h"
#include "masterdata/OpeningBalanceTexts.h"
#include "masterdata/PartyOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/Export.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

namespace {
// Each pair holds a control name and its caption. showPartyData fills the controls by these names,
// so a rename has to be made in both places.
const char *const kPartyBoxes[][2] = {{"lxr", "联系人:"}, {"dh", "电话:"},  {"cz", "传真:"},
                                      {"gsdz", "公司地址:"}, {"yb", "邮编:"}, {"gsbz", "备注:"}};
}

// The make functions are pure virtual and must not be called from here, since the subclass part
// does not exist yet; they are called from the click handlers instead.
OpeningBalanceScreen::OpeningBalanceScreen(BalanceSide side, QWidget *parent)
    : QDialog(parent), m_side(side), m_entry(std::make_unique<BalanceEntryFields>(this, side, 3))
{
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(side);
    const BalanceColumns &c = BalanceColumns::of(side);
    setObjectName(t.screen);
    setWindowTitle(t.title);

    m_search = MakeButton(this, QStringLiteral("BtnSearch"), QStringLiteral("查询"));
    m_ok = MakeButton(this, QStringLiteral("BtnOK"), t.settleButton);
    m_edit = MakeButton(this, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    m_delete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    m_xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    m_print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    m_exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[&E]"));

    auto *partyBox = new QGroupBox(t.party + QStringLiteral("资料"), this);
    m_party = std::make_unique<FormFields>(partyBox, 2);
    // These boxes only display the party's stored data. Btn_saveClick reads m_entry alone, so
    // nothing in them reaches the saved item.
    for (const auto &box : kPartyBoxes)
        m_party->line(QString::fromLatin1(box[0]), QString::fromUtf8(box[1]))->setReadOnly(true);
    partyBox->setLayout(m_party->grid());

    const QString sum = QStringLiteral("￥,0.00;-￥,0.00");
    m_grid = new ListGrid(t.gridName, this);
    // Columns whose names differ between the two tables come from BalanceColumns. The date,
    // salesman, discount and remarks columns are named alike on both sides and are written out.
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("fsrq"), QStringLiteral("发生日期"), 90)
            .footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(c.code, t.party + QStringLiteral("编码"), 90),
        GridColumn::text(c.name, t.party + QStringLiteral("名称"), 160),
        GridColumn::text(QStringLiteral("ywy"), QStringLiteral("业务员"), 70),
        GridColumn::number(c.amount, t.amountCaption, QStringLiteral("0.00")).footer(GridFooter::sum(sum)),
        GridColumn::number(QStringLiteral("yhje"), QStringLiteral("优惠金额"), QStringLiteral("0.00")).footer(GridFooter::sum(sum)),
        GridColumn::number(c.settled, t.settledCaption, QStringLiteral("0.00")).footer(GridFooter::sum(sum)),
        GridColumn::text(c.settleDate, t.dateCaption, 90),
        GridColumn::text(c.settledBy, t.personCaption, 70),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });
    m_chosen = new ChosenRow(m_grid);

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {m_search, m_ok, m_edit, m_delete, m_xls, m_print, m_exit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *entry = new QHBoxLayout;
    entry->addLayout(m_entry->fields().grid(), 3);
    entry->addWidget(partyBox, 2);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(m_save);
    entryButtons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(entry);
    l->addLayout(entryButtons);
    l->addWidget(m_grid, 1);
    resize(1000, 620);

    auto *pick = new TForm_search_grid(this);
    pick->attach(m_entry->name(), PickSource{c.partyTable, QStringLiteral("mc")});
    // textChanged also fires when code sets the text, unlike textEdited, so a name filled in by
    // code updates the party box just as typing does.
    connect(m_entry->name(), &QLineEdit::textChanged, this, [this](const QString &name) { showPartyData(name); });

    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(m_xls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    // Enter or a double click settles, for those who may settle.
    connect(m_grid, &ListGrid::rowActivated, this, [this] {
        // Activating a row does not pass through the button, and BtnOKClick does not test the
        // right itself, so the button's state has to be asked here.
        if (m_ok->isEnabled())
            BtnOKClick();
    });
    KeyNavigator::install(this);
}

OpeningBalanceScreen::~OpeningBalanceScreen() = default;

void OpeningBalanceScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Without this test, restoring a minimised window would reload the list and reset the entry
    // date.
    if (!e->spontaneous())
        FormShow();
}

void OpeningBalanceScreen::FormShow()
{
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(m_side);
    GateButton(m_search, t.rightSearch);
    GateButton(m_save, t.rightSave);
    GateButton(m_edit, t.rightEdit);
    GateButton(m_delete, t.rightDelete);
    GateButton(m_xls, t.rightXls);
    GateButton(m_print, t.rightPrint);
    GateButton(m_ok, t.rightSettle);
    const SystemParametersData &p = SystemParameters();
    // Comes after the gating so that an initialised side has the last word over the user's rights.
    // Settling stays available, because only entry, editing and deletion are closed by the flag.
    // The operations read the flag again when they write, which covers a side initialised while
    // this screen is open.
    if ((m_side == BalanceSide::Receivable ? p.csh_ysk : p.csh_yfk) == QLatin1String("Y")) {
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
        m_save->setEnabled(false);
    }
    m_entry->date()->setDate(Clock::today());
    RunAction([this] {
        m_entry->fillSalesmen();
        m_chosen->load([this] { showOpenItems(); });
        m_chosen->chooseFirstIfNone();
    });
}

void OpeningBalanceScreen::showOpenItems()
{
    m_grid->open(ArchiveLists::openBalances(m_side));
}

void OpeningBalanceScreen::showItems(const OpeningBalanceFilter &filter)
{
    RunAction([&] {
        m_chosen->load([&] { m_grid->open(ArchiveLists::balances(m_side, filter)); });
        m_chosen->chooseFirstIfNone();
    });
}

// Decides what to list after a change. hasRows is asked before anything is reloaded, so it
// describes the list as it stood: with rows present the grid is reloaded, and only an empty grid
// is given a new query. For example, saving the first item into an empty list calls
// refresh(false), which opens the balances with an empty filter.
void OpeningBalanceScreen::refresh(bool openItemsWhenEmpty)
{
    RunAction([&] {
        m_chosen->load([&] {
            if (hasRows())
                m_grid->reload();
            else if (openItemsWhenEmpty)
                showOpenItems();
            else
                m_grid->open(ArchiveLists::balances(m_side, {}));
        });
        m_chosen->chooseFirstIfNone();
    });
}

bool OpeningBalanceScreen::hasRows() const { return m_grid->hasRows(); }

void OpeningBalanceScreen::showPartyData(const QString &name)
{
    RunAction([&] {
        const std::optional<PartyRow> party = PartyOps::findByName(
            m_side == BalanceSide::Receivable ? PartyKind::Customer : PartyKind::Supplier, name);
        // An unknown name gives an empty PartyRow, which blanks the boxes. Otherwise the data of
        // the previous party would stay beside a name it does not belong to.
        const PartyRow p = party.value_or(PartyRow());
        const std::pair<const char *, QString> values[] = {{"lxr", p.xm}, {"dh", p.dh}, {"cz", p.cz},
                                                           {"gsdz", p.dz}, {"yb", p.yb}, {"gsbz", p.bz}};
        for (const auto &[box, value] : values)
            m_party->setText(QString::fromLatin1(box), value);
    });
}

void OpeningBalanceScreen::Btn_saveClick()
{
    // The method is public and can be called without a click, so the button's state is tested here
    // as well.
    if (!m_save->isEnabled())
        return;
    OpeningBalance item;
    if (!m_entry->read(item))
        return;
    // The empty braces give the first enumerator, Saved, so the value means something only after
    // RunSaveOrClose has returned true.
    OpeningBalanceOps::Result result{};
    if (!RunSaveOrClose(this, [&] { result = OpeningBalanceOps::add(m_side, item); }))
        return;
    if (result != OpeningBalanceOps::Result::Saved) {
        ShowMessageBox(OpeningBalanceOps::messageFor(m_side, result));
        m_entry->focusFor(result);
        // The side was initialised after this screen opened; saving is switched off as FormShow
        // would have done.
        if (result == OpeningBalanceOps::Result::Initialised)
            m_save->setEnabled(false);
        return;
    }
    refresh(false);
    ClearFormInputs(this);
    // Set after the clearing, so that the next entry starts with today's date whatever
    // ClearFormInputs did to the field.
    m_entry->date()->setDate(Clock::today());
    m_entry->name()->setFocus();
}

void OpeningBalanceScreen::BtnSearchClick()
{
    if (!m_search->isEnabled())
        return;
    // makeSearch returns a plain QDialog, but the cast below is unchecked, so the subclass must
    // return an OpeningBalanceSearch. The same holds for makeSettle and makeEdit with their dialog
    // types. The filter is read while dlg still owns the dialog.
    std::unique_ptr<QDialog> dlg(makeSearch());
    if (Seams::execModal(dlg.get()) == QDialog::Accepted)
        showItems(static_cast<OpeningBalanceSearch *>(dlg.get())->filter());
}

void OpeningBalanceScreen::BtnOKClick()
{
    // With no row to settle this returns without a message, whereas editing goes through
    // RequireChosenRow.
    if (!hasRows() || m_chosen->id() == 0)
        return;
    std::unique_ptr<QDialog> dlg(makeSettle());
    auto *settle = static_cast<OpeningBalanceSettle *>(dlg.get());
    // The record is loaded before the dialog is shown; if that fails, the dialog is dropped
    // unseen.
    if (!RunAction([&] { settle->setRecordId(m_chosen->id()); }))
        return;
    connect(settle, &OpeningBalanceSettle::settled, this, [this] { refresh(true); });
    Seams::execModal(settle);
}

void OpeningBalanceScreen::BtnEditClick()
{
    if (!RequireChosenRow(hasRows() && m_chosen->id() != 0, RowAction::Edit))
        return;
    std::unique_ptr<QDialog> dlg(makeEdit());
    auto *edit = static_cast<OpeningBalanceEdit *>(dlg.get());
    if (!RunAction([&] { edit->setRecordId(m_chosen->id()); }))
        return;
    connect(edit, &OpeningBalanceEdit::saved, this, [this] { refresh(false); });
    Seams::execModal(edit);
}

void OpeningBalanceScreen::BtnDeleteClick()
{
    // The callback answers with text: an empty string when the item was deleted, otherwise the
    // reason for the refusal.
    m_chosen->deleteChosen([this](qint64 id) {
        const OpeningBalanceOps::Result result = OpeningBalanceOps::remove(m_side, id);
        return result == OpeningBalanceOps::Result::Saved ? QString() : OpeningBalanceOps::messageFor(m_side, result);
    });
}

void OpeningBalanceScreen::BtnXlsClick() { ExportGridToFile(m_grid); }

void OpeningBalanceScreen::BtnPrintClick()
{
    if (!hasRows())
        return;
    RunAction([this] { PrintShownList(m_grid, OpeningBalanceTexts::of(m_side).templateName); });
}
