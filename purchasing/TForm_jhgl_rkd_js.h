#pragma once
// "入库开单": the settlement dialog of a goods receipt (and, with its
// family, of a transfer in; under its own face, of a return). It takes the freight and the payment, offers
// to write off the rest, then posts at once (state "2") or submits for
// approval (state "3") through PurchaseDocumentOps::settle, prints when
// asked and starts the next document on the entry screen.

#include "core/common/Decimal.h"

#include <QDialog>

class CurrencyEdit;
class PurchaseEntryScreen;
class QCheckBox;
class QLabel;
class QPushButton;

class TForm_jhgl_rkd_js : public QDialog {
    Q_OBJECT
public:
    // What differs between the twins: names and captions, and whether the
    // amount due may be typed over.
    struct Face {
        QString objectName, caption;
        QString dueName, dueLabel;   // 应付金额 yfje / 应收金额 ysje
        bool dueEditable = false;
        QString payName, payLabel;   // 本次付款 bcfk / 本次收款 bcsk
        QString directCaption, approvalCaption;
        static Face receipt();
    };

    explicit TForm_jhgl_rkd_js(PurchaseEntryScreen *screen, QWidget *parent = nullptr);
    TForm_jhgl_rkd_js(PurchaseEntryScreen *screen, const Face &face, QWidget *parent = nullptr);
    ~TForm_jhgl_rkd_js() override;

    // The caller's values: total and payable, and the payment when the
    // payment method is paid at once.
    void setTotal(const Decimal &total);

    Decimal writeOff() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void freightChanged();
    void payableChanged();
    void paymentChanged();
    void writeOffToggled();
    void settle(bool forApproval);

    PurchaseEntryScreen *m_screen;
    CurrencyEdit *zjje, *yfyf, *m_due, *m_pay, *yhje;
    QCheckBox *C_sfhx, *C_dydj, *C_zzsp;
    QLabel *L_hxje;
    QString m_dueCaption, m_payCaption; // the captions of the two boxes in refusals
    QPushButton *Btn_1, *Btn_2, *Btn_3;
    bool m_shown = false;
};
