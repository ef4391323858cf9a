-- The cash journal counts money actually received or paid. A receivable
-- settlement paid from the customer's prepayment (receipt method "预存款")
-- moves no money: the money was counted when the receipt that kept the
-- prepayment was recorded. The view is the one of 0085 with those receipts
-- left out.
-- The view itself is defined in 0349.

