/*
 * Runs opening-stock entry and its list on one screen. Btn_saveClick reads the form into a
 * StockLine, adds it through OpeningStockOps and then refreshes the grid, while search, edit and
 * delete work on the grid through m_chosen, which tracks the selected row. The edit dialog reports
 * back through stockLineSaved, and the part-name picker is given this screen as its target. The
 * enabled state of the buttons is the shared lock: FormShow sets it from the permissions and the
 * opening flags, and a refused save can tighten it later.
 */
#include "masterdata/TForm_jcda_qckcdj.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/ChosenRow.h"
#include "masterdata/OpeningFlagsOps.h"
#include "masterdata/StockLineFields.h"
#include "masterdata/TForm_jcda_qckcda_edit.h"
#include "masterdata/TForm_jcda_qckcda_search.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/Export.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_jcda_qckcdj::TForm_jcda_qckcdj(QWidget *parent) : QDialog(parent), m_fields(std::make_unique<StockLineFields>(this))
{
    setObjectName(QStringLiteral("TForm_jcda_qckcdj"));
    setWindowTitle(QStringLiteral("期初库存登记"));
    m_search = MakeButton(this, QStringLiteral("BtnSearch"), QStringLiteral("查询"));
    m_edit = MakeButton(this, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    m_delete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    m_xls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    m_print = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    m_exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[&E]"));

    const QString money = QStringLiteral("0.00");
    const QString sum = QStringLiteral("￥,0.00;-￥,0.00");
    m_grid = new ListGrid(QStringLiteral("GridEh_qckc"), this);
    // The keys, such as qcsl, are the names by which the grid finds its data, so they must match
    // the fields delivered by ArchiveLists::openingStock. The footers count the records under the
    // part code and total the quantity and the purchase amount.
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 90)
            .footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型"), 70),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"), 60),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库"), 60),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位"), 60),
        GridColumn::number(QStringLiteral("qcsl"), QStringLiteral("数量"), QStringLiteral("0.##"))
            .footer(GridFooter::sum(QStringLiteral("0.##"))),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), money),
        GridColumn::number(QStringLiteral("qcjhje"), QStringLiteral("进货金额"), money).footer(GridFooter::sum(sum)),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价"), money),
        GridColumn::number(QStringLiteral("ycdj"), QStringLiteral("原厂单价"), money),
        GridColumn::number(QStringLiteral("pfdj"), QStringLiteral("批发单价"), money),
        GridColumn::number(QStringLiteral("dbdj"), QStringLiteral("调拨单价"), money),
        GridColumn::number(QStringLiteral("wbdj"), QStringLiteral("外币单价"), money),
        GridColumn::text(QStringLiteral("ycbm"), QStringLiteral("原厂编码"), 80),
        GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型"), 80),
        GridColumn::text(QStringLiteral("pjfl"), QStringLiteral("配件分类"), 70),
        GridColumn::text(QStringLiteral("gg"), QStringLiteral("规格"), 60),
        GridColumn::text(QStringLiteral("hhm"), QStringLiteral("互换码"), 70),
        GridColumn::number(QStringLiteral("kcsx"), QStringLiteral("库存上限"), QStringLiteral("0.##")),
        GridColumn::number(QStringLiteral("kcxx"), QStringLiteral("库存下限"), QStringLiteral("0.##")),
    });
    // The grid must exist first, since the row tracker is built on it.
    m_chosen = new ChosenRow(m_grid);

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {m_search, m_edit, m_delete, m_xls, m_print, m_exit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(m_save);
    entryButtons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(m_fields->fields().grid());
    l->addLayout(entryButtons);
    // The stretch factor of 1 gives spare height to the grid, so the entry form keeps its size
    // when the window grows.
    l->addWidget(m_grid, 1);
    resize(1100, 680);

    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(m_xls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    // BtnEditClick does not look at the button's state itself, so it is tested here; without this,
    // activating a row would open the edit dialog even while editing is switched off.
    connect(m_grid, &ListGrid::rowActivated, this, [this] {
        if (m_edit->isEnabled())
            BtnEditClick();
    });
    KeyNavigator::install(this);
    // Enter in an empty part-name box opens the part-name picker.
    m_fields->partName()->installEventFilter(this);
}

TForm_jcda_qckcdj::~TForm_jcda_qckcdj() = default;

QLineEdit *TForm_jcda_qckcdj::partNameEdit() { return m_fields->partName(); }

// Covers both the main Enter key and the one on the number pad. Returning true swallows the key
// press, so it does not also reach the line edit; with text in the box the event goes on as usual.
bool TForm_jcda_qckcdj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fields->partName() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_fields->partName()->text().isEmpty()) {
            // The screen is passed twice because it plays two parts, one of them the
            // PartNameTarget whose partNameEdit gives access to the name box.
            TForm_jhgl_rkd_pjcx::openFor(QStringLiteral("qckcdj_add"), this, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// FormShow runs on each show made by the program, not when the window system merely restores the
// window.
void TForm_jcda_qckcdj::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_jcda_qckcdj::FormShow()
{
    GateButton(m_search, QStringLiteral("qx37"));
    GateButton(m_save, QStringLiteral("qx38"));
    GateButton(m_edit, QStringLiteral("qx39"));
    GateButton(m_delete, QStringLiteral("qx40"));
    GateButton(m_xls, QStringLiteral("qx41"));
    GateButton(m_print, QStringLiteral("qx42"));
    // This lock comes after the permission gates, so it also switches off buttons that the user's
    // rights would leave enabled. Searching, export and printing are not touched by it.
    if (SystemParameters().csh_kc == QLatin1String("Y")) {
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
        m_save->setEnabled(false);
    }
    RunAction([this] {
        m_fields->fillCombos();
        // A posted movement ends only the entry of new rows; edit and delete keep the state they
        // were given above.
        if (OpeningFlagsOps::stockMovementPosted()) {
            ShowMessageBox(OpeningStockOps::messageFor(OpeningStockOps::Result::ReceiptPosted));
            m_save->setEnabled(false);
        }
    });
}

bool TForm_jcda_qckcdj::hasRows() const { return m_grid->hasRows(); }

// The grid is opened inside m_chosen->load so that the tracker takes part in the change of rows.
// Only afterwards is the first row chosen, and only if none is chosen yet.
void TForm_jcda_qckcdj::showOpeningRows(const StockFilter &filter)
{
    RunAction([&] {
        m_chosen->load([&] { m_grid->open(ArchiveLists::openingStock(filter)); });
        m_chosen->chooseFirstIfNone();
    });
}

// An empty list has no row to return to, so it is opened without a filter. For example, after a
// search that matched nothing, saving a new part shows all opening rows, not the empty search
// again; with rows present the grid is just reloaded.
void TForm_jcda_qckcdj::qckc_fresh()
{
    if (!hasRows()) {
        showOpeningRows({});
        return;
    }
    RunAction([this] { m_chosen->load([this] { m_grid->reload(); }); });
}

// The id is not needed, because the whole list is read again and the tracker looks after the row.
void TForm_jcda_qckcdj::stockLineSaved(qint64) { qckc_fresh(); }

// The button is tested because this public method can be called without a click. A refused line
// stays in the form for correction, with the focus on the name or quantity where that is the
// cause; the form is cleared only after a successful save.
void TForm_jcda_qckcdj::Btn_saveClick()
{
    if (!m_save->isEnabled())
        return;
    StockLine line;
    if (!m_fields->read(line))
        return;
    OpeningStockOps::Result result{};
    if (!RunSaveOrClose(this, [&] { result = OpeningStockOps::add(line); }))
        return;
    if (result != OpeningStockOps::Result::Saved) {
        ShowMessageBox(OpeningStockOps::messageFor(result));
        if (result == OpeningStockOps::Result::EmptyName)
            m_fields->partName()->setFocus();
        else if (result == OpeningStockOps::Result::ZeroQuantity)
            m_fields->control(QStringLiteral("sl"))->setFocus();
        else if (result == OpeningStockOps::Result::ReceiptPosted || result == OpeningStockOps::Result::Initialised)
            m_save->setEnabled(false);
        return;
    }
    qckc_fresh();
    ClearFormInputs(this);
    m_fields->partName()->setFocus();
}

void TForm_jcda_qckcdj::BtnSearchClick()
{
    if (!m_search->isEnabled())
        return;
    TForm_jcda_qckcda_search dlg(this);
    if (Seams::execModal(&dlg) == QDialog::Accepted)
        showOpeningRows(dlg.filter());
}

// Both tests are needed to be sure of a row: the grid must hold rows and the tracker a nonzero id.
// If open raises an error because the row has gone, the dialog is not shown.
void TForm_jcda_qckcdj::BtnEditClick()
{
    if (!RequireChosenRow(hasRows() && m_chosen->id() != 0, RowAction::Edit))
        return;
    TForm_jcda_qckcda_edit dlg(this);
    if (!RunAction([&] { dlg.open(TForm_jcda_qckcda_edit::Mode::OpeningRow, m_chosen->id(), this); }))
        return;
    Seams::execModal(&dlg);
}

// The lambda turns the result into the text that deleteChosen expects: an empty string when the
// row was removed (Saved), otherwise the message for the refusal.
void TForm_jcda_qckcdj::BtnDeleteClick()
{
    m_chosen->deleteChosen([](qint64 id) {
        const OpeningStockOps::Result result = OpeningStockOps::remove(id);
        return result == OpeningStockOps::Result::Saved ? QString() : OpeningStockOps::messageFor(result);
    });
}

void TForm_jcda_qckcdj::BtnXlsClick() { ExportGridToFile(m_grid); }

// An empty list is skipped without a message.
void TForm_jcda_qckcdj::BtnPrintClick()
{
    if (!hasRows())
        return;
    PrintGrid(m_grid, QStringLiteral("期初库存登记"));
}
