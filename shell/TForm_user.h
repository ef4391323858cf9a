/*
 * Declares the login dialog, which fills its name list on construction, runs the main window from
 * its login handler and ends the program when closed.
 */
#pragma once
// The login window.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_user : public QDialog {
    Q_OBJECT
public:
    explicit TForm_user(QWidget *parent = nullptr);

    void Btn_dlClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void FormShow();

    QComboBox *yhmc;
    QLineEdit *yhmm;
    QPushButton *Btn_dl;
    QPushButton *Btn_tc;
};
