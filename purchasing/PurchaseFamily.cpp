#include "purchasing/PurchaseFamily.h"

namespace {
PurchaseFamily make(const char *prefix, const char *caption, const char *screen, const char *open,
                    const char *codes[8], const char *picker, const char *supplier, const char *lists,
                    const char *lineMode, const char *lineCaption, const char *printTitle, const char *textTitle,
                    const char *logName, PurchaseFamily::StockEffect stock)
{
    PurchaseFamily f;
    f.prefix = QString::fromUtf8(prefix);
    f.caption = QString::fromUtf8(caption);
    f.screen = QString::fromUtf8(screen);
    f.openCode = QString::fromUtf8(open);
    f.voidCode = QString::fromUtf8(codes[0]);
    f.editCode = QString::fromUtf8(codes[1]);
    f.deleteCode = QString::fromUtf8(codes[2]);
    f.recallCode = QString::fromUtf8(codes[3]);
    f.exportCode = QString::fromUtf8(codes[4]);
    f.printCode = QString::fromUtf8(codes[5]);
    f.settleCode = QString::fromUtf8(codes[6]);
    f.historyCode = QString::fromUtf8(codes[7]);
    f.pickerMode = QString::fromUtf8(picker);
    f.supplierKind = QString::fromUtf8(supplier);
    f.valueListKind = QString::fromUtf8(lists);
    f.lineDialogMode = QString::fromUtf8(lineMode);
    f.lineDialogCaption = QString::fromUtf8(lineCaption);
    f.printTitle = QString::fromUtf8(printTitle);
    f.textTitle = QString::fromUtf8(textTitle);
    f.logName = QString::fromUtf8(logName);
    f.stock = stock;
    return f;
}
} // namespace

const PurchaseFamily &PurchaseFamily::receipt()
{
    static const char *codes[8] = {"qx59", "qx60", "qx61", "qx62", "qx63", "qx64", "qx65", ""};
    static const PurchaseFamily f = make("RK", "入库单", "TForm_jhgl_rkd", "qx58", codes, "RK_ADD", "RK", "RKD", "rkxg",
                                         "入库配件[修改]", "入 库 单", "入库单", "入库单据", StockEffect::Into);
    return f;
}

const PurchaseFamily &PurchaseFamily::transferIn()
{
    static const char *codes[8] = {"qx83", "qx84", "qx85", "qx86", "qx87", "qx88", "qx89", ""};
    static const PurchaseFamily f = make("RD", "入库调拨单", "TForm_jhgl_dbd", "qx82", codes, "RD_ADD", "RD", "RDB", "dbxg",
                                         "调拨配件[修改]", "入库调拨单", "入库调拨单", "入库调拨单据", StockEffect::Into);
    return f;
}

const PurchaseFamily &PurchaseFamily::order()
{
    static const char *codes[8] = {"qx71", "qx72", "qx73", "qx74", "qx75", "qx76", "qx77", ""};
    static const PurchaseFamily f = make("DH", "订货询价单", "TForm_jhgl_dhd", "qx70", codes, "DH_ADD", "DH", "RDH", "dhxg",
                                         "订货配件[修改]", "订 货 单", "订货单", "订货单据", StockEffect::None);
    return f;
}

const PurchaseFamily &PurchaseFamily::returnOut()
{
    // No void button; the rights in the order 作废, 修改配件, 删除配件,
    // 旧单转入, 导出, 打印, 开单, 入库历史.
    static const char *codes[8] = {"", "qx96", "qx97", "qx95", "qx98", "qx99", "qx100", "qx67"};
    static const PurchaseFamily f = make("RT", "入库退货单", "TForm_jhgl_thd", "qx94", codes, "", "", "RTH", "",
                                         "", "入库退货单", "入库退货单", "入库退货单据", StockEffect::OutOf);
    return f;
}

const PurchaseFamily *PurchaseFamily::ofNumber(const QString &number)
{
    for (const PurchaseFamily *f : {&receipt(), &transferIn(), &order(), &returnOut()})
        if (number.startsWith(f->prefix))
            return f;
    return nullptr;
}
