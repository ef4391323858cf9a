#pragma once
// 选择日期: the repayment date of one repair order. The opener hands the
// order (its id), who asks (the chase list moves the date of an order
// under chase; a receivables list also switches the chase on) and what to
// reload afterwards.

#include "repair/DebtChaseOps.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QPushButton;

class TForm_wxgl_wxzkcx_rq : public QDialog {
    Q_OBJECT
public:
    TForm_wxgl_wxzkcx_rq(qint64 orderId, DebtChaseOps::DateSetter setter, std::function<void()> reload,
                         QWidget *parent = nullptr);

    void Btn_zkClick(); // 设置追款[F1]

private:
    qint64 m_orderId;
    DebtChaseOps::DateSetter m_setter;
    std::function<void()> m_reload;
    QDateEdit *rq;
    QPushButton *Btn_zk;
};
