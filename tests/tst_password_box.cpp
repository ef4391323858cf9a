// The password box, driven offscreen through the modal seam.

#include "TestSupport.h"

#include "core/common/InputBoxPwd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {
// Shows the dialog, types `typed` into its edit and ends it with `key`
// (Enter, Esc) or, for Qt::Key_unknown, by closing the window.
std::function<int(QWidget *)> typeAndEnd(const QString &typed, Qt::Key key, QString *presetSeen = nullptr)
{
    // Everything is captured by copy, since the script runs after this function has returned. For
    // `presetSeen` that copies just the pointer, so the caller's string must live until the dialog
    // has ended.
    return [=](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        if (!dlg)
            qFatal("expected the password dialog");
        dlg->show();
        auto *edit = child<QLineEdit>(dlg, "Edit");
        // Read before any key is typed, because the first character replaces the selection. Equal
        // to the whole preset, it shows that the dialog opens with all of its text selected.
        if (presetSeen)
            *presetSeen = edit->selectedText();
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // No real key stands behind Key_unknown here; it marks the rows that close the window
        // instead of pressing a key.
        if (key == Qt::Key_unknown)
            dlg->close();
        else
            QTest::keyClick(edit, key);
        return dlg->result();
    };
}
} // namespace

class TestPasswordBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void answer_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("typed");
        // Carried as a plain int and turned back into a Qt::Key in answer().
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("valueAfter");
        // The preset is selected, so typing replaces it.
        QTest::newRow("enter confirms") << "" << "s3cret" << int(Qt::Key_Return) << true << "s3cret";
        QTest::newRow("keypad enter confirms") << "" << "abc" << int(Qt::Key_Enter) << true << "abc";
        QTest::newRow("typing replaces the preset") << "old" << "new" << int(Qt::Key_Return) << true << "new";
        // An empty password can be confirmed: the call returns true with an empty value. Callers
        // must therefore go by the result and not by the text to see whether the user cancelled.
        QTest::newRow("empty confirmation") << "" << "" << int(Qt::Key_Return) << true << "";
        QTest::newRow("esc keeps the value") << "kept" << "typed" << int(Qt::Key_Escape) << false << "kept";
        QTest::newRow("closing keeps the value") << "kept" << "typed" << int(Qt::Key_unknown) << false << "kept";
    }
    void answer()
    {
        QFETCH(QString, preset);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        QFETCH(QString, valueAfter);
        ModalSpy modal;
        QString presetSeen;
        modal.script << typeAndEnd(typed, Qt::Key(key), &presetSeen);
        // The value goes in as the preset and comes out as the typed text, but only on
        // confirmation. After Esc or closing it still holds "kept", although "typed" was in the
        // edit.
        QString value = preset;
        QCOMPARE(InputPassword("成本价", "请输入密码：", value), confirmed);
        QCOMPARE(value, valueAfter);
        QCOMPARE(presetSeen, preset);
        QCOMPARE(modal.shown, QStringList({"InputPasswordDialog"}));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK") << "BtnOk" << true;
        QTest::newRow("cancel") << "BtnCancel" << false;
    }
    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(bool, confirmed);
        ModalSpy modal;
        modal.script << [button](QWidget *w) {
            auto *dlg = qobject_cast<QDialog *>(w);
            dlg->show();
            QTest::keyClicks(child<QLineEdit>(dlg, "Edit"), "pw");
            QTest::mouseClick(child<QPushButton>(dlg, button), Qt::LeftButton);
            return dlg->result();
        };
        // The preset "x" is selected when the dialog opens, so OK gives "pw" and not "xpw"; cancel
        // leaves "x".
        QString value = "x";
        QCOMPARE(InputPassword("维修", "密码：", value), confirmed);
        QCOMPARE(value, confirmed ? QString("pw") : QString("x"));
    }

    void lookAndLimits()
    {
        // Holds what the dialog looked like while it was open, so that it can be compared after
        // the call has returned and the widgets may be gone.
        struct Seen {
            QString title, prompt, okText, cancelText;
            QLineEdit::EchoMode echo = QLineEdit::Normal;
            bool okDefault = false;
            QRect edit, ok, cancel, label;
            qsizetype typedLength = 0;
        } seen;
        ModalSpy modal;
        modal.script << [&seen](QWidget *w) {
            auto *dlg = qobject_cast<QDialog *>(w);
            dlg->show();
            auto *edit = child<QLineEdit>(dlg, "Edit");
            auto *ok = child<QPushButton>(dlg, "BtnOk");
            auto *cancel = child<QPushButton>(dlg, "BtnCancel");
            auto *label = child<QLabel>(dlg, "Prompt");
            // The values are matched to the fields by position, so this list must follow the order
            // of declaration in Seen, with the label's rectangle after the three others. The
            // closing 0 is the length, filled in after the typing.
            seen = {dlg->windowTitle(), label->text(), ok->text(), cancel->text(), edit->echoMode(), ok->isDefault(),
                    edit->geometry(), ok->geometry(), cancel->geometry(), label->geometry(), 0};
            QTest::keyClicks(edit, QString(300, QChar('k')));
            seen.typedLength = edit->text().size();
            QTest::keyClick(edit, Qt::Key_Return);
            return dlg->result();
        };
        QString value;
        QVERIFY(InputPassword("系统维护", "请输入管理员密码：", value));
        // Caption, prompt, masked input, button texts and default button.
        QCOMPARE(seen.title, QString("系统维护"));
        QCOMPARE(seen.prompt, QString("请输入管理员密码："));
        QCOMPARE(seen.echo, QLineEdit::Password);
        QCOMPARE(seen.okText, QString("确定(&O)"));
        QCOMPARE(seen.cancelText, QString("取消(&C)"));
        QVERIFY(seen.okDefault);
        // Cancel's right edge on the edit's, OK 5 pixels to its left, the edit
        // under the prompt and at its left.
        QCOMPARE(seen.cancel.right(), seen.edit.right());
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. With OK at 100
        // and 75 wide, right() is 174 and cancel must start at 174 + 1 + 5 = 180.
        QCOMPARE(seen.ok.right() + 1 + 5, seen.cancel.left());
        QCOMPARE(seen.ok.top(), seen.cancel.top());
        QCOMPARE(seen.edit.left(), seen.label.left());
        QVERIFY(seen.edit.top() > seen.label.top());
        QVERIFY(seen.ok.top() > seen.edit.bottom());
        // Typing stops at 255 characters.
        QCOMPARE(seen.typedLength, qsizetype(255));
        // Of the 300 characters typed, the first 255 reach the caller as well; the rest are
        // dropped without stopping the confirmation.
        QCOMPARE(value, QString(255, QChar('k')));
    }

    // The width is the advance of the 52 letters divided by 52 in whole numbers, so an advance of
    // 370 gives 7. Both sides measure the same font object, so the result doesn't depend on which
    // font the system puts in its place.
    void averageCharSize()
    {
        QFont f("Noto Sans CJK SC");
        f.setPointSize(9);
        const QSize s = GetAverageCharSize(f);
        const QFontMetrics fm(f);
        QCOMPARE(s.height(), fm.height());
        QCOMPARE(s.width(), fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52);
        // With a font that measures nothing both sides above would be 0 and still agree, so the
        // width is checked on its own.
        QVERIFY(s.width() > 0);
    }
};

QTEST_MAIN(TestPasswordBox)
#include "tst_password_box.moc"
