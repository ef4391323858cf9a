/*
 * Records one follow-up call for an order fixed at construction. The constructor keeps the order
 * id and plate in m_call, the first show presets date and caller, and Btn_3Click completes a copy
 * of m_call, stores it, runs the opener's callback and closes.
 */
#include "repair/TForm_wxgl_wxhfcx_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TForm_wxgl_wxhfcx_add::TForm_wxgl_wxhfcx_add(qint64 orderId, const QString &plate, const QString &plateInitials,
                                             std::function<void()> saved, QWidget *parent)
    : QDialog(parent), m_saved(std::move(saved))
{
    setObjectName(QStringLiteral("TForm_wxgl_wxhfcx_add"));
    setWindowTitle(QStringLiteral("回访内容"));
    m_call.orderId = orderId, m_call.cphm = plate, m_call.cphm_jm = plateInitials;
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    root->addLayout(form);
    hfrq = MakeDateEdit(this, QStringLiteral("hfrq"));
    hfy = new QComboBox(this);
    hfy->setObjectName(QStringLiteral("hfy"));
    hfy->setEditable(true);
    hfnr = new QPlainTextEdit(this);
    hfnr->setObjectName(QStringLiteral("hfnr"));
    form->addRow(QStringLiteral("回访日期："), hfrq);
    form->addRow(QStringLiteral("回访员："), hfy);
    form->addRow(QStringLiteral("回访内容："), hfnr);
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("保存[&S]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("关闭[Esc]"));
    root->addLayout(MakeButtonRow({Btn_3, RzBitBtn1}));
    connect(Btn_3, &QPushButton::clicked, this, &TForm_wxgl_wxhfcx_add::Btn_3Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_wxgl_wxhfcx_add::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The presets below are applied on the first show alone, so a later show event does not
    // overwrite what the user has entered.
    if (m_shown)
        return;
    m_shown = true;
    hfrq->setDate(Clock::today());
    RunAction([this] { FillComboFromTable(hfy, ComboSource::activeUsers()); });
    // Set after the list is filled, so the operator's name replaces whatever the filling left in
    // the box. The box is editable and so accepts a name that is not among its entries.
    hfy->setEditText(LoginContext().OperatorName);
    hfnr->setFocus();
}

void TForm_wxgl_wxhfcx_add::Btn_3Click()
{
    // Trimming serves the test only: blanks alone are refused, but accepted text is stored as
    // typed, outer spaces included.
    if (hfnr->toPlainText().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("回访内容不能为空！"));
        hfnr->setFocus();
        return;
    }
    if (hfy->currentText().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("回访员不能为空！"));
        hfy->setFocus();
        return;
    }
    // Working on a copy leaves m_call with the order's data alone, ready for another attempt if
    // the save fails.
    FollowUpCall c = m_call;
    c.hfrq = hfrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.hfy = hfy->currentText();
    c.hfnr = hfnr->toPlainText();
    // On failure the dialog stays open with its input, and the opener is not called.
    if (!RunAction([&] { FollowUpOps::addCall(c); }))
        return;
    // An empty std::function throws when called, hence the test. The callback runs before accept,
    // so the opener has its calls refreshed by the time this dialog closes.
    if (m_saved)
        m_saved();
    accept();
}
