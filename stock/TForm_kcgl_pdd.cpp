/*
 * Runs the life of one stocktaking sheet at a time. The number box identifies the current sheet:
 * sheet(), loadLines(), release() and finish() read it, so steps for the old sheet must come
 * before the box is overwritten. startFresh() reserves a number and locks it; the search, add,
 * park, print and complete steps then work on that number, and done() or the destructor gives it
 * back. Typed counts are tracked by line id in m_edited, travel to StocktakingOps through
 * pendingEdits(), and are forgotten once a write succeeded or the lines are reloaded.
 */
#include "stock/TForm_kcgl_pdd.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/data/DocumentLock.h"
#include "core/data/DocumentNumbers.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "stock/StockFilterPanel.h"
#include "stock/TForm_kcgl_padd_sh.h"
#include "stock/TForm_kcgl_pdd_jd.h"
#include "stock/TForm_kcgl_pdd_pjcx.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// These two captions double as state: oldOrCancel() compares the button text with kOld to decide
// between opening the list of parked sheets and leaving a reopened one. Any other text counts as
// cancel.
const QString kOld = QStringLiteral("旧单[&E]");
const QString kCancel = QStringLiteral("取消[&E]");

// Shared by startFresh() and reopen(), which differ just in the words before the number.
QString lockedMessage(const QString &prefix, const QString &number)
{
    return prefix + number + QStringLiteral("\r\r的单据己经被用户打开,您不能再打开此单据!");
}
} // namespace

