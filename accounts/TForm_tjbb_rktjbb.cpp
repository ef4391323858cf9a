/*
 * Fills in a TradeScreenSpec for the purchase side and leaves the behaviour to
 * TradeStatisticsScreen. The settings come in pairs, one for the list of documents and one, marked
 * Mx or line, for the list of their lines.
 */
#include "accounts/TForm_tjbb_rktjbb.h"

namespace {
TradeScreenSpec purchaseSpec()
{
    TradeScreenSpec s;
    // Only a pointer is stored, so the object behind it must outlive the spec.
    s.side = &TradeSide::purchase();
    s.objectName = QStringLiteral("TForm_tjbb_rktjbb");
    s.caption = QStringLiteral("入库统计报表");
    s.party = QStringLiteral("gysmc");
    s.partyMx = QStringLiteral("gysmc_mx");
    s.partyLabel = QStringLiteral("供应商名:");
    s.partyMxLabel = QStringLiteral("供应商:");
    s.partyTable = QStringLiteral("KHGL002");
    s.grid = QStringLiteral("GridEh_rkd");
    s.gridMx = QStringLiteral("GridEh_rkd_mx");
    // The two prefixes differ so that the mode buttons of the two lists do not share object names.
    s.modePrefix = QStringLiteral("R_rkd_");
    s.modeMxPrefix = QStringLiteral("R_rkmx_");
    s.kindMain = QStringLiteral("R_rk");
    s.kindMainMx = QStringLiteral("R_rk_mx");
    s.kindMainCaption = QStringLiteral("入库");
    s.linesWindow = QStringLiteral("TForm_jhgl_pjmx");
    s.headTemplate = QStringLiteral("jhtjbb.grf");
    s.lineTemplate = QStringLiteral("jhls_mx.grf");
    s.headSums = {QStringLiteral("zjje"), QStringLiteral("yfyf"), QStringLiteral("yfje"), QStringLiteral("sfje"),
                  QStringLiteral("hxje"), QStringLiteral("bhsje"), QStringLiteral("zzs")};
    s.lineSums = {QStringLiteral("sl"), QStringLiteral("jhje"), QStringLiteral("se")};
    s.clearResets = true;
    return s;
}
} // namespace

TForm_tjbb_rktjbb::TForm_tjbb_rktjbb(QWidget *parent) : TradeStatisticsScreen(purchaseSpec(), parent) {}
