/*
 * Runs a list dialog whose data comes from a subclass: the base owns the buttons, grid and chosen
 * row, and asks the virtual functions for lists, dialogs and deletions. Construction takes two
 * steps, because the subclass adds its filters between the constructor and finish(). Searches and
 * refreshes both load the grid through m_chosen, whose id the edit button then uses.
 */
#include "masterdata/ArchiveListScreen.h"
#include "toolkit/ButtonRoute.h"

#include "masterdata/ChosenRow.h"
#include "toolkit/ListPrint.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/Export.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Makes and connects the widgets without placing them. No virtual function is called here, since
// the subclass part does not exist yet; the handlers reach them only after a click.
ArchiveListScreen::ArchiveListScreen(const ArchiveListSetup &setup, QWidget *parent)
    : QDialog(parent), m_setup(setup), m_filters(std::make_unique<FormFields>(this, 3))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    auto button = [this](const ArchiveListSetup::Button &b) { return MakeButton(this, b.name, b.caption); };
    m_add = button(setup.add);
    m_edit = button(setup.edit);
    m_remove = button(setup.remove);
    m_xls = button(setup.xls);
    m_print = button(setup.print);
    m_exit = button(setup.exit);
    m_query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    m_clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    m_mode = new MatchModeFilter(this);

    m_grid = new ListGrid(setup.gridName, this);
    m_grid->setColumns(setup.columns);
    m_chosen = new ChosenRow(m_grid);

    connect(m_query, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(m_add, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(m_xls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click edits, for those who may edit.
    RouteToButton(m_grid, m_edit);
}

// Defined here because the unique_ptr needs the complete FormFields type to delete it, and the
// header only declares that class.
ArchiveListScreen::~ArchiveListScreen() = default;

void ArchiveListScreen::finish()
{
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_remove, m_xls, m_print, m_exit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *search = new QHBoxLayout;
    search->addWidget(m_mode);
    search->addWidget(m_query);
    search->addWidget(m_clear);
    search->addStretch();
    // A widget accepts a single top-level layout, so finish() must not run twice.
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(m_filters->grid());
    l->addLayout(search);
    l->addWidget(m_grid, 1);
    resize(1000, 600);
    KeyNavigator::install(this, m_query);
}

void ArchiveListScreen::attachPickList(QLineEdit *box, const QString &field, bool wubi)
{
    // One pick list serves every attached box and is made at the first attachment; a screen that
    // attaches none keeps m_pick null.
    if (!m_pick)
        m_pick = new TForm_search_grid(this);
    m_pick->attach(box, PickSource{m_setup.table, field, true, wubi});
}

bool ArchiveListScreen::exactSearch() const { return m_mode->isExact(); }

void ArchiveListScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as a restore after minimizing.
    // Skipping them keeps the user's search mode and drop-downs; a show() from the program does
    // run FormShow() again.
    if (!e->spontaneous())
        FormShow();
}

void ArchiveListScreen::FormShow()
{
    // The close button is left out, so its right is not consulted and the dialog can be closed
    // whatever the rights.
    const std::pair<QPushButton *, const ArchiveListSetup::Button *> gated[] = {
        {m_add, &m_setup.add}, {m_edit, &m_setup.edit}, {m_remove, &m_setup.remove}, {m_xls, &m_setup.xls}, {m_print, &m_setup.print}};
    for (const auto &[b, setup] : gated)
        GateButton(b, setup->right);
    RunAction([this] { fillFilterCombos(); });
    m_mode->reset();
}

bool ArchiveListScreen::hasRows() const { return m_grid->hasRows(); }

void ArchiveListScreen::Btn_cxClick()
{
    const ListSource list = searchList(m_mode->isExact());
    RunAction([&] {
        m_chosen->load([&] { m_grid->open(list); });
        m_chosen->chooseFirstIfNone();
    });
}



// Clears the inputs only; the grid keeps its rows until the next search.
void ArchiveListScreen::Btn_qcClick() { ClearFormInputs(this); }

void ArchiveListScreen::refreshList()
{
    RunAction([this] {
        // With rows shown, the same search runs again, so a saved record outside the filters does
        // not appear. Without rows, repeating the search could hide the record just saved, so the
        // full list opens instead.
        m_chosen->load([this] {
            if (hasRows())
                m_grid->reload();
            else
                m_grid->open(fullList());
        });
        m_chosen->chooseFirstIfNone();
    });
}

void ArchiveListScreen::BtnNewClick() { openDialog(0); }

void ArchiveListScreen::BtnEditClick()
{
    // Id 0 means that no row is chosen. It must not get past this check, because openDialog()
    // takes 0 as a new record.
    if (!RequireChosenRow(hasRows() && m_chosen->id() != 0, RowAction::Edit))
        return;
    openDialog(m_chosen->id());
}

void ArchiveListScreen::BtnDeleteClick()
{
    // A false from removeRecord() means the record was already gone, for instance deleted
    // elsewhere since the list was loaded, and becomes the message returned here.
    m_chosen->deleteChosen([this](qint64 id) { return removeRecord(id) ? QString() : QStringLiteral("该记录已被删除!"); });
}

void ArchiveListScreen::BtnXlsClick() { ExportGridToFile(m_grid); }

void ArchiveListScreen::BtnPrintClick()
{
    if (!hasRows())
        return;
    RunAction([this] { PrintShownList(m_grid, m_setup.reportName, m_setup.reportTitle); });
}
