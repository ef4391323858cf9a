/*
 * Sets up the labour statistics screen: the values filled in by spec() go straight to the
 * RepairLineScreen constructor, and nothing else is defined here.
 */
#include "accounts/TForm_tjbb_wxxmtjbb.h"

namespace {
RepairLineScreenSpec spec()
{
    RepairLineScreenSpec s;
    s.stat = &RepairLineStat::labour();
    s.objectName = QStringLiteral("TForm_tjbb_wxxmtjbb");
    s.caption = QStringLiteral("维修项目统计报表");
    s.templateName = QStringLiteral("wxxmtjbb.grf");
    s.countField = QStringLiteral("ywdh");
    s.countTemplate = QStringLiteral("记录数(%1)");
    s.sums = {QStringLiteral("bzje"), QStringLiteral("nbje")};
    s.hidden = {};
    s.boxes = RepairLineScreenSpec::labourBoxes();
    s.cleared = {QStringLiteral("xmmc"), QStringLiteral("cphm"), QStringLiteral("xmbh"), QStringLiteral("wxbz"), QStringLiteral("wxry"), QStringLiteral("sgdh")};
    s.dateLabel = QStringLiteral("业务日期:");
    return s;
}
} // namespace

// spec() runs before the base class is built, so it is a free function and cannot read members of
// the screen.
TForm_tjbb_wxxmtjbb::TForm_tjbb_wxxmtjbb(QWidget *parent) : RepairLineScreen(spec(), parent) {}
