/*
 * Lays out three groups of controls, for sales, purchase and repair documents, and transfers the
 * group whose button is pressed. The three click methods end in transfer(), which takes the two
 * date limits, asks for confirmation and calls HistoryTransfer::transferKind() once for each
 * chosen kind, adding up the documents held back. The dialog is disabled meanwhile, and a callback
 * passes every reported step to a progress window. Check boxes are tied to kinds by position
 * alone, so their order in the constructor matters.
 */
#include "shell/admin/TForm_sjwh_zylsjl.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "shell/admin/BackupProgress.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One group: its two dates (six and three months back, unticked), its kind
// boxes (ticked) and its button.
QGroupBox *makeGroup(QWidget *parent, const QString &title, DateCheckEdit *&first, DateCheckEdit *&second,
                     const char *firstName, const char *secondName, const QList<QPair<const char *, QString>> &kinds,
                     QList<QCheckBox *> &boxes, QPushButton *&button, const char *buttonName, const QString &caption)
{
    // The two dates and the button are references to the dialog's member pointers, which get their
    // values here. The boxes are appended in the order of kinds, which transfer() relies on. With
    // an empty kinds list the lower row holds just the button.
    auto *box = new QGroupBox(title, parent);
    first = new DateCheckEdit(QString::fromLatin1(firstName), box);
    second = new DateCheckEdit(QString::fromLatin1(secondName), box);
    // When the target month is shorter, addMonths() takes its last day: on 31 August the first
    // date becomes 28 or 29 February and the second 31 May.
    first->setDate(Clock::today().addMonths(-6));
    second->setDate(Clock::today().addMonths(-3));
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("业务日期:"), box), 0, 0);
    dates->addWidget(first, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("日 期 至:"), box), 0, 2);
    dates->addWidget(second, 0, 3);
    auto *row = new QHBoxLayout;
    for (const auto &[name, text] : kinds) {
        auto *b = new QCheckBox(text, box);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        boxes << b;
        row->addWidget(b);
    }
    row->addStretch();
    button = MakeButton(box, QString::fromLatin1(buttonName), caption);
    row->addWidget(button);
    auto *l = new QVBoxLayout(box);
    l->addLayout(dates);
    l->addLayout(row);
    return box;
}
} // namespace

