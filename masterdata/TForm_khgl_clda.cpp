/*
 * Shows the vehicle archive in a grid with a filter bar and a toolbar. There are two ways to
 * search: the button combines the filter boxes and the match mode, while typing in the plate, name
 * or model box searches by that box alone. Both build a VehicleFilter and open the grid on
 * ArchiveLists::vehicles. Adding and editing share one modal dialog, whose saved signal refreshes
 * the list behind it. Row actions read their key from the grid's current row, and database work
 * runs inside RunAction so that an error ends the action and not the program.
 */
#include "masterdata/TForm_khgl_clda.h"
#include "toolkit/ButtonRoute.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/TForm_khgl_clda_add.h"
#include "toolkit/ListPrint.h"
#include "masterdata/TForm_khgl_clda_k.h"
#include "masterdata/VehicleOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The table from which the pick lists of the plate and name boxes take their values.
const QString kTable = QStringLiteral("KHGL003");
} // namespace

TForm_khgl_clda::TForm_khgl_clda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_khgl_clda"));
    setWindowTitle(QStringLiteral("车辆档案"));

    auto line = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so Enter in a filter box would otherwise
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };

    // Toolbar.
    BtnNew = button(QStringLiteral("新增"), "BtnNew");
    BtnEdit = button(QStringLiteral("修改"), "BtnEdit");
    BtnDel = button(QStringLiteral("删除"), "BtnDel");
    BtnViewDetails = button(QStringLiteral("会员卡"), "BtnViewDetails");
    BtnXls = button(QStringLiteral("导出"), "BtnXls");
    BtnPr = button(QStringLiteral("打印"), "BtnPr");
    BtnE = button(QStringLiteral("关闭"), "BtnE");
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, BtnViewDetails, BtnXls, BtnPr, BtnE})
        toolbar->addWidget(b);
    toolbar->addStretch();

    // Filters.
    cphm = line("cphm");
    jsy = line("jsy");
    dh = line("dh");
    khmc = line("khmc");
    khbm = line("khbm");
    cx = new QComboBox(this);
    cx->setObjectName(QStringLiteral("cx"));
    cx->setEditable(true);
    // Text typed as a filter must not become an entry of the drop-down list.
    cx->setInsertPolicy(QComboBox::NoInsert);
    m_mode = new MatchModeFilter(this);
    Btn_cx = button(QStringLiteral("查询[F1]"), "Btn_cx");
    Btn_qc = button(QStringLiteral("清除[&C]"), "Btn_qc");
    auto *filters = new QGridLayout;
    // A logical column takes two grid columns, label then box: column 2 puts its label at 4 and
    // its box at 5. That is why the match mode and the search buttons start at column 6.
    auto put = [filters](int row, int col, const QString &caption, QWidget *w) {
        filters->addWidget(new QLabel(caption), row, col * 2, Qt::AlignRight);
        filters->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("车牌号码:"), cphm);
    put(0, 1, QStringLiteral("驾 驶 员:"), jsy);
    put(0, 2, QStringLiteral("联系电话:"), dh);
    put(1, 0, QStringLiteral("客户名称:"), khmc);
    put(1, 1, QStringLiteral("客户编码:"), khbm);
    put(1, 2, QStringLiteral("车    型:"), cx);
    filters->addWidget(m_mode, 0, 6);
    auto *searchButtons = new QHBoxLayout;
    searchButtons->addWidget(Btn_cx);
    searchButtons->addWidget(Btn_qc);
    filters->addLayout(searchButtons, 1, 6);

    GridEh_clda = new ListGrid(QStringLiteral("GridEh_clda"), this);
    GridEh_clda->setColumns({
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("cphm"), QStringLiteral("车牌号码"), 90).footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型"), 90),
        GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 140),
        GridColumn::text(QStringLiteral("khbm"), QStringLiteral("编号"), 70),
        GridColumn::text(QStringLiteral("dh"), QStringLiteral("电话"), 90),
        GridColumn::text(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("手机"), 90),
        GridColumn::text(QStringLiteral("jsy"), QStringLiteral("驾驶员"), 70),
        GridColumn::text(QStringLiteral("bxgs"), QStringLiteral("保险公司"), 100),
        GridColumn::text(QStringLiteral("sbcs"), QStringLiteral("三包厂商"), 100),
        GridColumn::text(QStringLiteral("bxrq"), QStringLiteral("保险日期"), 80),
        GridColumn::text(QStringLiteral("cjrq"), QStringLiteral("车检日期"), 80),
        GridColumn::text(QStringLiteral("jqx"), QStringLiteral("交强险"), 80),
        GridColumn::text(QStringLiteral("jzns"), QStringLiteral("驾照年审"), 80),
        GridColumn::text(QStringLiteral("clbz"), QStringLiteral("车辆备注"), 160),
    });

    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(GridEh_clda, 1);
    resize(1000, 600);

    // The pick lists of the plate and name boxes offer stored values by
    // text, pinyin initials and Wubi initials.
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cphm, PickSource{kTable, QStringLiteral("cphm")});
    m_pick->attach(khmc, PickSource{kTable, QStringLiteral("khmc")});

    // These three connections search on each change, whether typed, picked or set by code. The
    // driver, telephone and customer code boxes have no such connection and take effect through
    // the search button.
    connect(cphm, &QLineEdit::textChanged, this,
            [this](const QString &t) { searchWhileTyping(&VehicleFilter::cphm, t); });
    connect(khmc, &QLineEdit::textChanged, this,
            [this](const QString &t) { searchWhileTyping(&VehicleFilter::khmc, t); });
    connect(cx, &QComboBox::editTextChanged, this,
            [this](const QString &t) { searchWhileTyping(&VehicleFilter::cx, t); });

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnViewDetails, &QPushButton::clicked, this, [this] { BtnViewDetailsClick(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnPr, &QPushButton::clicked, this, [this] { BtnPrClick(); });
    connect(BtnE, &QPushButton::clicked, this, &QDialog::reject);
    // Double click or Enter edits the row for those who may edit.
    RouteToButton(GridEh_clda, BtnEdit);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_khgl_clda::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Shows that come from the window system, such as restoring a minimised window, must not reset
    // the match mode the user has chosen.
    if (!e->spontaneous())
        FormShow();
}

