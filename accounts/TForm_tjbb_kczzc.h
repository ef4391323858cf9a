#pragma once
// "库存总资产": the cost value of all stock of the shop, computed when the
// screen shows.

#include <QDialog>

class QLabel;

class TForm_tjbb_kczzc : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_kczzc(QWidget *parent = nullptr);
    void FormShow();
    QString totalText() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLabel *L_zzc;
    bool m_shown = false;
};
