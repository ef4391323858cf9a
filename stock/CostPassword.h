#pragma once
// The cost-price password of the stock, sales, return and repair screens:
// their cost columns are shown only after it. The shop keeps it in the
// parameter cbjmm as a salted hash (PasswordHash); cbjmm_bs "0" switches
// the password off.

#include <QString>

namespace CostPassword {

// Whether `typed` is the shop's cost-price password (checked against the
// stored hash; an empty or unset password never matches).
bool matches(const QString &typed);

// Asks for the password in the password box ("密码验证", "请输入查看成本价密码：")
// unless cbjmm_bs is "0". True when the cost may be shown; Cancel or a
// wrong password give false without a message.
bool askToShow();

} // namespace CostPassword