// Rights are applied at each show rather than in the constructor. The member card and close
// buttons have no right attached here.
void TForm_khgl_clda::FormShow()
{
    GateButton(BtnNew, QStringLiteral("qx889"));
    GateButton(BtnEdit, QStringLiteral("qx890"));
    GateButton(BtnDel, QStringLiteral("qx891"));
    GateButton(BtnXls, QStringLiteral("qx892"));
    GateButton(BtnPr, QStringLiteral("qx893"));
    // Wrapped by itself, so that a failure to read the models does not keep the match mode from
    // being reset below.
    RunAction([this] { FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型"))); });
    m_mode->reset();
}

bool TForm_khgl_clda::hasRows() const { return GridEh_clda->hasRows(); }

void TForm_khgl_clda::Btn_cxClick()
{
    // The initializer is positional and does not follow the order of the boxes on screen: customer
    // code, plate, name, driver, telephone, model, match mode. The first six are strings, so a
    // swapped pair would compile and search the wrong columns.
    const VehicleFilter f{khbm->text(), cphm->text(), khmc->text(), jsy->text(), dh->text(), cx->currentText(),
                          m_mode->isExact()};
    RunAction([&] { GridEh_clda->open(ArchiveLists::vehicles(f)); });
}

void TForm_khgl_clda::searchWhileTyping(QString VehicleFilter::*box, const QString &text)
{
    // Starts from a fresh filter, so the other boxes are ignored. With a driver already entered,
    // typing a plate lists the matching plates of whatever driver; the search button brings the
    // driver back in.
    VehicleFilter f;
    f.*box = text;
    RunAction([&] { GridEh_clda->open(ArchiveLists::vehicles(f)); });
}

void TForm_khgl_clda::Btn_qcClick()
{
    // Clearing a filled plate or name box, or the model box below, fires its change signal and
    // lists the vehicles again. With plate and model filled that makes two reloads; with just the
    // driver filled the list stays as it is. The match mode is not changed.
    for (QLineEdit *e : {cphm, jsy, dh, khmc, khbm})
        e->clear();
    cx->setEditText(QString());
}

void TForm_khgl_clda::openVehicleDialog(qint64 id)
{
    TForm_khgl_clda_add dlg(this);
    // Loading raises DbError when the vehicle has been deleted meanwhile; the dialog is then
    // dropped without being shown. An id of 0 loads nothing and leaves the form ready for a new
    // vehicle.
    if (!RunAction([&] { dlg.setRecordId(id); }))
        return;
    // With the list as opener the dialog reports through saved() and needs no receiving target.
    dlg.setOpener(TForm_khgl_clda_add::Opener::List);
    // The signal arrives while the dialog is still open, so vehicles added one after another show
    // up in the list behind it.
    connect(&dlg, &TForm_khgl_clda_add::saved, this, [this] { refreshAfterSave(); });
    Seams::execModal(&dlg);
}

void TForm_khgl_clda::refreshAfterSave()
{
    // The refresh is given the shop's vehicle list, not the filter of the last search, so the rows
    // shown can differ from those before the save.
    RunAction([this] { RefreshQuery(GridEh_clda, ArchiveLists::shopVehicles()); });
}

void TForm_khgl_clda::BtnNewClick() { openVehicleDialog(0); }

void TForm_khgl_clda::BtnEditClick()
{
    // A filled grid can still have no current row, so both conditions are checked before the key
    // is read.
    if (!RequireChosenRow(hasRows() && GridEh_clda->currentRow() >= 0, RowAction::Edit))
        return;
    // The row chosen now, by its key: the list may move while the dialog is open.
    openVehicleDialog(GridEh_clda->value(QStringLiteral("id")).toLongLong());
}

void TForm_khgl_clda::BtnDelClick()
{
    if (!RequireChosenRow(hasRows() && GridEh_clda->currentRow() >= 0, RowAction::Delete))
        return;
    // Read before the question is asked, so the answer applies to the row that was current at the
    // click. The id is a field of the row without a visible column.
    const qint64 id = GridEh_clda->value(QStringLiteral("id")).toLongLong();
    // A negative answer leaves here with nothing removed.
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    // Removal and reload share one action: if the removal raises an error, the reload is skipped
    // and the list keeps its rows.
    RunAction([&] {
        VehicleOps::remove(id);
        GridEh_clda->reload();
    });
}

void TForm_khgl_clda::BtnViewDetailsClick()
{
    // An empty list is passed over without a message, unlike in edit and delete.
    if (!hasRows())
        return;
    TForm_khgl_clda_k cards(this);
    // The cards are looked up by the plate text, not by the vehicle's id. If that lookup fails,
    // the window is not shown.
    if (!RunAction([&] { cards.showCardsOf(GridEh_clda->text(QStringLiteral("cphm"))); }))
        return;
    Seams::execModal(&cards);
}

void TForm_khgl_clda::BtnXlsClick() { ExportGridToFile(GridEh_clda); }

void TForm_khgl_clda::BtnPrClick()
{
    // Nothing is printed for an empty list, and no message appears.
    if (!hasRows())
        return;
    RunAction([this] { PrintShownList(GridEh_clda, QStringLiteral("wx_clda.grf"), QStringLiteral("车辆档案清单")); });
}
