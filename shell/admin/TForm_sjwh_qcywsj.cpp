/*
 * Offers a backup and three ways of clearing data, each behind its own button. Every clearing asks
 * first, then runs through RunAction with the dialog disabled by a Busy guard, and reports success
 * only after the guard has gone. Radio buttons and check boxes are built in number order, so their
 * list positions are what the handlers turn into the option or box numbers ClearingOps expects.
 * Clearing everything also shows its progress in the window title and reloads the main window.
 */
#include "shell/admin/TForm_sjwh_qcywsj.h"

#include "shell/TForm_main.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/BackupProgress.h"
#include "shell/admin/ClearingOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Keeps the screen disabled while an action runs.
struct Busy {
    // The destructor enables the widget again however the block is left, by an exception too.
    // Handlers limit the guard with an inner block, so the dialog is usable again before the
    // closing message opens.
    explicit Busy(QWidget *w) : w(w) { w->setEnabled(false); }
    ~Busy() { w->setEnabled(true); }
    QWidget *w;
};
} // namespace

TForm_sjwh_qcywsj::TForm_sjwh_qcywsj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_qcywsj"));
    setWindowTitle(QStringLiteral("清除业务数据"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Btn_backdata = MakeButton(this, QStringLiteral("Btn_backdata"), QStringLiteral("备份数据库"));

    auto *stock = new QGroupBox(QStringLiteral("库存数据"), this);
    auto *sl = new QGridLayout(stock);
    for (int i = 0; i < 4; ++i) {
        // The position is cast straight to StockOption, so the buttons must keep the order of the
        // enum values. Position 2 becomes R_3 and lands in row 1, column 0.
        auto *r = new QRadioButton(Clearing::stockCaption(static_cast<Clearing::StockOption>(i)), stock);
        r->setObjectName(QStringLiteral("R_%1").arg(i + 1));
        m_stock << r;
        sl->addWidget(r, i / 2, i % 2);
    }
    // One button is checked from the start, and radio buttons under one parent exclude each other,
    // so there is a choice at every click.
    m_stock.first()->setChecked(true);
    Btn_kcsj = MakeButton(stock, QStringLiteral("Btn_kcsj"), QStringLiteral("清除库存[&K]"));
    sl->addWidget(Btn_kcsj, 2, 1, Qt::AlignRight);

    auto *data = new QGroupBox(QStringLiteral("数据信息"), this);
    auto *dl = new QGridLayout(data);
    // Boxes count from 1 and the grid from 0, four to a row: box 6 goes to row 1, column 1, and
    // box 19 to row 4, column 2, which leaves row 5 to the button.
    for (int box = 1; box <= Clearing::kBoxCount; ++box) {
        auto *c = new QCheckBox(Clearing::boxCaption(box), data);
        c->setObjectName(Clearing::boxName(box));
        m_boxes << c;
        dl->addWidget(c, (box - 1) / 4, (box - 1) % 4);
    }
    Btn_sjxx = MakeButton(data, QStringLiteral("Btn_sjxx"), QStringLiteral("清除记录[&C]"));
    dl->addWidget(Btn_sjxx, 5, 3, Qt::AlignRight);

    Btn_delall = MakeButton(this, QStringLiteral("Btn_delall"), QStringLiteral("清除所有业务记录"));

    auto *l = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(Btn_backdata);
    top->addStretch();
    l->addLayout(top);
    l->addWidget(stock);
    l->addWidget(data);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Btn_delall);
    l->addLayout(bottom);
    setFixedSize(sizeHint().expandedTo(QSize(560, 380)));

    connect(Btn_backdata, &QPushButton::clicked, this, [this] { Btn_backdataClick(); });
    connect(Btn_kcsj, &QPushButton::clicked, this, [this] { Btn_kcsjClick(); });
    connect(Btn_sjxx, &QPushButton::clicked, this, [this] { Btn_sjxxClick(); });
    connect(Btn_delall, &QPushButton::clicked, this, [this] { Btn_delallClick(); });
    KeyNavigator::install(this);
}

void TForm_sjwh_qcywsj::Btn_backdataClick()
{
    QString path, error;
    bool done = false;
    {
        Busy busy(this);
        // Declared after the guard and so destroyed before it: the progress goes away first, then
        // the dialog is enabled.
        BackupProgress progress(this, QStringLiteral("正在备份数据库,请稍候..."));
        // This call reports failure by its result and the error text instead of throwing to the
        // handler, so no RunAction is needed here.
        done = BackupOps::backupCurrentDatabase(&path, &error, progress.callback(), progress.leftOutNotice());
    }
    if (done)
        ShowMessageBox(QStringLiteral("恭喜你，数据库备份成功！"));
    else
        ShowMessageBox(QStringLiteral("备份失败，请检查硬盘空间是否有足够空间或BackUp文件夹是否存在？")
                           + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
}

void TForm_sjwh_qcywsj::Btn_kcsjClick()
{
    int chosen = 0;
    for (int i = 0; i < m_stock.size(); ++i) {
        if (m_stock[i]->isChecked())
            chosen = i;
    }
    const auto option = static_cast<Clearing::StockOption>(chosen);
    // The question quotes the caption of the checked button, so the user confirms exactly the
    // option that will run.
    if (!ShowMessageBox(QStringLiteral("您确定要[") + m_stock[chosen]->text() + QStringLiteral("]吗？"), MsgIcon::Question,
                        MsgButtons::YesNo))
        return;
    bool ok = false;
    {
        Busy busy(this);
        // The result stays false if the action fails, and then no success message follows.
        ok = RunAction([&] { Clearing::clearStock(option); });
    }
    if (ok)
        ShowMessageBox(QStringLiteral("数据清除成功！"));
}

void TForm_sjwh_qcywsj::Btn_sjxxClick()
{
    if (!ShowMessageBox(QStringLiteral("您确定要清除你所选定的数据吗？"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    QList<int> ticked;
    for (int i = 0; i < m_boxes.size(); ++i) {
        // List positions start at 0 and box numbers at 1, so the first check box is passed on as
        // 1.
        if (m_boxes[i]->isChecked())
            ticked << i + 1;
    }
    bool ok = false;
    {
        Busy busy(this);
        ok = RunAction([&] { Clearing::clearBoxes(ticked); });
    }
    if (ok)
        ShowMessageBox(QStringLiteral("数据清除成功！"));
}

void TForm_sjwh_qcywsj::Btn_delallClick()
{
    if (!ShowMessageBox(QStringLiteral("此操作将清除库中所有数据，且数据不能恢复！\n\n您确定要清空整个数据库吗？？？"),
                        MsgIcon::Question, MsgButtons::YesNo))
        return;
    bool ok = false;
    {
        Busy busy(this);
        ok = RunAction([&] {
            // The callback puts the count it is given into the title. Handling events lets the
            // title repaint during the long run, and the disabled dialog keeps clicks handled
            // there from starting a second action.
            Clearing::clearAll([this](int n) {
                setWindowTitle(QStringLiteral("正在清除数据...%1").arg(n));
                QCoreApplication::processEvents();
            });
        });
        // The usual title comes back whether the clearing succeeded or failed.
        setWindowTitle(QStringLiteral("清除业务数据"));
    }
    if (!ok)
        return;
    // The main window is reloaded before the message, so it no longer shows the cleared data while
    // the user reads it.
    TForm_main::reloadCurrent();
    ShowMessageBox(QStringLiteral("数据库己被清空,您可以重新录入数据！"));
}
