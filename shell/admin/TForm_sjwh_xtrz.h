#pragma once
// The system log: entries filtered by user and time, export, deletion of one
// entry or of the shop's whole log, and (Shift+R) the log settings.

#include <QDialog>

class DateCheckEdit;
class ListGrid;
class MatchModeFilter;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm_sjwh_xtrz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtrz(QWidget *parent = nullptr);

    void FormShow();
    // 查询: false (after the format message) when a date or time cannot be read.
    bool Btn_cxClick();
    void Btn_delClick();
    void Btn_delallClick();
    void Btn_xlsClick();
    // Shift+R: the administrator's password, then the log settings.
    void openSettings();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *yhmc;
    MatchModeFilter *m_mode;
    DateCheckEdit *rq_1, *rq_2;
    QLineEdit *sj_1, *sj_2;
    QPushButton *Btn_cx, *Btn_del, *Btn_delall, *Btn_xls;
    ListGrid *GridEh_xtrz;
    QLabel *L_num;
};
