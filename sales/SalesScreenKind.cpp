/*
 * Builds one row of settings for each sales kind and returns the row that fits a family. A shared
 * builder fills in rights, keys and common texts, and each kind then overwrites only what differs,
 * on top of the defaults in the struct. The rows are constant static locals, made on the first
 * call and alive until the program ends, so callers may keep the reference.
 */
#include "sales/SalesScreenKind.h"

namespace {

// Rights are numbered in one run of seven from firstRight: with 106, rightUrgent is qx106,
// rightRecall is qx107 and rightSettle is qx112. Changing an offset therefore moves that right for
// all four kinds.
SalesScreenKind make(const QString &prefix, int firstRight)
{
    SalesScreenKind k;
    const auto right = [&](int offset) { return QStringLiteral("qx%1").arg(firstRight + offset); };
    k.rightUrgent = right(0);
    k.rightRecall = right(1);
    k.rightEdit = right(2);
    k.rightDelete = right(3);
    k.rightExport = right(4);
    k.rightPrint = right(5);
    k.rightSettle = right(6);
    // The keys are joined from the prefix, so "XS" gives XS_JJ_ADD, XS_JJ_EDIT and XS_JJ_GYSMC.
    k.urgentAddMode = prefix + QStringLiteral("_JJ_ADD");
    k.urgentEditMode = prefix + QStringLiteral("_JJ_EDIT");
    k.urgentSupplierKey = prefix + QStringLiteral("_JJ_GYSMC");
    k.urgentQuantityCaption = QStringLiteral("销售数量:");
    k.urgentPriceCaption = QStringLiteral("销售单价:");
    k.urgentZeroText = QStringLiteral("[销售数量]不能为零!");
    k.zeroQuantityText = QStringLiteral("出库数量不能为零!");
    k.priceColumn = QStringLiteral("xsdj");
    // The quotation and the transfer paint their limits in light colours.
    k.belowLimit = QColor(0xFF, 0xCA, 0xCA);
    k.aboveLimit = QColor(0xFF, 0xFF, 0xAC);
    return k;
}

} // namespace

const SalesScreenKind &SalesScreenKind::of(const SalesFamily &family)
{
    // The overrides in each row must come after make, which would otherwise put its own colours
    // and texts back.
    static const SalesScreenKind order = [] {
        SalesScreenKind k = make(QStringLiteral("XS"), 106);
        k.valueListCode = QStringLiteral("XSD");
        k.customerAddMode = QStringLiteral("1");
        k.lastPriceHint = QStringLiteral("上次销售单价");
        k.belowLimit = Qt::red;
        k.aboveLimit = Qt::yellow;
        k.recallDoneCaption = QStringLiteral("己销售");
        return k;
    }();
    static const SalesScreenKind quotation = [] {
        SalesScreenKind k = make(QStringLiteral("BJ"), 118);
        k.valueListCode = QStringLiteral("BJD");
        k.customerAddMode = QStringLiteral("3");
        k.customerChecked = false;
        k.stockChecked = false;
        k.stockMenu = false;
        k.chaseDate = false;
        k.voidClosesStock = false;
        k.lineTicks = true;
        k.lastPriceHint = QStringLiteral("上次报价单价");
        k.zeroQuantityText = QStringLiteral("报价数量不能为零!");
        k.recallDoneCaption = QStringLiteral("己报价");
        k.urgentQuantityCaption = QStringLiteral("报价数量:");
        k.urgentPriceCaption = QStringLiteral("报价单价:");
        k.urgentZeroText = QStringLiteral("[报价数量]不能为零!");
        k.urgentSoldWithinFetched = false;
        return k;
    }();
    static const SalesScreenKind transfer = [] {
        SalesScreenKind k = make(QStringLiteral("DB"), 130);
        k.valueListCode = QStringLiteral("DBD");
        k.customerAddMode = QStringLiteral("2");
        k.stockMenu = false;
        k.quickSearchKey = false;
        // The transfer takes its default line price from dbdj; the other three keep xsdj.
        k.priceColumn = QStringLiteral("dbdj");
        k.lastPriceHint = QStringLiteral("上次调拨单价");
        k.recallDoneCaption = QStringLiteral("己调拨");
        k.urgentSoldWithinFetched = false;
        return k;
    }();
    static const SalesScreenKind returnIn = [] {
        SalesScreenKind k = make(QStringLiteral("TH"), 141);
        k.valueListCode = QStringLiteral("THD");
        k.customerAddMode = QStringLiteral("4");
        k.customerChecked = false;
        k.stockChecked = false;
        k.stockMenu = false;
        k.quickSearchKey = false;
        k.chaseDate = false;
        k.voidClosesStock = false;
        // This row sets no last-price hint and no recall caption, so both stay empty.
        k.fromSoldLines = true;
        k.zeroQuantityText = QStringLiteral("[退货数量不能为零,请输入退货数量!");
        return k;
    }();
    // Families are compared by prefix, so a copy of a family finds its row too. A prefix that
    // matches none of the three tests gets the sales order's row, not an error.
    if (family.prefix == SalesFamily::returnIn().prefix)
        return returnIn;
    if (family.prefix == SalesFamily::quotation().prefix)
        return quotation;
    if (family.prefix == SalesFamily::transfer().prefix)
        return transfer;
    return order;
}
