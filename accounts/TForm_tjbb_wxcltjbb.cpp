/*
 * Describes the report on issued repair materials as a record of fields, totals and filter boxes,
 * which RepairLineScreen receives on construction. The dialog class adds no behaviour of its own.
 */
#include "accounts/TForm_tjbb_wxcltjbb.h"

namespace {
// The unnamed namespace keeps this function local, so another source file can have its own spec()
// without a clash at link time.
RepairLineScreenSpec spec()
{
    RepairLineScreenSpec s;
    s.stat = &RepairLineStat::materials();
    s.objectName = QStringLiteral("TForm_tjbb_wxcltjbb");
    s.caption = QStringLiteral("维修材料统计报表");
    s.templateName = QStringLiteral("wxpjtjbb.grf");
    s.countField = QStringLiteral("cksj");
    s.countTemplate = QStringLiteral("%1");
    s.sums = {QStringLiteral("sl"), QStringLiteral("xsje"), QStringLiteral("jhje"), QStringLiteral("pjlr")};
    s.hidden = {};
    // Plate and part name carry a pick source, cx, ck and lly carry a combo list, and pjbm and
    // sgdh are given neither.
    s.boxes = {
        {QStringLiteral("pjmc"), QStringLiteral("pjmc"), QStringLiteral("配件名称:"), std::nullopt,
         PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")}},
        {QStringLiteral("cphm"), QStringLiteral("cphm"), QStringLiteral("车牌号码:"), std::nullopt, RepairLineScreenSpec::plates()},
        {QStringLiteral("pjbm"), QStringLiteral("pjbm"), QStringLiteral("配件编码:"), std::nullopt},
        {QStringLiteral("cx"), QStringLiteral("cx"), QStringLiteral("车型:"), ComboSource::valueList(QStringLiteral("车型"))},
        {QStringLiteral("ck"), QStringLiteral("ck"), QStringLiteral("仓库:"), ComboSource::valueList(QStringLiteral("仓库"))},
        {QStringLiteral("lly"), QStringLiteral("lly"), QStringLiteral("领料员:"), ComboSource::staffWithRole(QStringLiteral("领料员"))},
        {QStringLiteral("sgdh"), QStringLiteral("sgdh"), QStringLiteral("手工单号:"), std::nullopt},
    };
    // Refers to the boxes by name, so renaming a box above means changing it here too.
    s.cleared = {QStringLiteral("pjbm"), QStringLiteral("pjmc"), QStringLiteral("ck"), QStringLiteral("lly"), QStringLiteral("sgdh"), QStringLiteral("cphm"), QStringLiteral("cx")};
    s.dateLabel = QStringLiteral("出库日期:");
    return s;
}
} // namespace

TForm_tjbb_wxcltjbb::TForm_tjbb_wxcltjbb(QWidget *parent) : RepairLineScreen(spec(), parent) {}