TForm_kcgl_pdd::TForm_kcgl_pdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_pdd"));
    setWindowTitle(QStringLiteral("盘点单"));
    m_number = MakeLineEdit(this, QStringLiteral("ywdh"));
    m_number->setReadOnly(true);
    m_number->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_date = MakeDateEdit(this, QStringLiteral("ywrq"), Clock::today());
    m_clerk = MakeLineEdit(this, QStringLiteral("zdy"));
    m_clerk->setReadOnly(true);
    m_clerk->setText(LoginContext().OperatorName);
    m_counter = MakeEditableCombo(this, QStringLiteral("pdy"));
    m_summary = MakeLineEdit(this, QStringLiteral("zy"));

    auto *search = MakeButton(this, QStringLiteral("Btn_5"), QStringLiteral("查询[Ins]"));
    auto *fresh = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("新建[&N]"));
    auto *parkButton = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("暂存[&C]"));
    m_old = MakeButton(this, QStringLiteral("Btn_3"), kOld);
    m_delete = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("删除[&D]"));
    m_export = MakeButton(this, QStringLiteral("Btn_6"), QStringLiteral("导出[&X]"));
    m_print = MakeButton(this, QStringLiteral("Btn_7"), QStringLiteral("打印[&P]"));
    m_complete = MakeButton(this, QStringLiteral("Btn_pd"), QStringLiteral("盘点[F1]"));

    m_stock = new ListGrid(QStringLiteral("GridEh_kc"), this);
    const QString money = QStringLiteral("0.00");
    m_stock->setColumns({GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                         GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                         GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                         GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                         GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")).colored(Qt::red, true),
                         GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), money).colored(Qt::darkGreen, true).hidden(),
                         GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价"), money),
                         GridColumn::number(QStringLiteral("pfdj"), QStringLiteral("批发单价"), money),
                         GridColumn::number(QStringLiteral("dbdj"), QStringLiteral("调拨单价"), money),
                         GridColumn::number(QStringLiteral("ycdj"), QStringLiteral("原厂单价"), money),
                         GridColumn::number(QStringLiteral("wbdj"), QStringLiteral("外币单价"), money),
                         GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                         GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
                         GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160)});
    // Lets eventFilter() see the grid's keys before the grid handles them.
    m_stock->installEventFilter(this);
    m_lines = new ListGrid(QStringLiteral("GridEh_pdd"), this);
    m_lines->setColumns({GridColumn::rowNumber(),
                         GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                         GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                         GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                         GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                         GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                         GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                         GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), money),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("当前库存"), QStringLiteral("#.##")).colored(Qt::red, true),
                         GridColumn::number(QStringLiteral("sl_pd_s"), QStringLiteral("盘点库存"), QStringLiteral("#.##"))
                             .colored(Qt::darkGreen, true)
                             .unsortable()
                             .typable(),
                         GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160).typable()});
    m_lines->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    connect(m_lines->listModel(), &ListModel::cellEdited, this,
            [this](int row, const QString &) { m_edited.insert(m_lines->listModel()->value(row, QStringLiteral("id")).toLongLong()); });

    auto *head = new QGridLayout;
    // Each caption and field pair takes two grid columns, so put(1, 1, ...) places the label in
    // row 1, column 2 and the field in column 3.
    auto put = [&](int r, int c, const QString &caption, QWidget *w) {
        head->addWidget(new QLabel(caption, this), r, c * 2);
        head->addWidget(w, r, c * 2 + 1);
    };
    put(0, 0, QStringLiteral("盘点单号:"), m_number);
    put(0, 1, QStringLiteral("盘点日期:"), m_date);
    put(0, 2, QStringLiteral("制单员:"), m_clerk);
    put(1, 0, QStringLiteral("盘点员:"), m_counter);
    put(1, 1, QStringLiteral("摘要:"), m_summary);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_stock);
    split->addWidget(m_lines);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(MakeButtonRow({search, fresh, parkButton, m_old, m_delete, m_export, m_print, m_complete}));
    layout->addLayout(head);
    layout->addWidget(split, 1);
    resize(1100, 700);

    auto key = [this](const QKeySequence &k, QPushButton *b) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    key(QKeySequence(Qt::Key_Insert), search);
    key(QKeySequence(Qt::Key_F1), m_complete);
    connect(search, &QPushButton::clicked, this, [this] { openSearch(); });
    connect(fresh, &QPushButton::clicked, this, [this] { newSheet(); });
    connect(parkButton, &QPushButton::clicked, this, [this] { park(); });
    connect(m_old, &QPushButton::clicked, this, [this] { oldOrCancel(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(m_export, &QPushButton::clicked, this, [this] { ExportGridToFile(m_lines); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_complete, &QPushButton::clicked, this, [this] { openCompletion(); });
    connect(m_stock, &ListGrid::rowActivated, this, [this] { addCurrentStock(); });
}

// Covers a screen destroyed without passing through done(). Exceptions are swallowed because one
// escaping a destructor would end the program; m_finished keeps the clean-up from running twice.
TForm_kcgl_pdd::~TForm_kcgl_pdd()
{
    if (m_started && !m_finished) {
        try {
            finish();
        } catch (...) {
        }
    }
}

QString TForm_kcgl_pdd::number() const { return m_number->text(); }

// Takes a snapshot of the head as it stands on screen. The shop comes from the login, and the date
// is turned into yyyy-MM-dd text, the same format reopen() parses.
StocktakeSheet TForm_kcgl_pdd::sheet() const
{
    StocktakeSheet s;
    s.shop = LoginContext().ShopCode;
    s.number = m_number->text();
    s.date = m_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.clerk = m_clerk->text();
    s.counter = m_counter->currentText();
    s.summary = m_summary->text();
    return s;
}

QList<CountEdit> TForm_kcgl_pdd::pendingEdits() const
{
    QList<CountEdit> edits;
    if (m_edited.isEmpty() || !m_lines->isOpen())
        return edits;
    const ListModel *m = m_lines->listModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        const qint64 id = m->value(r, QStringLiteral("id")).toLongLong();
        if (m_edited.contains(id))
            edits.append({id, m->text(r, QStringLiteral("sl_pd_s")), m->text(r, QStringLiteral("bz"))});
    }
    return edits;
}

void TForm_kcgl_pdd::showEvent(QShowEvent *event)
{
    // Showing the dialog again after hiding it must not reserve another number, so the set-up
    // depends on m_started.
    if (!m_started) {
        GateButton(m_old, QStringLiteral("qx189"));
        GateButton(m_delete, QStringLiteral("qx190"));
        GateButton(m_export, QStringLiteral("qx191"));
        GateButton(m_print, QStringLiteral("qx192"));
        GateButton(m_complete, QStringLiteral("qx193"));
        RunAction([this] { FillComboFromTable(m_counter, ComboSource::activeUsers()); });
        m_counter->setCurrentText(QString());
        // The rejection is queued because the dialog is still in the middle of being shown; it
        // closes once control is back in the event loop.
        if (!start())
            QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        m_stock->setFocus();
    }
    QDialog::showEvent(event);
}

bool TForm_kcgl_pdd::start()
{
    if (m_started)
        return true;
    // Set before the attempt, so a failed reservation is not repeated by a later show event.
    m_started = true;
    return startFresh();
}

bool TForm_kcgl_pdd::startFresh()
{
    QString number;
    bool ok = false;
    // Two ways to fail: the action itself breaks, or it runs and reports that no number was
    // reserved. Either way the method returns before touching the fields, so the previous sheet's
    // head and lines remain on screen.
    if (!RunAction([&] { ok = ReserveDocumentNumber(DocumentNumbers::HeadTable::KCGL004, QStringLiteral("PD"), QStringLiteral("0"), number); })
        || !ok)
        return false;
    m_number->setText(number);
    m_date->setDate(Clock::today());
    m_counter->setCurrentText(QString());
    m_summary->clear();
    // The new number has no lines yet. Closing the grid also makes hasLines() false, which blocks
    // printing and completion until something is added, and the marks of the former sheet must go
    // with it.
    m_lines->close();
    m_edited.clear();
    // Every sheet the screen works on is held, the fresh ones too, so a
    // parked sheet is never reopened on two workstations at once.
    RunAction([&] {
        if (PR_TempTable_Out(number, LoginContext().ShopCode, LoginContext().ComputerIP) == 1)
            ShowMessageBox(lockedMessage(QStringLiteral("盘点单号为:"), number), QStringLiteral("1"), QStringLiteral("1"));
    });
    return true;
}

// Frees the lock of the number in the box under the login's shop. Call it before the box takes
// another number, or the wrong lock would be removed.
void TForm_kcgl_pdd::release()
{
    PR_TempTable_Del(m_number->text(), LoginContext().ShopCode);
}

void TForm_kcgl_pdd::finish()
{
    // Set first, so that if one of the calls below throws, the destructor does not start the
    // clean-up again.
    m_finished = true;
    release();
    StocktakingOps::dropReserved(LoginContext().ShopCode, m_number->text());
}

// accept() and reject() both end here, which makes it the common exit for giving back the lock and
// the reservation. A failure is caught by RunAction and the dialog still closes.
void TForm_kcgl_pdd::done(int result)
{
    if (m_started && !m_finished)
        RunAction([this] { finish(); });
    QDialog::done(result);
}

bool TForm_kcgl_pdd::eventFilter(QObject *watched, QEvent *event)
{
    // The callback flips the cost columns and keeps the new state in m_costShown. When they have
    // just appeared, the cursor moves to the cost price of the current row; with no current row it
    // stays put. A key handled this way is consumed and does not reach the grid.
    if (watched == m_stock && StockGridKey(event, [this] {
            m_costShown = ToggleStockCostColumns(m_stock, m_costShown);
            if (m_costShown && m_stock->currentRow() >= 0)
                m_stock->setCurrentIndex(m_stock->model()->index(m_stock->currentRow(), m_stock->columnOf(QStringLiteral("jhdj"))));
        }))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TForm_kcgl_pdd::hasLines() const { return m_lines->hasRows(); }

// Rereads the stored lines, which discards whatever was typed and not yet written. Callers
// therefore pass pendingEdits() to a writing step first.
void TForm_kcgl_pdd::loadLines()
{
    m_edited.clear();
    m_lines->open(StockLists::stocktakeLines(m_number->text()));
}

void TForm_kcgl_pdd::openSearch()
{
    TForm_kcgl_pdd_pjcx dialog(this);
    Seams::execModal(&dialog);
}

// Has no error handling of its own: a failing query passes to the search dialog, which wraps the
// call in RunAction and stays open.
void TForm_kcgl_pdd::showStock(const StocktakeSearch &search)
{
    m_stock->open(StockLists::stocktakeStock(search));
    m_stock->setFocus();
}

bool TForm_kcgl_pdd::addCurrentStock()
{
    if (!m_stock->isOpen() || m_stock->isEmpty())
        return false;
    StocktakingOps::AddResult r = StocktakingOps::AddResult::Added;
    // The typed counts go along with the new row, because the reload further down would wipe them.
    // If the call fails, the method leaves early and the marks survive.
    if (!RunAction([&] { r = StocktakingOps::addRow(sheet(), m_stock->value(QStringLiteral("id")).toLongLong(), pendingEdits()); }))
        return false;
    m_edited.clear();
    // A part already on the sheet is reported and not added twice. The lines are still reloaded,
    // so the grid shows what is stored.
    if (r == StocktakingOps::AddResult::AlreadyOnSheet) {
        RunAction([this] { loadLines(); });
        ShowMessageBox(QStringLiteral("此配件己经添加到盘点单中,不能再次盘点!"), QStringLiteral("1"), QStringLiteral("1"));
        return false;
    }
    return RunAction([this] { loadLines(); });
}

bool TForm_kcgl_pdd::addFound(const StocktakeSearch &search)
{
    // The marks need no clearing here, as loadLines() does it after a successful write.
    if (!RunAction([&] { StocktakingOps::addFound(sheet(), search, pendingEdits()); }))
        return false;
    return RunAction([this] { loadLines(); });
}

// Stores head and counts but keeps the number and its lock, so work can go on with the same sheet
// afterwards. The reload is skipped while no lines are open.
bool TForm_kcgl_pdd::park()
{
    if (!RunAction([this] { StocktakingOps::park(sheet(), pendingEdits()); }))
        return false;
    m_edited.clear();
    if (m_lines->isOpen())
        RunAction([this] { loadLines(); });
    ShowMessageBox(QStringLiteral("盘点单据【") + number() + QStringLiteral("】暂存成功!"), QStringLiteral("1"), QStringLiteral("1"));
    return true;
}

bool TForm_kcgl_pdd::newSheet()
{
    if (!hasLines())
        return false;
    if (!ShowMessageBox(QStringLiteral("盘点单号为【") + number() + QStringLiteral("】将被暂存,您可以在[旧单]中调出,确认您的操作吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return false;
    // Parking comes before the release, so the sheet is stored before others can take it. If
    // parking throws, the lock is kept and no fresh number is drawn.
    if (!RunAction([this] {
            StocktakingOps::park(sheet(), pendingEdits());
            release();
        }))
        return false;
    return startFresh();
}

void TForm_kcgl_pdd::oldOrCancel()
{
    if (m_old->text() == kOld) {
        TForm_kcgl_pdd_jd dialog(this);
        Seams::execModal(&dialog);
        return;
    }
    // Cancelling a reopened sheet leaves it as it was last written.
    if (!RunAction([this] { release(); }))
        return;
    if (startFresh())
        m_old->setText(kOld);
}

bool TForm_kcgl_pdd::reopen(const QString &chosen, const QString &shop)
{
    bool locked = false;
    // Order matters: the counts of the sheet being left are written while its lock is held, then
    // that lock is freed and the chosen sheet's is requested. A result of 1 means another user has
    // it open, and the switch stops there.
    if (!RunAction([&] {
            StocktakingOps::writeCounts(sheet(), pendingEdits());
            m_edited.clear();
            release();
            locked = PR_TempTable_Out(chosen, shop, LoginContext().ComputerIP) == 1;
        }))
        return false;
    if (locked) {
        ShowMessageBox(lockedMessage(QStringLiteral("盘点单号:"), chosen), QStringLiteral("1"), QStringLiteral("1"));
        return false;
    }
    return RunAction([&] {
        // number() still names the sheet being left; after the box is set to the chosen number,
        // this call would address the wrong sheet.
        StocktakingOps::dropReserved(LoginContext().ShopCode, number());
        const std::optional<StocktakeSheet> stored = StocktakingOps::storedHead(shop, chosen);
        m_number->setText(chosen);
        // Without a stored head, the date, counter and summary keep their present values. A stored
        // date that does not parse as yyyy-MM-dd falls back to today.
        if (stored) {
            const QDate d = QDate::fromString(stored->date, QStringLiteral("yyyy-MM-dd"));
            m_date->setDate(d.isValid() ? d : Clock::today());
            m_counter->setCurrentText(stored->counter);
            m_summary->setText(stored->summary);
        }
        // Reads the number box, so it has to follow setText(). The button turns to cancel last,
        // once the lines have loaded without an error.
        loadLines();
        m_old->setText(kCancel);
    });
}

bool TForm_kcgl_pdd::deleteLine()
{
    if (!hasLines() || m_lines->currentRow() < 0)
        return false;
    if (!ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")))
        return false;
    const qint64 line = m_lines->value(QStringLiteral("id")).toLongLong();
    return RunAction([&] {
        // Counts typed on the other lines are passed too, otherwise the reload would lose them.
        StocktakingOps::deleteLine(sheet(), line, pendingEdits());
        loadLines();
    });
}

// The head fields come from the snapshot, while the detail lines are queried from the database by
// shop and number. Typed counts therefore have to be stored before this is called.
void TForm_kcgl_pdd::printSheet(const StocktakeSheet &s)
{
    Report r(QStringLiteral("pdb.grf"));
    SetCompanyParameters(r);
    r.setParameter(QStringLiteral("ywdh"), s.number);
    r.setParameter(QStringLiteral("ywrq"), s.date);
    r.setParameter(QStringLiteral("pdy"), s.counter);
    r.setSection(QStringLiteral("detail"), StocktakingOps::linesQuery(s.shop, s.number));
    ReportPrinter::output(r);
}

bool TForm_kcgl_pdd::print()
{
    if (!hasLines())
        return false;
    return RunAction([this] {
        // The three steps share one action: if storing the counts or reloading throws, nothing is
        // printed.
        StocktakingOps::fixCounts(sheet(), pendingEdits());
        loadLines();
        printSheet(sheet());
    });
}

// A sheet without lines cannot be completed. The dialog calls back into complete() while it is
// open.
void TForm_kcgl_pdd::openCompletion()
{
    if (!hasLines())
        return;
    TForm_kcgl_padd_sh dialog(this);
    Seams::execModal(&dialog);
}

bool TForm_kcgl_pdd::complete(const StocktakeCompletion &completion, bool print)
{
    // Taken before startFresh() changes number, date and counter, so storing and printing describe
    // the same sheet.
    const StocktakeSheet s = sheet();
    if (!RunAction([&] { StocktakingOps::complete(s, pendingEdits(), completion); }))
        return false;
    m_edited.clear();
    // The sheet is already stored as completed, so a printing error does not change the result or
    // stop the move to a new sheet.
    if (print)
        RunAction([&] { printSheet(s); });
    RunAction([this] { release(); });
    // True even without a new number: the result tells the dialog whether the completion was
    // stored, and it was.
    if (!startFresh())
        return true;
    m_stock->close();
    m_old->setText(kOld);
    return true;
}
