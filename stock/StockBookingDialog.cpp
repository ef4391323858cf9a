/*
 * Builds the entry form for one stock row and books a warehouse move or a write-off from it; the
 * flag given at construction picks the fields, the captions and the booking call. The save button
 * runs book() inside RunAction. book() gathers the boxes, checks quantity, target and approver in
 * that order, asks for confirmation and only then calls StockMoveOps. A failed check or a No
 * leaves the dialog open with the input kept.
 */
#include "stock/StockBookingDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "stock/StockMoveOps.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QLineEdit *shown(QWidget *parent, const QString &name, const QString &text)
{
    QLineEdit *e = MakeLineEdit(parent, name);
    e->setText(text);
    e->setReadOnly(true);
    return e;
}
} // namespace

StockBookingDialog::StockBookingDialog(const QString &objectName, const QString &caption, bool move,
                                       const StockRowInfo &row, QWidget *parent)
    : QDialog(parent), m_move(move), m_row(row)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), shown(this, QStringLiteral("pjbm"), row.pjbm));
    form->addRow(QStringLiteral("配件名称:"), shown(this, QStringLiteral("pjmc"), row.pjmc));
    form->addRow(QStringLiteral("车型:"), shown(this, QStringLiteral("cx"), row.cx));
    if (move)
        form->addRow(QStringLiteral("单位:"), shown(this, QStringLiteral("dw"), row.dw));
    form->addRow(QStringLiteral("产地:"), shown(this, QStringLiteral("cd"), row.cd));
    form->addRow(QStringLiteral("进货单价:"), shown(this, QStringLiteral("jhdj"), FormatNumber(row.jhdj, QStringLiteral("0.00"))));
    form->addRow(QStringLiteral("仓库:"), shown(this, QStringLiteral("ck"), row.ck));
    if (move)
        form->addRow(QStringLiteral("数量:"), shown(this, QStringLiteral("sl"), FormatNumber(row.sl, QStringLiteral(",0.00;-,0.00"))));
    m_quantity = MakeLineEdit(this, move ? QStringLiteral("trsl") : QStringLiteral("bssl"));
    form->addRow(move ? QStringLiteral("调入数量:") : QStringLiteral("报损数量:"), m_quantity);
    if (move) {
        m_target = MakeEditableCombo(this, QStringLiteral("trck"));
        FillComboFromTable(m_target, ComboSource::valueList(QStringLiteral("仓库")));
        // Starts the box empty whatever the filling selected, so that the target has to be chosen;
        // book() refuses a blank one.
        m_target->setCurrentText(QString());
        form->addRow(QStringLiteral("调入仓库:"), m_target);
    }
    m_date = MakeDateEdit(this, QStringLiteral("bsrq"), QDate::currentDate());
    form->addRow(move ? QStringLiteral("调仓日期:") : QStringLiteral("报损日期:"), m_date);
    m_approver = MakeEditableCombo(this, QStringLiteral("pzr"));
    FillComboFromTable(m_approver, ComboSource::activeUsers());
    m_approver->setCurrentText(QString());
    form->addRow(QStringLiteral("批准人:"), m_approver);
    form->addRow(QStringLiteral("操作员:"), shown(this, QStringLiteral("czy"), LoginContext().OperatorName));
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("bz"));
    form->addRow(QStringLiteral("备注:"), m_remark);
    auto *save = MakeButton(this, QStringLiteral("RzBitBtn1"), move ? QStringLiteral("调仓[&S]") : QStringLiteral("报损[&S]"));
    auto *close = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("关闭[Esc]"));
    LayOutEntryDialog(this, form, save, close);
    connect(save, &QPushButton::clicked, this, [this] { RunAction([this] { book(); }); });
}

bool StockBookingDialog::book()
{
    StockBooking b;
    b.row = m_row.id;
    // The quantity goes along as the list showed it, not freshly read, so the check below measures
    // the typed number against what the user saw.
    b.shownQuantity = m_row.sl;
    b.quantityText = m_quantity->text();
    // m_target stays null in a write-off, so the warehouse is then an empty string.
    b.targetWarehouse = m_target ? m_target->currentText() : QString();
    b.date = m_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    b.approver = m_approver->currentText();
    b.remark = m_remark->toPlainText();
    const QString what = m_move ? QStringLiteral("调入") : QStringLiteral("报损");
    // Shows the text, puts the focus in the offending box and returns false, so a check can end
    // book() with one statement. The cast gives null for a combo box, which gets the focus without
    // a selection.
    auto refuse = [this](QWidget *box, const QString &text) {
        ShowMessageBox(text);
        box->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->selectAll();
        return false;
    };
    Decimal q;
    try {
        // checkedQuantity reports a bad quantity by throwing DbError; catching it here turns it
        // into a message at the quantity box instead of letting it leave book().
        q = StockMoveOps::checkedQuantity(b.quantityText, b.shownQuantity, what);
    } catch (const DbError &e) {
        return refuse(m_quantity, e.text());
    }
    if (m_move && b.targetWarehouse.simplified().isEmpty())
        return refuse(m_target, QStringLiteral("调入仓库不能为空！"));
    if (b.approver.simplified().isEmpty())
        return refuse(m_approver, QStringLiteral("批准人不能为空！"));
    // The question names the checked Decimal, not the raw text, so the user confirms the number as
    // it was understood.
    const QString question = m_move ? QStringLiteral("您确定要将此配件调入 ") + q.toString() + QStringLiteral(" 个进 ")
                                          + b.targetWarehouse.trimmed() + QStringLiteral(" 吗？")
                                    : QStringLiteral("您确定要将此配件报损 [") + q.toString() + QStringLiteral("] 个吗？");
    if (!ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return false;
    // An exception from either call skips the success message and accept(), so the dialog stays
    // open with its input.
    if (m_move)
        StockMoveOps::bookMove(b);
    else
        StockMoveOps::bookWriteOff(b);
    ShowMessageBox(m_move ? QStringLiteral("配件调仓成功，请注意仓库及数量变化！") : QStringLiteral("配件报损成功，请注意库存变化！"));
    accept();
    return true;
}
