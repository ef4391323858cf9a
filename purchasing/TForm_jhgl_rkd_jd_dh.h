#pragma once
// "订货单待转入配件": the partial transfer of a purchase order into the open
// goods receipt. The order's lines still open (or all of them) are listed;
// only "本次入库数" is edited, and "转入库存[F1]" hands the quantities to
// OrderTransferOps::transferPart.

#include "core/common/Decimal.h"

#include <QDialog>
#include <QMap>

class PurchaseEntryScreen;
class QCheckBox;
class QPushButton;
class QTableWidget;

class TForm_jhgl_rkd_jd_dh : public QDialog {
    Q_OBJECT
public:
    TForm_jhgl_rkd_jd_dh(PurchaseEntryScreen *screen, QWidget *parent = nullptr);
    ~TForm_jhgl_rkd_jd_dh() override;

    void setOrder(const QString &order); // lists the order's lines
    // The edited quantities by order line id; false (the user told) when a
    // value is not a number or negative.
    bool quantities(QMap<qint64, Decimal> &out) const;
    void transfer(); // 转入库存[F1]

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    PurchaseEntryScreen *m_screen;
    QString m_order;
    QTableWidget *GridEh_dhpj;
    QCheckBox *C_xsqb;
    QPushButton *Btn_zr, *Btn_gb;
};
