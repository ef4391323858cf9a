// Amount boxes at save: a text that is no valid amount (a comma outside
// whole groups of three, a lone sign or comma, a value beyond the money
// limit) is refused with the box's own caption, the focus goes back to the
// box and nothing is written; whole thousands groups are accepted. Driven
// offscreen by object names on the asset, disposal, wage-payment,
// money-book, insurance-kind and policy dialogs, checked in the database.
#include "TestSupport.h"

#include "accounts/TForm_zwgl_fykz_add.h"
#include "accounts/TForm_zwgl_gzhs_zfgz_one.h"
#include "accounts/TForm_zwgl_zcjs.h"
#include "accounts/WageOps.h"
#include "accounts/TForm_zwgl_zcadd.h"
#include "services/TForm_bxgl_bxxzdy.h"
#include "services/TF_bxdlr.h"
#include "core/data/Db.h"
#include "toolkit/CurrencyEdit.h"

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

// Rights given to the one user that all data rows run as.
const QString kRights = QStringLiteral("*qx234@,*qx235@,*qx236@,*qx237@,*qx238@,*qx239@,*qx240@,*qx241@,*qx242@,"
                                       "*qx243@,*qx244@,*qx245@,*qx246@,*qx247@,*qx248@,*qx249@,*qx250@,*qx251@,"
                                       "*qx252@,*qx253@,*qx254@,*qx255@,*qx256@,*qx849@,*qx850@,*qx851@,*qx852@,"
                                       "*qx853@,*qx854@,*qx855@,*qx856@");

// One dialog: how it is made with its other boxes filled, its amount box,
// its save button and where a save lands.
struct AmountDialog {
    // A factory and not a finished dialog, so asking dialogOf() for a caption creates no window.
    // The caller owns the returned pointer.
    std::function<QDialog *()> make;
    // The object name of the box can differ from the column it is saved to: the wage payment types
    // into zfje and is stored in sfje.
    QString box;
    QString save;
    QString caption;
    QString table;
    QString amountColumn;
};

// A name that matches none of the tests falls through to the policy dialog, so a misspelt name in
// the data table would quietly test that one.
AmountDialog dialogOf(const QString &which)
{
    if (which == "asset")
        return {[] {
                    auto *d = new TForm_zwgl_zcadd;
                    setInput(d, "zcmc", "车床");
                    return static_cast<QDialog *>(d);
                },
                "gjje", "RzBitBtn1", "购进金额", "ZYGL003", "gjje"};
    if (which == "asset disposal")
        return {[] {
                    auto *d = new TForm_zwgl_zcjs;
                    // No such asset is stored. That is enough here, because the data rows for this
                    // dialog end in a refusal before the asset is looked up.
                    d->setAsset(0, "Z1", "车床", "C6");
                    return static_cast<QDialog *>(d);
                },
                "sdje", "RzBitBtn1", "所得金额", "ZYGL004", "sdje"};
    if (which == "wage payment")
        return {[] {
                    auto *d = new TForm_zwgl_gzhs_zfgz_one;
                    d->setNewPayment(WagePayMonth{2024, 3, QDate(2024, 3, 15), "现金", "店长"}, 0, Decimal(3000));
                    return static_cast<QDialog *>(d);
                },
                "zfje", "Btn_1", "支付金额", "ZYGL002", "sfje"};
    if (which == "expense")
        return {[] {
                    auto *d = new TForm_zwgl_fykz_add;
                    setInput(d, "fymc", "房租");
                    return static_cast<QDialog *>(d);
                },
                "je", "RzBitBtn1", "支付金额", "ZYGL005", "je"};
    if (which == "insurance kind")
        return {[] {
                    auto *d = new TForm_bxgl_bxxzdy;
                    setInput(d, "mc", "车损险");
                    return static_cast<QDialog *>(d);
                },
                "bxje", "Btn_1", "保险金额", "BXGL003", "bxje"};
    return {[] {
                auto *d = new TF_bxdlr;
                setInput(d, "bbxr", "张三");
                setInput(d, "ch", "京A1");
                return static_cast<QDialog *>(d);
            },
            "sybxje", "btnsave", "金额", "bxmain", "sybxje"};
}

} // namespace

