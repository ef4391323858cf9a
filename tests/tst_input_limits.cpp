// What can be typed or pasted: every line edit has a length that fits a
// name and is the same on both engines, NUL characters in pasted text are
// removed, and the data layer removes them from every bound value too, so
// a search for a text with NUL finds the text without it on either engine.
#include "TestSupport.h"
#include "masterdata/TForm_jcda_pjmcdy.h"
#include "toolkit/InputLimits.h"
#include "core/common/LoginContext.h"
#include "toolkit/ListGrid.h"
#include "toolkit/SqlCondition.h"
#include "toolkit/ListSource.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

class TestInputLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void pastedNamesAreLimitedAndCleaned_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        const QString longName(32767, QChar(u'长'));
        QTest::newRow("a name of 32,767 characters") << longName << longName.left(InputLimits::kDefaultLength);
        QTest::newRow("just at the limit") << QString(InputLimits::kDefaultLength, QChar('x'))
                                           << QString(InputLimits::kDefaultLength, QChar('x'));
        QTest::newRow("NUL inside") << QString("ab") + QChar(0) + QString("cd") << "abcd";
        QTest::newRow("NUL at both ends") << QChar(0) + QString("刹车片") + QChar(0) << "刹车片";
        QTest::newRow("only NUL") << QString(3, QChar(0)) << "";
    }
    void pastedNamesAreLimitedAndCleaned()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        FreshDatabase fdb;
        addUser({"录入员", "pw", "*qx27@,*qx28@"});
        loginAs("录入员", "pw");
        MessageSpy msgs;
        TForm_jcda_pjmcdy w;
        w.show();
        auto *pjmc = child<QLineEdit>(&w, "pjmc");
        pjmc->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(pjmc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pjmc->text(), stored);
        QTest::mouseClick(child<QPushButton>(&w, "Btn_save"), Qt::LeftButton);
        if (stored.isEmpty()) {
            QCOMPARE(msgs.texts(), QStringList({"[配件名称]不能为空!"}));
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA003").toInt(), 0);
            return;
        }
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(Sql::scalar("SELECT pjmc FROM JCDA003").toString(), stored);
    }

    // Values that reach the database without a screen: NUL characters go,
    // on either engine, in what is stored and in what is searched for.
    void boundValuesLoseNul_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<int>("found");
        const QChar nul(0);
        QTest::newRow("equal to the clean text") << QString("ab") + nul + "cd" << "abcd" << 1;
        QTest::newRow("search with NUL finds the clean text") << "abcd" << QString("ab") + nul + "cd" << 1;
        QTest::newRow("search with NUL is not a prefix search") << "abXY" << QString("ab") + nul + "cd" << 0;
    }
    void boundValuesLoseNul()
    {
        QFETCH(QString, written);
        QFETCH(QString, searched);
        QFETCH(int, found);
        FreshDatabase fdb;
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        Sql::exec("INSERT INTO JCDA003 (pjmc, pjmc_jm, SOFT_ZFDMC) VALUES (?, '', 'MORVIX')", {written});
        QVERIFY(!Sql::scalar("SELECT pjmc FROM JCDA003").toString().contains(QChar(0)));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA003 WHERE pjmc = ?", {searched}).toInt(), found);
        // The grids read through their own driver path: the same rule.
        ListGrid grid;
        grid.setColumns({GridColumn::text("pjmc", "配件名称")});
        grid.open(ListSource::shopTable("JCDA003", SqlCondition::contains("pjmc", searched)));
        QCOMPARE(grid.rowCount(), found);
    }
};

QTEST_MAIN(TestInputLimits)
#include "tst_input_limits.moc"
