/*
 * Edits one stock line, which comes either from the opening stock or from a purchase document.
 * open stores the mode, the id and the opener, loads the line and shows it; Btn_xgClick reads the
 * controls back and saves through the matching OpeningStockOps call. The mode picks both the load
 * and the update, so open must run before the dialog is shown. The three purchase modes share the
 * same calls and differ only in the caption.
 */
#include "masterdata/TForm_jcda_qckcda_edit.h"

#include "masterdata/StockLineFields.h"
#include "masterdata/StockLineOpener.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "toolkit/FormFields.h"

#include <QLineEdit>

#include <QPushButton>
#include <QShowEvent>

// The comparison is exact and case-sensitive: "dbxg" gives TransferInLine, while an empty or
// unknown text falls through to OpeningRow.
TForm_jcda_qckcda_edit::Mode TForm_jcda_qckcda_edit::modeOf(const QString &openMode)
{
    if (openMode == QLatin1String("rkxg"))
        return Mode::ReceiptLine;
    if (openMode == QLatin1String("dbxg"))
        return Mode::TransferInLine;
    if (openMode == QLatin1String("dhxg"))
        return Mode::OrderLine;
    return Mode::OpeningRow;
}

TForm_jcda_qckcda_edit::TForm_jcda_qckcda_edit(QWidget *parent)
    : QDialog(parent), m_fields(std::make_unique<StockLineFields>(this))
{
    setObjectName(QStringLiteral("TForm_jcda_qckcda_edit"));
    setWindowTitle(QStringLiteral("期初库存修改"));
    QPushButton *save =
        m_fields->fields().finishDialog(this, QStringLiteral("Btn_xg"), QStringLiteral("修改[&M]"), QStringLiteral("Btn_gb"));
    connect(save, &QPushButton::clicked, this, [this] { Btn_xgClick(); });
}

TForm_jcda_qckcda_edit::~TForm_jcda_qckcda_edit() = default;

// The opener is kept as a plain pointer that this dialog does not delete, so it must outlive the
// dialog; null means nobody is told.
void TForm_jcda_qckcda_edit::open(Mode mode, qint64 recordId, StockLineOpener *opener)
{
    m_mode = mode;
    m_recordId = recordId;
    m_opener = opener;
    switch (mode) {
    case Mode::OpeningRow:
        setWindowTitle(QStringLiteral("期初库存修改"));
        break;
    case Mode::ReceiptLine:
        setWindowTitle(QStringLiteral("入库配件[修改]"));
        break;
    case Mode::TransferInLine:
        setWindowTitle(QStringLiteral("调拨配件[修改]"));
        break;
    case Mode::OrderLine:
        setWindowTitle(QStringLiteral("订货配件[修改]"));
        break;
    }
    const StockLine line = mode == Mode::OpeningRow ? OpeningStockOps::load(recordId) : OpeningStockOps::loadPurchaseLine(recordId);
    if (line.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    m_fields->show(line);
}

void TForm_jcda_qckcda_edit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void TForm_jcda_qckcda_edit::FormShow()
{
    m_fields->fillCombos();
    m_fields->partName()->setFocus();
}

void TForm_jcda_qckcda_edit::Btn_xgClick()
{
    StockLine line;
    line.id = m_recordId;
    if (!m_fields->read(line))
        return;
    // This starting value is not a verdict: it is looked at only after RunSaveOrClose has returned
    // true, when the lambda has assigned the real result.
    OpeningStockOps::Result result{};
    const bool opening = m_mode == Mode::OpeningRow;
    if (!RunSaveOrClose(this, [&] {
            result = opening ? OpeningStockOps::update(line) : OpeningStockOps::updatePurchaseLine(line);
        }))
        return;
    if (result != OpeningStockOps::Result::Saved) {
        ShowMessageBox(OpeningStockOps::messageFor(result));
        if (result == OpeningStockOps::Result::EmptyName)
            m_fields->partName()->setFocus();
        else if (result == OpeningStockOps::Result::EmptyWarehouse)
            m_fields->control(QStringLiteral("ck"))->setFocus();
        return;
    }
    // The line is already saved here, so the return of RunAction is ignored and the dialog is
    // accepted even if the opener's refresh does not succeed.
    if (m_opener)
        RunAction([&] { m_opener->stockLineSaved(m_recordId); });
    accept();
}
