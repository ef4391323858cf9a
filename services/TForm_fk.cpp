/*
 * Asks for a payee and a date, then records the payment of one policy through PolicyOps::collect.
 * The caller must use setPolicy before showing the dialog, because the id starts at 0 and the
 * question names the plate. A failed action leaves the dialog open with its input, while a
 * completed one closes it.
 */
#include "services/TForm_fk.h"

#include "services/PolicyOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_fk::TForm_fk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_fk"));
    setWindowTitle(QStringLiteral("结款"));
    fksj = MakeDateEdit(this, QStringLiteral("fksj"), Clock::today());
    skr = MakeLineEdit(this, QStringLiteral("skr"));
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("结款"));
    BitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("退出"));
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("付款日期:"), this), 0, 0, Qt::AlignRight);
    form->addWidget(fksj, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("收 款 人:"), this), 1, 0, Qt::AlignRight);
    form->addWidget(skr, 1, 1);
    auto *buttons = MakeButtonRow({BitBtn1, BitBtn2});
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves to the next box; Esc closes.
    KeyNavigator::install(this);
}

void TForm_fk::setPolicy(qint64 id, const QString &plate)
{
    m_id = id;
    m_plate = plate;
    fksj->setDate(Clock::today());
}

void TForm_fk::BitBtn1Click()
{
    if (!ShowMessageBox(QStringLiteral("确定要收车牌号码为 ") + m_plate + QStringLiteral(" 的保险费吗？"), MsgIcon::Warning,
                        MsgButtons::YesNo))
        return;
    bool done = false;
    // done stays false when the call runs without error but the policy could not be collected; an
    // error instead makes RunAction return false.
    if (!RunAction([&] { done = PolicyOps::collect(m_id, skr->text(), fksj->date()); }))
        return;
    if (!done)
        ShowMessageBox(QStringLiteral("该保险单己结款或己被删除!"));
    // Emitted even if nothing was collected, so that the caller reloads a row which is out of
    // date.
    emit collected();
    accept();
}
