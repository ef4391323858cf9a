#pragma once
// The lock screen: covers the program while the user is away; only the
// logged-in user's password opens it again, or the program ends.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm_sjwh_sdxt : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_sdxt(QWidget *parent = nullptr);

    // The unlock check; the window closes on the right password.
    void Btn_jsClick();
    // Ends the program at once (no exit question, backup or log entry).
    void Btn_tcClick();
    // "Y" once the right password was given.
    QString unlockedFlag() const { return m_unlocked; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QLineEdit *jsmm;
    QPushButton *Btn_js;
    QPushButton *Btn_tc;
    QString m_unlocked;
    bool m_exiting = false;
};
