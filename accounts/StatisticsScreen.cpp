/*
 * Turns field names into grid columns for the statistics. A shared table gives each known field
 * its title, width and format; column() looks up one field, and columns() does so for a whole list
 * and adds the count and sum footers. Titles are common to all lists, so a screen that needs
 * another wording changes the returned columns before handing them to its grid.
 */
#include "accounts/StatisticsScreen.h"


#include <QHash>

namespace {

// One row of the field table. The format decides the kind of column: an empty one makes a text
// column, any other a number column. Pictures are used only with an empty format, as the number
// branch of column() never reads them.
struct FieldInfo {
    const char *title;
    int width;
    const char *format; // empty: text
    const char *pictures = nullptr; // drawn as these pictures (LineKindIcons)
};

// Built once, on the first call. The strings are UTF-8 literals kept as pointers and converted
// when a column is made. Quantities such as sl have an empty format, so they are shown as text
// although columns() can still sum them.
const QHash<QString, FieldInfo> &fields()
{
    static const QHash<QString, FieldInfo> f = {
        {"ywrq", {"业务日期", 80, ""}},      {"ywdh", {"业务单号", 120, ""}},    {"khmc", {"客户名称", 140, ""}},
        {"gysmc", {"供应商名称", 140, ""}},  {"fkfs", {"付款方式", 70, ""}},     {"fplx", {"发票类型", 70, ""}},
        {"zjje", {"总计金额", 90, "0.00"}},  {"ysje", {"应收金额", 90, "0.00"}}, {"jhje", {"进货金额", 90, "0.00"}},
        {"pjlr", {"配件利润", 90, "0.00"}},  {"yfyf", {"运输费", 80, "0.00"}},   {"yhje", {"优惠金额", 80, "0.00"}},
        {"yisje", {"己付金额", 90, "0.00"}}, {"bhsje", {"不含税金额", 90, "0.0000"}}, {"zzs", {"税额", 80, "0.000"}},
        {"zdy", {"制单员", 70, ""}},         {"ywy", {"业务员", 70, ""}},        {"bz", {"备注", 120, ""}},
        {"shy", {"审核员", 70, ""}},         {"shrq", {"审核日期", 80, ""}},     {"shbz", {"审核摘要", 120, ""}},
        {"yfje", {"应付金额", 90, "0.00"}},  {"sfje", {"己付金额", 90, "0.00"}}, {"hxje", {"核销金额", 90, "0.00"}},
        {"sqje", {"尚欠金额", 90, "0.00"}},  {"ck_dd", {" ", 24, "", "ck_dd.sales"}},           {"pjbm", {"配件编码", 100, ""}},
        {"pjmc", {"配件名称", 130, ""}},     {"cx", {"车型", 80, ""}},           {"sl", {"数量", 60, ""}},
        {"xsdj", {"销售单价", 80, "0.00"}},  {"xsje", {"销售金额", 90, "0.00"}}, {"jhdj", {"进货单价", 80, "0.00"}},
        {"lr_mx", {"利润", 80, "0.00"}},     {"cd", {"产地", 70, ""}},           {"dw", {"单位", 50, ""}},
        {"ck", {"仓库", 70, ""}},            {"hw", {"货位", 60, ""}},           {"se", {"税额", 80, "0.0000"}},
        {"pjbm_dd", {"开单编码", 100, ""}},  {"pjmc_dd", {"开单名称", 120, ""}}, {"cx_dd", {"开单车型", 80, ""}},
        {"cd_dd", {"开单产地", 70, ""}},     {"sl_dd", {"开单数量", 70, ""}},    {"xsdj_dd", {"开单单价", 80, "0.00"}},
        {"xsje_dd", {"开单金额", 90, "0.00"}}, {"pjbz", {"备注", 120, ""}},      {"ycdj", {"原厂单价", 80, "0.00"}},
        {"ycje", {"原厂金额", 90, "0.00"}},  {"pfdj", {"批发单价", 80, "0.00"}}, {"pfje", {"批发金额", 90, "0.00"}},
        {"dbdj", {"调拨单价", 80, "0.00"}},  {"dbje", {"调拨金额", 90, "0.00"}}, {"wbdj", {"外币单价", 80, "0.00"}},
        {"wbje", {"外币金额", 90, "0.00"}},  {"tycx", {"通用车型", 80, ""}},     {"gg", {"规格", 70, ""}},
        {"ycbm", {"原厂编码", 90, ""}},      {"hhm", {"互换码", 80, ""}},        {"jsrq", {"结算日期", 80, ""}},
        {"cphm", {"车牌号码", 80, ""}},      {"khbh", {"客户代码", 80, ""}},     {"wx_jsje_true", {"总金额", 90, "0.00"}},
        {"khjs_je_true", {"客户结算", 90, "0.00"}}, {"bxjs_je", {"保险结算", 90, "0.00"}},
        {"sbjs_je", {"三包结算", 90, "0.00"}}, {"khjs_je_yh", {"优惠", 80, "0.00"}}, {"wx_lr", {"利润", 90, "0.00"}},
        {"skr", {"收款员", 70, ""}},         {"jcr", {"接车员", 70, ""}},        {"wxlb", {"维修类别", 80, ""}},
        {"wxfs", {"维修方式", 80, ""}},      {"dh", {"电话", 90, ""}},           {"lxr", {"联系人", 70, ""}},
        {"sgdh", {"手工单号", 90, ""}},      {"bxgs", {"保险公司", 90, ""}},     {"sbcs", {"三包厂商", 90, ""}},
        {"xmbh", {"项目编码", 90, ""}},      {"xmmc", {"项目名称", 130, ""}},    {"bzgs", {"标准工时", 70, ""}},
        {"bzdj", {"标准单价", 80, "0.00"}},  {"bzje", {"标准金额", 90, "0.00"}}, {"nbgs", {"内部工时", 70, ""}},
        {"nbdj", {"内部单价", 80, "0.00"}},  {"nbje", {"内部金额", 90, "0.00"}}, {"wxbz", {"维修班组", 80, ""}},
        {"zxr", {"主修人", 70, ""}},         {"splb", {"索赔类别", 70, ""}},     {"tcbl", {"提成比率", 70, ""}},
        {"tcje", {"提成金额", 90, "0.00"}},  {"cksj", {"出库日期", 80, ""}},     {"lly", {"领料员", 70, ""}},
        {"fymc", {"费用名称", 130, ""}},     {"je", {"金额", 90, "0.00"}},       {"xz_bs", {" ", 24, ""}},
        {"dd_bs", {" ", 24, ""}},            {"xmjd", {"状态", 60, ""}},         {"lr", {"利润", 90, "0.00"}},
    };
    return f;
}

} // namespace

