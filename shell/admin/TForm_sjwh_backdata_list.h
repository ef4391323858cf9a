#pragma once
// The backup list "数据库备份列表": lists the files of a backup folder and
// deletes the program's backup files.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TForm_sjwh_backdata_list : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_backdata_list(QWidget *parent = nullptr);

    // Proposes the default folder; the list stays empty until it is read.
    void FormShow();
    void SpeedButton1Click();
    // Lists the files directly inside the folder.
    void Btn_dqClick();
    // Deletes the selected file after the name check and the question.
    void Btn_delClick();
    QStringList entries() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *backdatapath;
    QToolButton *SpeedButton1;
    QTreeWidget *tv;
    QPushButton *Btn_dq;
    QPushButton *Btn_del;
    QPushButton *Btn_gb;
    bool m_prepared = false;
};
