/*
 * Turns the general trade statistics screen into the one for sales. salesSpec() names the party
 * fields, grids, mode prefixes, templates and summed columns, and TradeStatisticsScreen receives
 * them together in its constructor.
 */
#include "accounts/TForm_tjbb_xstjbb.h"

namespace {
TradeScreenSpec salesSpec()
{
    TradeScreenSpec s;
    // The address is stored, not a copy, so sales() has to return an object that outlives the use
    // of the spec.
    s.side = &TradeSide::sales();
    s.objectName = QStringLiteral("TForm_tjbb_xstjbb");
    s.caption = QStringLiteral("销售统计报表");
    s.party = QStringLiteral("khmc");
    s.partyMx = QStringLiteral("khmc_mx");
    s.partyLabel = QStringLiteral("客户名称:");
    s.partyMxLabel = QStringLiteral("客户:");
    s.partyTable = QStringLiteral("KHGL001");
    s.grid = QStringLiteral("GridEh_xsd");
    s.gridMx = QStringLiteral("GridEh_xsd_mx");
    s.modePrefix = QStringLiteral("R_xsd_");
    s.modeMxPrefix = QStringLiteral("R_xsmx_");
    s.kindMain = QStringLiteral("R_xs");
    s.kindMainMx = QStringLiteral("R_xs_mx");
    s.kindMainCaption = QStringLiteral("销售");
    s.linesWindow = QStringLiteral("TForm_xsgl_pjmx");
    s.headTemplate = QStringLiteral("xstjbb.grf");
    s.lineTemplate = QStringLiteral("xsls_mx.grf");
    s.lineTitle = QStringLiteral("销售明细单");
    s.headSums = {QStringLiteral("zjje"), QStringLiteral("ysje"), QStringLiteral("jhje"), QStringLiteral("pjlr"),
                  QStringLiteral("yfyf"), QStringLiteral("yhje"), QStringLiteral("yisje"), QStringLiteral("bhsje"),
                  QStringLiteral("zzs")};
    // jhje is summed here and in headSums too; the other names differ between the two lists.
    s.lineSums = {QStringLiteral("sl"), QStringLiteral("xsje"), QStringLiteral("jhje"), QStringLiteral("lr_mx"),
                  QStringLiteral("se"), QStringLiteral("sl_dd"), QStringLiteral("xsje_dd")};
    return s;
}
} // namespace

TForm_tjbb_xstjbb::TForm_tjbb_xstjbb(QWidget *parent) : TradeStatisticsScreen(salesSpec(), parent) {}