GridColumn StatisticsScreen::column(const QString &field)
{
    const auto it = fields().constFind(field);
    // A field missing from the table still gets a column, with its own name as the title and width
    // 80, so a forgotten entry shows up in the grid and doesn't fail.
    if (it == fields().constEnd())
        return GridColumn::text(field, field, 80);
    const QString format = QString::fromUtf8(it->format);
    // Entries without pictures hold a null pointer here, which fromUtf8 turns into a null string,
    // so plain text columns take this path too.
    if (format.isEmpty())
        return GridColumn::text(field, QString::fromUtf8(it->title), it->width).pictured(QString::fromUtf8(it->pictures));
    return GridColumn::number(field, QString::fromUtf8(it->title), format, it->width);
}

// Keeps the order of the list. Names in sums or countField that the list lacks are ignored, so a
// caller may pass one set of sums to several grids.
QList<GridColumn> StatisticsScreen::columns(const QStringList &list, const QStringList &sums, const QString &countField,
                                            const QString &countTemplate)
{
    static const QStringList quantities{QStringLiteral("sl"), QStringLiteral("sl_dd")};
    static const QStringList fourPlaces{QStringLiteral("bhsje"), QStringLiteral("zzs"), QStringLiteral("se")};
    QList<GridColumn> out;
    for (const QString &f : list) {
        GridColumn c = column(f);
        // The count is tested first: a field that is both countField and in sums gets the count,
        // as a column has one footer here.
        if (f == countField)
            c = c.footer(GridFooter::count(countTemplate));
        else if (sums.contains(f))
            c = c.footer(GridFooter::sum(quantities.contains(f)      ? QString()
                                         : fourPlaces.contains(f)    ? QStringLiteral("￥,0.0000;-￥,0.0000")
                                         : f == QLatin1String("lr_mx") ? QStringLiteral("0.00")
                                                                       : QStringLiteral("￥,0.00;-￥,0.00")));
        out << c;
    }
    return out;
}