TForm_sjwh_zylsjl::TForm_sjwh_zylsjl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_zylsjl"));
    setWindowTitle(QStringLiteral("转移历史记录"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Repair documents have no check boxes, but makeGroup() needs a list to bind its reference to.
    // This one stays empty.
    QList<QCheckBox *> none;
    // The boxes must stand in the order of HistoryTransfer::kinds() for the same group. A box
    // inserted in the middle would make each later one select its neighbour's kind. The same holds
    // for the purchase group.
    auto *sales = makeGroup(this, QStringLiteral("转移销售管理记录"), rq1, rq2, "rq1", "rq2",
                            {{"xs_1", QStringLiteral("销售记录")}, {"xs_2", QStringLiteral("调拨记录")},
                             {"xs_3", QStringLiteral("报价记录")}, {"xs_4", QStringLiteral("销售退货")}},
                            m_salesKinds, Btn_xs, "Btn_xs", QStringLiteral("转移记录[&X]"));
    auto *purchase = makeGroup(this, QStringLiteral("转移进货管理记录"), rq3, rq4, "rq3", "rq4",
                               {{"jh_1", QStringLiteral("入库记录")}, {"jh_2", QStringLiteral("调拨记录")},
                                {"jh_3", QStringLiteral("订货记录")}, {"jh_4", QStringLiteral("入库退货")}},
                               m_purchaseKinds, Btn_jh, "Btn_jh", QStringLiteral("转移记录[&R]"));
    auto *repair = makeGroup(this, QStringLiteral("转移维修管理记录"), rq_s, rq_e, "rq_s", "rq_e", {}, none, Btn_wx, "Btn_wx",
                             QStringLiteral("转移记录[&W]"));

    auto *note = new QLabel(QStringLiteral("** 记录被转移后可以提高维修、销售、入库等开单的速度,转移后销售单中价格将不跟踪被转移的记录 **"), this);
    note->setWordWrap(true);
    auto *l = new QVBoxLayout(this);
    l->addWidget(sales);
    l->addWidget(purchase);
    l->addWidget(repair);
    l->addWidget(note);
    setFixedSize(560, 400);

    connect(Btn_xs, &QPushButton::clicked, this, [this] { Btn_xsClick(); });
    connect(Btn_jh, &QPushButton::clicked, this, [this] { Btn_jhClick(); });
    connect(Btn_wx, &QPushButton::clicked, this, [this] { Btn_wxClick(); });
    KeyNavigator::install(this);
}

void TForm_sjwh_zylsjl::Btn_xsClick()
{
    transfer(HistoryTransfer::Group::Sales, QStringLiteral("您确定要转移销售管理记录吗？"), m_salesKinds, rq1, rq2,
             QStringLiteral("销售管理数据转移成功!"));
}

void TForm_sjwh_zylsjl::Btn_jhClick()
{
    transfer(HistoryTransfer::Group::Purchase, QStringLiteral("您确定要转移进货管理记录吗？"), m_purchaseKinds, rq3, rq4,
             QStringLiteral("进货管理数据转移成功!"));
}

// The box list is empty because transfer() takes every repair kind without looking at it.
void TForm_sjwh_zylsjl::Btn_wxClick()
{
    transfer(HistoryTransfer::Group::Repair, QStringLiteral("您确定要转移维修管理记录吗？"), {}, rq_s, rq_e,
             QStringLiteral("维修管理数据转移成功!"));
}

void TForm_sjwh_zylsjl::transfer(HistoryTransfer::Group group, const QString &question, const QList<QCheckBox *> &boxes,
                                 DateCheckEdit *first, DateCheckEdit *second, const QString &done)
{
    // The limits are read before the question is asked, so the transfer uses the dates as they
    // stood when the button was pressed.
    const HistoryTransfer::DateFilter dates{first->limit(), second->limit()};
    if (!ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return;
    QStringList chosen;
    const QStringList kinds = HistoryTransfer::kinds(group);
    // Without this branch the empty box list would leave chosen empty, and no repair document
    // would be moved.
    if (group == HistoryTransfer::Group::Repair) {
        chosen = kinds;
    } else {
        // Box i stands for kinds[i], so kinds needs at least as many entries as there are boxes.
        // With the second and fourth box ticked, chosen holds kinds[1] and kinds[3], still in list
        // order.
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->isChecked())
                chosen << kinds[i];
        }
    }
    // Keeps the buttons from starting a second transfer while this one is running.
    setEnabled(false);
    int held = 0;
    bool ok = false;
    {
        // The progress window names the kind and the step and counts the
        // documents moved; it keeps the screen painted between the steps.
        BackupProgress progress(this, QStringLiteral("正在转移历史记录,请稍候..."));
        // held runs on across the kinds: 2 documents kept back in one and 3 in the next give 5. An
        // exception from one kind ends the loop, so the kinds after it are not started.
        ok = RunAction([&] {
            for (const QString &kind : chosen)
                held += HistoryTransfer::transferKind(group, kind, dates, [&](const HistoryTransfer::TransferStep &s) {
                            progress.setStep(HistoryTransfer::progressText(group, kind, s), s.total);
                            progress.setDone(s.done);
                        }).held;
        });
    }
    // This comes before the return for a failed transfer, so the dialog can be used again in that
    // case too. The progress window has already gone with the end of its block.
    setEnabled(true);
    if (!ok)
        return;
    // With held at 5 a second paragraph tells the user that 5 documents were locked, awaiting
    // approval or not fully paid and remain in the current records. At 0 only the success text is
    // shown.
    QString text = done;
    if (held > 0)
        text += QStringLiteral("\n\n有[%1]张单据被锁定、等待审核或尚有欠款,仍保留在当前记录中。").arg(held);
    ShowMessageBox(text);
}
