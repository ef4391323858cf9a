#pragma once
// 转移历史记录: moves old sales, purchase and repair documents of the shop
// into the archive tables (HistoryTransferOps), each group by its own button
// with its two dates and, for sales and purchase, its four kinds.

#include "shell/admin/HistoryTransferOps.h"

#include <QDialog>

class DateCheckEdit;
class QCheckBox;
class QPushButton;

class TForm_sjwh_zylsjl : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_zylsjl(QWidget *parent = nullptr);

    void Btn_xsClick();
    void Btn_jhClick();
    void Btn_wxClick();

private:
    void transfer(HistoryTransfer::Group group, const QString &question, const QList<QCheckBox *> &boxes,
                  DateCheckEdit *first, DateCheckEdit *second, const QString &done);

    DateCheckEdit *rq1, *rq2, *rq3, *rq4, *rq_s, *rq_e;
    QList<QCheckBox *> m_salesKinds;    // xs_1 ... xs_4: XS, DB, BJ, TH
    QList<QCheckBox *> m_purchaseKinds; // jh_1 ... jh_4: RK, RD, DH, RT
    QPushButton *Btn_xs, *Btn_jh, *Btn_wx;
};
