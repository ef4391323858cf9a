/*
 * Searches the labour catalogue into a grid and starts adding, changing and deleting its items.
 * Adding and changing share one path, openItemDialog, where id 0 means a new item; the dialog
 * stores the item itself and reports back through its saved signal. After a save or a delete both
 * the grid and the name picker are refreshed, because the picker offers names from the same
 * catalogue. Database work runs inside RunAction, whose result decides whether a step that depends
 * on it goes on.
 */
#include "repair/TForm_wxgl_wxxmdy_jdb.h"
#include "toolkit/ButtonRoute.h"

#include "repair/LabourItemOps.h"
#include "repair/RepairLists.h"
#include "repair/TForm_wxgl_wxxmdy_jdb_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_wxxmdy_jdb::TForm_wxgl_wxxmdy_jdb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxxmdy_jdb"));
    setWindowTitle(QStringLiteral("维修项目定义"));

    xmmc = new QLineEdit(this);
    xmmc->setObjectName(QStringLiteral("xmmc"));
    xmbh = new QLineEdit(this);
    xmbh->setObjectName(QStringLiteral("xmbh"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("新增[&N]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("修改[&E]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("删除[&D]"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("项目名称:")));
    filters->addWidget(xmmc);
    filters->addWidget(new QLabel(QStringLiteral("项目编码:")));
    filters->addWidget(xmbh);
    filters->addWidget(m_mode);
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3})
        filters->addWidget(b);
    filters->addStretch();

    GridEh_wxxm = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    GridEh_wxxm->setColumns({
        GridColumn::text(QStringLiteral("xmbh"), QStringLiteral("项目编码"), 80),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180),
        GridColumn::text(QStringLiteral("wxcxfl"), QStringLiteral("车型分类"), 90).unsortable(),
        GridColumn::text(QStringLiteral("gz"), QStringLiteral("工种"), 70),
        GridColumn::number(QStringLiteral("bzgs"), QStringLiteral("标准工时"), QStringLiteral("0.00")),
        GridColumn::number(QStringLiteral("bzdj"), QStringLiteral("标准单价"), QStringLiteral("0.00")),
        GridColumn::number(QStringLiteral("nbgs"), QStringLiteral("内部工时"), QStringLiteral("0.00")),
        GridColumn::number(QStringLiteral("nbdj"), QStringLiteral("内部单价"), QStringLiteral("0.00")),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addWidget(GridEh_wxxm, 1);
    resize(960, 560);

    // The name box offers the catalogue's names by text and initials.
    m_pick = new TForm_search_grid(this);
    m_pick->attach(xmmc, PickSource{QStringLiteral("WXGL011"), QStringLiteral("xmmc")});

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    // A double click or Enter changes the row through the change button.
    RouteToButton(GridEh_wxxm, Btn_2);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_wxgl_wxxmdy_jdb::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only a show made by the program resets the search mode; restoring the window from the
    // taskbar keeps the user's choice.
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxxmdy_jdb::FormShow() { m_mode->reset(); }

bool TForm_wxgl_wxxmdy_jdb::hasRows() const { return GridEh_wxxm->hasRows(); }

void TForm_wxgl_wxxmdy_jdb::Btn_cxClick()
{
    // The whole catalogue is searched, newest items first.
    const RepairLists::LabourCatalogueFilter f{xmmc->text(), xmbh->text(), m_mode->isExact()};
    RunAction([&] { GridEh_wxxm->open(RepairLists::labourCatalogue(f)); });
}

void TForm_wxgl_wxxmdy_jdb::openItemDialog(qint64 id)
{
    TForm_wxgl_wxxmdy_jdb_add dlg(this);
    // The item is loaded before the dialog appears. If loading fails, the user never sees an empty
    // form that carries the id of a stored item.
    if (!RunAction([&] { dlg.setRecordId(id); }))
        return;
    dlg.setOpener(TForm_wxgl_wxxmdy_jdb_add::Opener::Catalogue);
    // The signal arrives while the dialog is still open, so the list behind it is already up to
    // date when the user goes on to enter another new item.
    connect(&dlg, &TForm_wxgl_wxxmdy_jdb_add::saved, this, [this] {
        RunAction([this] {
            // The refresh is given shopLabourItems() and not the filter of the last search, so the
            // texts in the search boxes play no part in it.
            RefreshQuery(GridEh_wxxm, RepairLists::shopLabourItems());
            m_pick->refresh();
        });
    });
    // The dialog lives on the stack, so this call has to last until it is closed; its connection
    // to this screen ends with it.
    Seams::execModal(&dlg);
}

void TForm_wxgl_wxxmdy_jdb::Btn_1Click() { openItemDialog(0); }

void TForm_wxgl_wxxmdy_jdb::Btn_2Click()
{
    // An empty grid and a grid without a current row (index below 0) both count as nothing chosen,
    // so the id below is read from a real row.
    if (!RequireChosenRow(hasRows() && GridEh_wxxm->currentRow() >= 0, RowAction::Edit))
        return;
    openItemDialog(GridEh_wxxm->value(QStringLiteral("id")).toLongLong());
}

void TForm_wxgl_wxxmdy_jdb::Btn_3Click()
{
    if (!RequireChosenRow(hasRows() && GridEh_wxxm->currentRow() >= 0, RowAction::Delete))
        return;
    // Taken before the question is asked, so the item removed is the one that was current when the
    // button was pressed.
    const qint64 id = GridEh_wxxm->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // Removal comes first: if it throws, the grid and the picker are left as they were. The
        // reload gets no new source, unlike the refresh after a save.
        LabourItemOps::remove(id);
        GridEh_wxxm->reload();
        m_pick->refresh();
    });
}
