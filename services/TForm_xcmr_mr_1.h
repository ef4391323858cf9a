#pragma once
// "正常消费": beauty items billed at their price, paid at the counter or
// from the balance of a value card at the card's discount.

#include "services/ConsumptionScreen.h"
#include <memory>
#include <optional>

#include "core/common/Decimal.h"

class CurrencyEdit;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_mr_1 : public ConsumptionScreen {
    Q_OBJECT
public:
    explicit TForm_xcmr_mr_1(QWidget *parent = nullptr);

    void FormShow() override;
    void khChange();
    void khExit();
    void zkChange();
    void RzBitBtn2Click(); // 添加项目
    void RzBitBtn1Click(); // 修改项目
    void RzBitBtn3Click(); // 删除项目
    void RzBitBtn4Click(); // 结款[F1]
    void refreshLines();

private:
    // The card number as typed, without surrounding blanks: the one form
    // every look-up, line and settlement of the screen uses.
    QString cardNumber() const;
    bool hasLines() const;
    std::optional<Decimal> multiplier() const;

    QLineEdit *kh, *cph;
    QLabel *L_k, *L_kye;
    QComboBox *klx;
    CurrencyEdit *zk, *je, *ss;
    QDateEdit *ywrq;
    ListGrid *GridEh_xm;
    QPushButton *RzBitBtn1, *RzBitBtn2, *RzBitBtn3, *RzBitBtn4;
    TForm_search_grid *m_pick;
    bool m_cardFound = false;
};