// One database and one login serve all data rows, and init() empties the target tables between
// them. A row builds its dialog through dialogOf(), types the amount, presses save and then reads
// the table without a WHERE clause, which works only because nothing older is left in it.
class TestAmountBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        // Must come before addUser() and loginAs(), which both need an open database.
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // These are the tables named in dialogOf(). A new dialog that saves elsewhere needs its
        // table added here, or rows from earlier cases would upset the counts.
        for (const char *table : {"ZYGL002", "ZYGL003", "ZYGL004", "ZYGL005", "BXGL003", "bxmain"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void saveReadsTheTypedAmount_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        // The refusal, or empty when the amount is saved.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("saved");
        // The limit has 11 digits before the point and the typed 99999999999999 has 14, so it is a
        // well-formed number that fails by size alone. %1 takes the caption of the box.
        const QString beyond = QStringLiteral("[%1]超出允许范围(最大99,999,999,999.9999)!");
        const QString noNumber = QStringLiteral("[%1]只能输入数字!");
        for (const QString dialog : {"asset", "expense", "insurance kind", "policy"}) {
            const QString caption = dialogOf(dialog).caption;
            const QByteArray d = dialog.toUtf8();
            QTest::newRow((d + ", comma inside a group").constData()) << dialog << "1,2" << noNumber.arg(caption) << QString();
            QTest::newRow((d + ", beyond the limit").constData()) << dialog << "99999999999999" << beyond.arg(caption) << QString();
            // An empty message marks the case that saves: "1,234.5" has three digits after its
            // comma, so it is read as 1234.5 and expected as "1234.50".
            QTest::newRow((d + ", whole groups").constData()) << dialog << "1,234.5" << QString() << "1234.50";
        }
        // Refused before the asset or the employee is looked at.
        for (const QString dialog : {"asset disposal", "wage payment"}) {
            const QString caption = dialogOf(dialog).caption;
            const QByteArray d = dialog.toUtf8();
            QTest::newRow((d + ", comma inside a group").constData()) << dialog << "1,2" << noNumber.arg(caption) << QString();
            QTest::newRow((d + ", beyond the limit").constData()) << dialog << "99999999999999" << beyond.arg(caption) << QString();
        }
        QTest::newRow("asset, a sign alone") << "asset" << "-" << noNumber.arg("购进金额") << QString();
        QTest::newRow("expense, a comma alone") << "expense" << "," << noNumber.arg("支付金额") << QString();
        // The comma must be followed by three digits; "12,34" has two and is refused, not read as
        // 1234.
        QTest::newRow("insurance kind, a short last group") << "insurance kind" << "12,34" << noNumber.arg("保险金额")
                                                            << QString();
    }
    void saveReadsTheTypedAmount()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        const AmountDialog a = dialogOf(dialog);
        MessageSpy msgs;
        // Yes is ready for questions asked during a save. In the refused cases the message list
        // must hold the refusal alone, so a question asked before it would fail the test.
        msgs.answers = {true, true};
        // Declared after the spy and therefore destroyed before it, so messages are still caught
        // while the dialog goes away.
        std::unique_ptr<QDialog> w(a.make());
        w->show();
        typeInput(w.get(), a.box, typed);
        // Makes sure the box kept the text as typed. If it dropped the comma or cut the digits,
        // the save would be tested with a different amount.
        QCOMPARE(inputText(w.get(), a.box), typed);
        clickButton(w.get(), a.save);
        const int rows = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(a.table)).toInt();
        if (!message.isEmpty()) {
            QCOMPARE(msgs.texts(), QStringList{message});
            QCOMPARE(rows, 0);
            // focusWidget() is asked of the dialog, which remembers its focus child even when the
            // window is not the active one.
            QCOMPARE(w->focusWidget(), static_cast<QWidget *>(child<CurrencyEdit>(w.get(), a.box)));
            return;
        }
        QCOMPARE(rows, 1);
        // Read back as a Decimal and printed with two places, so the result does not depend on how
        // the database engine formats the column.
        const Decimal stored =
            Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT %1 FROM %2").arg(a.amountColumn, a.table)));
        QCOMPARE(stored.toString(2), saved);
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestAmountBoxes)
#include "tst_amount_boxes.moc"
