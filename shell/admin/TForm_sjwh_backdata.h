#pragma once
// The backup screen "数据库备份": backs up the current account set's database
// into a folder under the backup file name rule.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

class TForm_sjwh_backdata : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_backdata(QWidget *parent = nullptr);

    // Proposes the default folder and the file name for this moment.
    void FormShow();
    // Folder dialog; a chosen folder replaces the path.
    void SpeedButton1Click();
    // Backs up into folder + name; a name already taken gets a fresh one.
    void Btn_backClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *backpath;
    QToolButton *SpeedButton1;
    QLineEdit *backdataname;
    QPushButton *Btn_back;
    bool m_prepared = false;
};
