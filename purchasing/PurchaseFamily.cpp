#include "purchasing/PurchaseFamily.h"

namespace {

using Effect = PurchaseFamily::StockEffect;

// One row per member. Rights in the order 作废, 修改配件, 删除配件, 旧单转入,
// 导出, 打印, 开单, 入库历史 ("" where the member has no such gate).
struct Row {
    const char *prefix, *caption, *screen, *open;
    const char *codes[8];
    const char *picker, *supplier, *lists, *lineMode, *lineCaption, *printTitle, *textTitle, *logName;
    Effect stock;
};
const Row kRows[] = {
    {"RK", "入库单", "TForm_jhgl_rkd", "qx58", {"qx59", "qx60", "qx61", "qx62", "qx63", "qx64", "qx65", ""},
     "RK_ADD", "RK", "RKD", "rkxg", "入库配件[修改]", "入 库 单", "入库单", "入库单据", Effect::Into},
    {"RD", "入库调拨单", "TForm_jhgl_dbd", "qx82", {"qx83", "qx84", "qx85", "qx86", "qx87", "qx88", "qx89", ""},
     "RD_ADD", "RD", "RDB", "dbxg", "调拨配件[修改]", "入库调拨单", "入库调拨单", "入库调拨单据", Effect::Into},
    {"DH", "订货询价单", "TForm_jhgl_dhd", "qx70", {"qx71", "qx72", "qx73", "qx74", "qx75", "qx76", "qx77", ""},
     "DH_ADD", "DH", "RDH", "dhxg", "订货配件[修改]", "订 货 单", "订货单", "订货单据", Effect::None},
    // The return has no void button and edits its lines in dialogs of its own.
    {"RT", "入库退货单", "TForm_jhgl_thd", "qx94", {"", "qx96", "qx97", "qx95", "qx98", "qx99", "qx100", "qx67"},
     "", "", "RTH", "", "", "入库退货单", "入库退货单", "入库退货单据", Effect::OutOf},
};

PurchaseFamily make(const Row &r)
{
    auto t = [](const char *s) { return QString::fromUtf8(s); };
    PurchaseFamily f;
    f.prefix = t(r.prefix);
    f.caption = t(r.caption);
    f.screen = t(r.screen);
    f.openCode = t(r.open);
    QString *codes[8] = {&f.voidCode, &f.editCode, &f.deleteCode, &f.recallCode,
                         &f.exportCode, &f.printCode, &f.settleCode, &f.historyCode};
    for (int i = 0; i < 8; ++i)
        *codes[i] = t(r.codes[i]);
    f.pickerMode = t(r.picker);
    f.supplierKind = t(r.supplier);
    f.valueListKind = t(r.lists);
    f.lineDialogMode = t(r.lineMode);
    f.lineDialogCaption = t(r.lineCaption);
    f.printTitle = t(r.printTitle);
    f.textTitle = t(r.textTitle);
    f.logName = t(r.logName);
    f.stock = r.stock;
    return f;
}

const PurchaseFamily &member(int i)
{
    static const PurchaseFamily all[] = {make(kRows[0]), make(kRows[1]), make(kRows[2]), make(kRows[3])};
    return all[i];
}

} // namespace

const PurchaseFamily &PurchaseFamily::receipt() { return member(0); }
const PurchaseFamily &PurchaseFamily::transferIn() { return member(1); }
const PurchaseFamily &PurchaseFamily::order() { return member(2); }
const PurchaseFamily &PurchaseFamily::returnOut() { return member(3); }

const PurchaseFamily *PurchaseFamily::ofNumber(const QString &number)
{
    for (int i = 0; i < 4; ++i)
        if (number.startsWith(member(i).prefix))
            return &member(i);
    return nullptr;
}
