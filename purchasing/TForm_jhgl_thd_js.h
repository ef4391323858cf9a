#pragma once
// "入库退货开单": the settlement of a purchase return, the receipt's
// settlement dialog under the return's face: the amount due is receivable
// (应收金额 ysje, which may be typed over) and the amount now received
// (本次收款 bcsk). 入库退货[F1] posts the return out of stock at once (state
// "2"), 审核退货[F1] leaves it for approval (state "3"); both in one
// transaction with the head guarded by its state.

#include "purchasing/TForm_jhgl_rkd_js.h"

class TForm_jhgl_thd_js : public TForm_jhgl_rkd_js {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_js(PurchaseEntryScreen *screen, QWidget *parent = nullptr);
};
