/*
 * Describes the extra fee report as a plain record and passes it to RepairLineScreen, which the
 * dialog derives from without adding behaviour of its own.
 */
#include "accounts/TForm_tjbb_fjfytjbb.h"

namespace {
RepairLineScreenSpec spec()
{
    RepairLineScreenSpec s;
    s.stat = &RepairLineStat::fees();
    s.objectName = QStringLiteral("TForm_tjbb_fjfytjbb");
    s.caption = QStringLiteral("附加费用统计报表");
    s.templateName = QStringLiteral("wxfjfytjbb.grf");
    s.countField = QStringLiteral("jsrq");
    // The place marker takes the count, so twelve rows read 记录数(12).
    s.countTemplate = QStringLiteral("记录数(%1)");
    s.sums = {QStringLiteral("je")};
    s.hidden = {QStringLiteral("splb")};
    s.boxes = {
        {QStringLiteral("fymc"), QStringLiteral("fymc"), QStringLiteral("费用名称:"), std::nullopt},
    };
    s.cleared = {};
    s.dateLabel = QStringLiteral("业务日期:");
    return s;
}
} // namespace

TForm_tjbb_fjfytjbb::TForm_tjbb_fjfytjbb(QWidget *parent) : RepairLineScreen(spec(), parent) {}
