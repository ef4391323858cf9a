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
    s.boxes = {
        {QStringLiteral("xmmc"), QStringLiteral("xmmc"), QStringLiteral("项目名称:"), std::nullopt},
        {QStringLiteral("cphm"), QStringLiteral("cphm"), QStringLiteral("车牌号码:"), std::nullopt},
        {QStringLiteral("xmbh"), QStringLiteral("xmbh"), QStringLiteral("项目编码:"), std::nullopt},
        {QStringLiteral("wxbz"), QStringLiteral("wxbz"), QStringLiteral("维修班组:"), ComboSource::repairList(QStringLiteral("维修班组"))},
        {QStringLiteral("wxry"), QStringLiteral("zxr"), QStringLiteral("主修人:"), ComboSource::staffWithRole(QStringLiteral("修理工"))},
        {QStringLiteral("sgdh"), QStringLiteral("sgdh"), QStringLiteral("手工单号:"), std::nullopt},
    };
    s.cleared = {QStringLiteral("xmmc"), QStringLiteral("cphm"), QStringLiteral("xmbh"), QStringLiteral("wxbz"), QStringLiteral("wxry"), QStringLiteral("sgdh")};
    s.dateLabel = QStringLiteral("业务日期:");
    return s;
}
} // namespace

TForm_tjbb_wxxmtjbb::TForm_tjbb_wxxmtjbb(QWidget *parent) : RepairLineScreen(spec(), parent) {}
