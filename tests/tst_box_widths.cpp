// The boxes of the entry screens and their recall dialogs show what they
// hold at 1366x768: each screen opened the way the menu opens it on a
// 1366x728 desktop (the recall dialogs through their screen's button), and
// every listed box at least as wide as a typical text of its kind in its own
// font (a long customer name, a whole document number, a remark, a part
// name), with the window still inside the desktop.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "masterdata/TForm_jcda_qckcda_edit.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>

using namespace TestSupport;

namespace {

const QRect kScreen(0, 0, 1366, 728);

// Typical contents, by kind of box.
const QString kName = QStringLiteral("北京顺达汽车服务有限公司");
const QString kNumber = QStringLiteral("XS202612180001");
const QString kRemark = QStringLiteral("下周三前送货上门请先电话");
const QString kClerk = QStringLiteral("欧阳晓明");
const QString kPartName = QStringLiteral("前刹车片总成陶瓷加厚");
const QString kCode = QStringLiteral("225/55R17");

struct Box {
    QString name, sample;
};

// The boxes narrower than their sample, as "name: width < needed".
QStringList squeezed(QWidget *window, const QList<Box> &boxes)
{
    QStringList out;
    for (const Box &b : boxes) {
        auto *w = window->findChild<QWidget *>(b.name);
        if (!w) {
            out << b.name + QStringLiteral(" missing");
            continue;
        }
        const int needed = w->fontMetrics().horizontalAdvance(b.sample) + 6;
        if (w->width() < needed)
            out << QStringLiteral("%1: %2 < %3").arg(b.name).arg(w->width()).arg(needed);
    }
    return out;
}

QString where(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

Q_DECLARE_METATYPE(Box)

class TestBoxWidths : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
        m_db = std::make_unique<FreshDatabase>();
        // Every menu item and every button right.
        QString rights = MainMenu::allPermissionTokens();
        for (int i = 1; i <= 1100; ++i)
            rights += QStringLiteral(",*qx%1@").arg(i);
        addUser({QStringLiteral("宽度"), QStringLiteral("pw"), rights});
        loginAs(QStringLiteral("宽度"), QStringLiteral("pw"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // A screen's head boxes, or (with `button`) the filter boxes of the
    // dialog that button opens.
    void boxesShowTheirText_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<Box>>("boxes");
        const QList<Box> salesHead{{"khmc", kName}, {"zdy", kClerk}, {"bz", kRemark}, {"ywdh", kNumber}};
        QTest::newRow("sales order") << "TForm_xsgl_xsd" << "" << salesHead;
        QTest::newRow("quotation") << "TForm_xsgl_bjd" << "" << salesHead;
        QTest::newRow("sales transfer") << "TForm_xsgl_dbd" << "" << salesHead;
        QTest::newRow("sales return") << "TForm_xsgl_thd" << "" << salesHead;
        QTest::newRow("purchase return") << "TForm_jhgl_thd" << ""
                                         << QList<Box>{{"gysmc", kName}, {"ywdh", kNumber}, {"bz", kRemark}};
        QTest::newRow("goods receipt") << "TForm_jhgl_rkd" << ""
                                       << QList<Box>{{"gysmc", kName}, {"ywdh", kNumber}, {"bz", kRemark},
                                                     {"pjmc", kPartName}, {"gg", kCode}, {"pjmc_wbjm", kCode}};
        const QList<Box> recallFilters{{"khmc", kNumber}, {"ywdh", kNumber}};
        QTest::newRow("sales return recall") << "TForm_xsgl_thd" << "Btn_2" << recallFilters;
        QTest::newRow("sales order recall") << "TForm_xsgl_xsd" << "Btn_2" << recallFilters;
        QTest::newRow("purchase return recall") << "TForm_jhgl_thd" << "Btn_2"
                                                << QList<Box>{{"gysmc", kNumber}, {"ywdh", kNumber}};
        QTest::newRow("reception recall") << "TForm_wxgl_jcd" << "Btn_1"
                                          << QList<Box>{{"cphm", kNumber}, {"ywdh", kNumber}, {"khbh", kNumber},
                                                        {"khmc", kNumber}};
    }
    void boxesShowTheirText()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QList<Box>, boxes);
        MessageSpy messages;
        ModalSpy modal;
        QStringList narrow;
        QRect frame;
        bool seen = false;
        auto measure = [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            frame = w->frameGeometry();
            narrow = squeezed(w, boxes);
            seen = true;
            w->hide();
            return 0;
        };
        modal.script << [&](QWidget *w) {
            if (button.isEmpty())
                return measure(w);
            w->show();
            QApplication::processEvents();
            auto *b = w->findChild<QAbstractButton *>(button);
            if (b && b->isEnabled())
                b->click();
            w->hide();
            return 0;
        };
        if (!button.isEmpty())
            modal.script << measure;
        QVERIFY(ScreenRegistry::instance().open(screen, {}));
        QVERIFY2(seen, qPrintable(modal.shown.join('|') + QStringLiteral(" / ") + messages.texts().join('|')));
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral("; "))));
        QVERIFY2(frame.width() <= kScreen.width(), qPrintable(where(frame)));
    }

    // The part dialog of the purchase lines: the name box holds a long name.
    void partDialogNameBox()
    {
        TForm_jcda_qckcda_edit dlg;
        dlg.show();
        QApplication::processEvents();
        const QStringList narrow = squeezed(&dlg, {{"pjmc", kPartName}});
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral("; "))));
        QVERIFY(dlg.frameGeometry().width() <= kScreen.width());
    }
};

int main(int argc, char **argv) { return TestSupport::runOnDesk<TestBoxWidths>(argc, argv); }
#include "tst_box_widths.moc"
