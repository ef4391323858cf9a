#pragma once
// Scripted handlers (for ModalSpy) of the dialogs the repair order screens
// open: the pickers, the line entries, the fee dialog and the recalls.

#include "TestSupport.h"
#include "core/common/Seams.h"
#include "core/data/Sql.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace RepairScripts {

using Handler = std::function<int(QWidget *)>;

// A picker: Enter on the first row of its list `grid` takes it.
inline Handler pickFirst(const char *grid)
{
    return [grid](QWidget *picker) {
        picker->show();
        auto *g = TestSupport::child<ListGrid>(picker, grid);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        return int(QDialog::Accepted);
    };
}

// A line entry saved as the picker filled it.
inline Handler saveEntry()
{
    return [](QWidget *entry) {
        TestSupport::child<QPushButton>(entry, "Btn_save")->click();
        return int(QDialog::Accepted);
    };
}

// The fee dialog: the fee `name` of the list with `amount`, saved.
inline Handler saveFee(const QString &name, const QString &amount)
{
    return [name, amount](QWidget *d) {
        d->show();
        auto *fee = TestSupport::child<QComboBox>(d, "fymc");
        fee->setCurrentIndex(fee->findText(name));
        emit fee->activated(fee->currentIndex());
        TestSupport::child<CurrencyEdit>(d, "je")->setText(amount);
        TestSupport::child<QPushButton>(d, "RzBitBtn1")->click();
        return int(QDialog::Accepted);
    };
}

// What a recall dialog listed on its query as it opened, and its first
// row's plate and customer.
struct RecallLook {
    int rows = -1;
    QString plate, customer;
};
// A recall dialog: the query run as it opens, the first row (if any)
// recorded in `look` and, with `take`, chosen through 选中返回.
inline Handler lookInRecall(RecallLook &look, bool take)
{
    return [&look, take](QWidget *d) {
        d->show();
        TestSupport::child<QPushButton>(d, "Btn_cx")->click();
        auto *g = TestSupport::child<ListGrid>(d, "GridEh_jd");
        look.rows = g->rowCount();
        if (look.rows > 0) {
            g->setCurrentRow(0);
            look.plate = g->text("cphm");
            look.customer = g->text("khmc");
            if (take)
                TestSupport::child<QPushButton>(d, "RzBitBtn1")->click();
        }
        return qobject_cast<QDialog *>(d)->result();
    };
}

// The recall on the order screen `w` (showing its own new order) of the
// order `number` that a program left when it stopped without closing, its
// plate 京A12345 and customer 张三, its lock key the number followed by
// `lockSuffix`. When `listed`: chosen while the stopped session holds it,
// refused with the sentence that it frees at `freesAt` (the screen keeps
// its own order and lock); chosen again at `freesAt`, taken over (the
// screen's empty head gone). When not listed, nothing changes. The caller
// checks QTest::currentTestFailed() after it.
template <class Screen>
void recallLeftOrder(Screen &w, const QString &number, const QString &lockSuffix, bool listed, const QDateTime &freesAt)
{
    const auto locks = [&](const QString &n) {
        return Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {n + lockSuffix}).toInt();
    };
    const QString own = w.number();
    TestSupport::ModalSpy modal;
    TestSupport::MessageSpy messages;
    RecallLook look;
    modal.script << lookInRecall(look, true);
    TestSupport::clickButton(&w, "Btn_1");
    QCOMPARE(look.rows, listed ? 1 : 0);
    if (!listed) {
        QCOMPARE(w.number(), own);
        return;
    }
    QCOMPARE(look.plate, QString("京A12345"));
    QCOMPARE(look.customer, QString("张三"));
    QVERIFY2(messages.lastText().startsWith("车牌号码为:京A12345"), qPrintable(messages.lastText()));
    QVERIFY2(messages.lastText().endsWith("此单据将于" + freesAt.toString("hh:mm:ss") + "释放,届时可再打开。"),
             qPrintable(messages.lastText()));
    QCOMPARE(w.number(), own);
    QCOMPARE(locks(own), 1);

    Clock::setFixed(freesAt);
    modal.script << lookInRecall(look, true);
    TestSupport::clickButton(&w, "Btn_1");
    QCOMPARE(w.number(), number);
    QCOMPARE(locks(number), 1);
    QCOMPARE(locks(own), 0);
    QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL001 WHERE ywdh = ?", {own}).toInt(), 0);
}

} // namespace RepairScripts
