/*
 * Sets up the labour commission statistics as data: spec() fills one RepairLineScreenSpec and the
 * constructor passes it to RepairLineScreen, with no other code here.
 */
#include "accounts/TForm_tjbb_wxxmtctj.h"

namespace {
RepairLineScreenSpec spec()
{
    RepairLineScreenSpec s;
    // The spec holds a pointer, so the object behind commission() must live as long as the spec is
    // used.
    s.stat = &RepairLineStat::commission();
    s.objectName = QStringLiteral("TForm_tjbb_wxxmtctj");
    s.caption = QStringLiteral("维修项目提成统计");
    s.templateName = QStringLiteral("wxxmtctjbb.grf");
    s.countField = QStringLiteral("jsrq");
    s.countTemplate = QStringLiteral("记录数(%1)");
    s.sums = {QStringLiteral("nbje"), QStringLiteral("tcje")};
    s.hidden = {};
    s.boxes = RepairLineScreenSpec::labourBoxes();
    s.cleared = {QStringLiteral("xmmc"), QStringLiteral("xmbh"), QStringLiteral("wxbz"), QStringLiteral("wxry"), QStringLiteral("sgdh")};
    s.dateLabel = QStringLiteral("业务日期:");
    return s;
}
} // namespace

TForm_tjbb_wxxmtctj::TForm_tjbb_wxxmtctj(QWidget *parent) : RepairLineScreen(spec(), parent) {}
