/*
 * Closes the opening phase for stock, receivables and payables, each by its own flag. FormShow
 * turns the stored flags into the state of the boxes, the date and the OK button; Btn_okClick asks
 * for confirmation and passes the ticks and the date to OpeningFlagsOps::initialise. The kinds can
 * be finished in separate runs, because only those not yet done can be ticked.
 */
#include "masterdata/TForm_jcda_qcsjcsh.h"

#include "masterdata/OpeningFlagsOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_jcda_qcsjcsh::TForm_jcda_qcsjcsh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jcda_qcsjcsh"));
    setWindowTitle(QStringLiteral("期初数据初始化"));
    auto tick = [this](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    C_qckc = tick("C_qckc", QStringLiteral("期初库存己录入完毕"));
    C_qcysk = tick("C_qcysk", QStringLiteral("期初应收款己录入完毕"));
    C_qcyfk = tick("C_qcyfk", QStringLiteral("期初应付款己录入完毕"));
    D_ksjzrq = new QDateEdit(this);
    D_ksjzrq->setObjectName(QStringLiteral("D_ksjzrq"));
    D_ksjzrq->setCalendarPopup(true);
    D_ksjzrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("确定[&S]"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[&E]"));
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("执行数据初始化时以下事务需己完成:"), this));
    l->addWidget(new QLabel(QStringLiteral("[执行完毕后不能再录入、修改、删除相应信息]"), this));
    for (QCheckBox *b : {C_qckc, C_qcysk, C_qcyfk})
        l->addWidget(b);
    auto *date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("开始记帐日期:"), this));
    date->addWidget(D_ksjzrq, 1);
    l->addLayout(date);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_ok);
    buttons->addWidget(Btn_close);
    l->addLayout(buttons);
    KeyNavigator::install(this);
}

void TForm_jcda_qcsjcsh::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// The date and the button are enabled again first, since the same dialog may be shown more than
// once. If only csh_kc is "Y", the stock box is off, the other two can be ticked, and the date
// stays at today and open to change.
void TForm_jcda_qcsjcsh::FormShow()
{
    const SystemParametersData &p = SystemParameters();
    const bool done[] = {p.csh_kc == QLatin1String("Y"), p.csh_ysk == QLatin1String("Y"), p.csh_yfk == QLatin1String("Y")};
    D_ksjzrq->setDate(Clock::today());
    D_ksjzrq->setEnabled(true);
    Btn_ok->setEnabled(true);
    if (done[0] && done[1] && done[2]) {
        Btn_ok->setEnabled(false);
        // Only the first ten characters are parsed, so a time after the yyyy-MM-dd part does no
        // harm. If they form no valid date, the box keeps today's date but is still switched off.
        const QDate stored = QDate::fromString(p.csh_jzrq.left(10), QStringLiteral("yyyy-MM-dd"));
        if (stored.isValid())
            D_ksjzrq->setDate(stored);
        D_ksjzrq->setEnabled(false);
    }
    // The order must be the same as in done, because both arrays share the index.
    QCheckBox *boxes[] = {C_qckc, C_qcysk, C_qcyfk};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setChecked(false);
        boxes[i]->setEnabled(!done[i]);
    }
}

// Any answer but yes ends here with nothing written.
void TForm_jcda_qcsjcsh::Btn_okClick()
{
    if (!Btn_ok->isEnabled())
        return;
    if (!ShowMessageBox(QStringLiteral("您确认执行期初数据初始化吗？"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    const bool ok = RunAction([this] {
        // A switched-off box counts as not ticked, so a kind that is already initialised is not
        // requested a second time.
        OpeningFlagsOps::initialise(C_qckc->isEnabled() && C_qckc->isChecked(), C_qcysk->isEnabled() && C_qcysk->isChecked(),
                                 C_qcyfk->isEnabled() && C_qcyfk->isChecked(), D_ksjzrq->date());
    });
    // After an error the dialog stays open with its ticks and date, ready for another try.
    if (!ok)
        return;
    ShowMessageBox(QStringLiteral("期初数据初始化成功！"));
    accept();
}
