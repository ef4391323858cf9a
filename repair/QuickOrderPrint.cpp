/*
 * Fills the report templates of a repair order. Head values and settlement figures are taken from
 * the caller as they stand, while the lines are read by queries bound to the shop and number. The
 * settlement is a main report holding six sub-reports, and its labour, parts and fee sections
 * disappear when the form has nothing to list there. The other three forms list the lines whose
 * xz_dy is '1', so storeTicks has to commit the chosen ticks before their queries run.
 */
#include "repair/QuickOrderPrint.h"

#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"

using namespace RepairOrder;

namespace {

// Formats an amount for a text parameter with two decimals, so 12.5 prints as ￥12.50.
QString yuan(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥0.00")); }

// Sets the seven parameters that the settlement, reception and dispatch templates share. A
// parameter added here reaches these three forms but not the requisition, which sets its own
// shorter set.
void headParameters(Report &r, const OrderKey &key, const RepairHead &h)
{
    r.setParameter(QStringLiteral("gsmc"), CompanyInfo().dwmc);
    r.setParameter(QStringLiteral("ywdh"), key.ywdh);
    r.setParameter(QStringLiteral("jcrq"), h.jcrq);
    r.setParameter(QStringLiteral("cphm"), h.cphm);
    r.setParameter(QStringLiteral("cx"), h.cx);
    r.setParameter(QStringLiteral("khmc"), h.khmc);
    r.setParameter(QStringLiteral("sgdh"), h.sgdh);
}

// Builds the inside of an IN list: 3 gives "?, ?, ?". Zero gives an empty text, which would make
// an invalid "IN ()", so the caller has to skip empty lists.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

} // namespace

// One flag, face, chooses the templates, the line queries, the amounts and the way lines are
// counted. These choices belong together: a change to one side of a query usually needs the same
// change in the count that decides whether its section shows.
Report QuickOrderPrint::settlement(const SettlementPrint &p)
{
    const bool face = p.s.face;
    const OrderTotals &t = p.s.inputs.totals;
    const SettlementAmounts &a = p.s.shown;
    // Bound to the two question marks of each query below, so every WHERE clause has to name the
    // shop first and the number second.
    const QVariantList key{p.key.shop, p.key.ywdh};
    const QString claim = PrintedClaimClassSql(QStringLiteral("splb"));
    // The face form lists all labour lines of the order and prints kdje under the name bzje, which
    // gives both forms the same field names. The plain form leaves out lines whose xz_bs is not
    // '0'.
    ReportQuery labour{face ? QStringLiteral("SELECT xmmc, kdje AS bzje, khjs, bxjs, sbjs, bzgs, ") + claim
                                  + QStringLiteral(" AS splb FROM WXGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id")
                            : QStringLiteral("SELECT xmmc, bzje, khjs, bxjs, sbjs, bzgs, ") + claim
                                  + QStringLiteral(" AS splb FROM WXGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND xz_bs = '0' ORDER BY id"),
                       key};
    // On the face form a line with dd_bs '1' prints its _dd columns and other lines print the
    // ordinary ones: with sl 2 and sl_dd 5, such a line shows 5. The aliases keep the field names
    // equal on both forms. The plain form prints the ordinary columns throughout and leaves out
    // lines with dd_bs '2'.
    ReportQuery parts{
        face ? QStringLiteral("SELECT CASE WHEN dd_bs = '1' THEN pjmc_dd ELSE pjmc END AS pjmc, dw,"
                              " CASE WHEN dd_bs = '1' THEN sl_dd ELSE sl END AS sl, CASE WHEN dd_bs = '1' THEN xsdj_dd ELSE xsdj END AS xsdj,"
                              " CASE WHEN dd_bs = '1' THEN xsje_dd ELSE xsje END AS xsje, ")
                       + claim
                       + QStringLiteral(" AS splb, CASE WHEN dd_bs = '1' THEN khjs_dd ELSE khjs END AS khjs,"
                                        " CASE WHEN dd_bs = '1' THEN bxjs_dd ELSE bxjs END AS bxjs,"
                                        " CASE WHEN dd_bs = '1' THEN sbjs_dd ELSE sbjs END AS sbjs"
                                        " FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id")
             : QStringLiteral("SELECT pjmc, dw, sl, xsdj, xsje, ") + claim
                   + QStringLiteral(" AS splb, khjs, bxjs, sbjs FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND dd_bs <> '2' ORDER BY id"),
        key};
    ReportQuery fees{QStringLiteral("SELECT fymc, je FROM WXGL004 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id"), key};

    Report main(face ? QStringLiteral("jsd_main1_A4_dd.grf") : QStringLiteral("jsd_main1_A4.grf"));
    const RepairHead &h = p.head;
    headParameters(main, p.key, h);
    main.setParameter(QStringLiteral("jsrq"), p.s.jsrq);
    main.setParameter(QStringLiteral("lc"), h.lc);
    main.setParameter(QStringLiteral("sxr"), h.sxr);
    main.setParameter(QStringLiteral("lxdh"), h.dh);
    main.setParameter(QStringLiteral("vinh"), h.vinh);
    main.setParameter(QStringLiteral("fdjh"), h.fdjh);
    main.setParameter(QStringLiteral("wxlb"), h.wxlb);
    main.setParameter(QStringLiteral("khdz"), h.dz);
    main.setParameter(QStringLiteral("wxfs"), h.wxfs);

    Report subLabour(face ? QStringLiteral("jsd_wxxm_dd.grf") : QStringLiteral("jsd_wxxm.grf"));
    subLabour.setSection(QStringLiteral("detail"), labour);
    Report subParts(face ? QStringLiteral("jsd_pj_dd.grf") : QStringLiteral("jsd_pj.grf"));
    subParts.setSection(QStringLiteral("detail"), parts);
    Report subFees(QStringLiteral("jsd_qt.grf"));
    subFees.setSection(QStringLiteral("detail"), fees);

    Report foot1(QStringLiteral("jsd_foot1.grf"));
    foot1.setParameter(QStringLiteral("fkfs"), p.s.fkfs);
    foot1.setParameter(QStringLiteral("fplx"), p.s.fplx);
    // 本次收款 is what was received; the row of shares is that of the lines
    // the settlement computed from (real or face).
    foot1.setParameter(QStringLiteral("bcjk"), yuan(p.s.bcsk));
    const RepairSettlement::PrintedShares shares = RepairSettlement::printedShares(t, face);
    foot1.setParameter(QStringLiteral("khje"), yuan(shares.customer));
    foot1.setParameter(QStringLiteral("bxje"), yuan(shares.insurer));
    foot1.setParameter(QStringLiteral("sbje"), yuan(shares.warranty));
    // Both forms fill the same footer template from different figures. The face form takes its tax
    // from the computed se_dd, whereas the plain form prints the tax as typed in s.se.
    if (face) {
        foot1.setParameter(QStringLiteral("yhje"), yuan(p.s.inputs.yhje_dd));
        foot1.setParameter(QStringLiteral("se"), yuan(a.se_dd));
        foot1.setParameter(QStringLiteral("ysje"), yuan(a.jsje_dd));
        foot1.setParameter(QStringLiteral("ssje"), yuan(a.jsje_dd_true));
        foot1.setParameter(QStringLiteral("ssdx"), ReportFormats::amountInWords(a.jsje_dd_true));
        // The footer template is shared with the plain form, so these two boxes are hidden here
        // and left alone there.
        foot1.setControlVisible(QStringLiteral("StaticBox7"), false);
        foot1.setControlVisible(QStringLiteral("StaticBox19"), false);
    } else {
        // The customer, insurer and warranty parts together: 300, 500 and 200 give 1000. This sum
        // is printed in words and as je_js_kh_bx_sb, while ssje and je_js_kh carry the customer's
        // 300.
        const Decimal all = a.jsje + a.bxjs + a.sbjs;
        foot1.setParameter(QStringLiteral("yhje"), yuan(p.s.inputs.hxje));
        foot1.setParameter(QStringLiteral("se"), yuan(p.s.se));
        foot1.setParameter(QStringLiteral("ysje"), yuan(a.ysje));
        foot1.setParameter(QStringLiteral("ssje"), yuan(a.jsje));
        foot1.setParameter(QStringLiteral("ssdx"), ReportFormats::amountInWords(all));
        foot1.setParameter(QStringLiteral("je_js_kh"), yuan(a.jsje));
        foot1.setParameter(QStringLiteral("je_js_kh_bc"), yuan(p.s.bcsk));
        foot1.setParameter(QStringLiteral("je_js_kh_bx_sb"), yuan(all));
    }
    Report foot2(QStringLiteral("jsd_foot2.grf"));
    // An empty remark leaves the parameter unset, so the form does not show the caption with
    // nothing after it.
    if (!p.s.bz.isEmpty())
        foot2.setParameter(QStringLiteral("bz"), QStringLiteral("备注:") + p.s.bz);
    const CompanyInfoData &c = CompanyInfo();
    foot2.setParameter(QStringLiteral("zjxx"), c.zjxx);
    foot2.setParameter(QStringLiteral("gsmc"), c.dwmc);
    foot2.setParameter(QStringLiteral("gsdz"), c.dwdz);
    foot2.setParameter(QStringLiteral("gsdh"), c.dh);
    foot2.setParameter(QStringLiteral("gscz"), c.cz);
    Report foot3(QStringLiteral("jsd_foot3.grf"));

    // The first argument is the name of the control in the main template. The visibility calls
    // further down use the same names to find the band, so a renamed control has to be changed in
    // both places.
    main.setSubReport(QStringLiteral("SubWxxm"), subLabour);
    main.setSubReport(QStringLiteral("SubWxll"), subParts);
    main.setSubReport(QStringLiteral("SubFjfy"), subFees);
    main.setSubReport(QStringLiteral("SubWxFoot1"), foot1);
    main.setSubReport(QStringLiteral("SubWxFoot2"), foot2);
    main.setSubReport(QStringLiteral("SubWxFoot3"), foot3);
    // A kind without lines (on this form) hides its section.
    const bool hasLabour = face ? t.labourLines > 0
                                : Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM WXGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND xz_bs = '0'"), key).toInt() > 0;
    // The plain form counts with the same condition as its detail query. An order whose parts all
    // have dd_bs '2' counts 0 here and hides the section, although it does have part lines. The
    // face form prints every line and can use the totals' count.
    const bool hasParts = face ? t.partLines > 0
                               : Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND dd_bs <> '2'"), key).toInt() > 0;
    main.setBandHoldingVisible(QStringLiteral("SubWxxm"), hasLabour);
    main.setBandHoldingVisible(QStringLiteral("SubWxll"), hasParts);
    // The fee query has no condition that depends on the form, so one count serves both.
    main.setBandHoldingVisible(QStringLiteral("SubFjfy"), t.feeLines > 0);
    return main;
}

Report QuickOrderPrint::reception(const OrderKey &key, const RepairHead &h, const QuickOrderOps::Checklist &marks)
{
    Report r(QStringLiteral("jcd1.grf"));
    SetCompanyParameters(r);
    r.setParameter(QStringLiteral("gsyb"), CompanyInfo().yb);
    headParameters(r, key, h);
    // Template parameter names paired with head fields; the names differ in places, such as yc for
    // csyc and ywgr for ywgrDate. The expected time, ywgrTime, is not passed on.
    const std::pair<const char *, QString> params[] = {
        {"lxdh", h.dh},  {"khdz", h.dz},   {"lxr", h.lxr},   {"fdjh", h.fdjh}, {"lc", h.lc},         {"vinh", h.vinh},
        {"yc", h.csyc},  {"jcr", h.jcr},   {"dph", h.dph},   {"wxlb", h.wxlb}, {"wxfs", h.wxfs},     {"ywgr", h.ywgrDate},
        {"khcs", h.khcs}, {"gzzd", h.gzzd}};
    for (const auto &[name, value] : params)
        r.setParameter(QLatin1String(name), value);
    // Goes through the full item list instead of the marks, because unmarked keys are absent from
    // the map. value() then returns an empty text, and the parameter is still set, to blank.
    for (const ChecklistItem &i : kChecklistItems)
        r.setParameter(QLatin1String(i.key), marks.value(QLatin1String(i.key)));
    r.setSection(QStringLiteral("detail"),
                 ReportQuery{QStringLiteral("SELECT * FROM WXGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND xz_bs = '0' AND xz_dy = '1' ORDER BY id"),
                             {key.shop, key.ywdh}});
    return r;
}

// Lists the same ticked labour lines as the reception form but passes a smaller head, without the
// customer's telephone, contact and address.
Report QuickOrderPrint::dispatch(const OrderKey &key, const RepairHead &h)
{
    Report r(QStringLiteral("pgd.grf"));
    headParameters(r, key, h);
    r.setParameter(QStringLiteral("jcr"), h.jcr);
    r.setSection(QStringLiteral("detail"),
                 ReportQuery{QStringLiteral("SELECT * FROM WXGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND xz_bs = '0' AND xz_dy = '1' ORDER BY id"),
                             {key.shop, key.ywdh}});
    return r;
}

// Lists part lines that are ticked and whose dd_bs is not '2'. It sets its four parameters
// directly, since headParameters would also pass the customer and the vehicle type.
Report QuickOrderPrint::requisition(const OrderKey &key, const RepairHead &h)
{
    Report r(QStringLiteral("lld.grf"));
    r.setParameter(QStringLiteral("gsmc"), CompanyInfo().dwmc);
    r.setParameter(QStringLiteral("ywdh"), key.ywdh);
    r.setParameter(QStringLiteral("cphm"), h.cphm);
    r.setParameter(QStringLiteral("sgdh"), h.sgdh);
    r.setSection(QStringLiteral("detail"),
                 ReportQuery{QStringLiteral("SELECT * FROM WXGL003 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND dd_bs <> '2' AND xz_dy = '1' ORDER BY id"),
                             {key.shop, key.ywdh}});
    return r;
}

bool QuickOrderPrint::output(const Report &report) { return ReportPrinter::output(report); }

void QuickOrderPrint::storeTicks(const OrderKey &key, const QString &table, const QVariantList &on, const QVariantList &off)
{
    // A table name cannot be bound as a value, so it is reduced to one of two fixed names before
    // it enters the SQL text. Anything other than WXGL003 is treated as WXGL002.
    const QString t = table == QLatin1String("WXGL003") ? QStringLiteral("WXGL003") : QStringLiteral("WXGL002");
    Transaction tx;
    RepairOrderOps::lockHead(key, {}); // the lines' head first; a voided order takes nothing
    // The off group runs second, so an id present in both lists ends as '0'.
    const std::pair<const QVariantList *, const char *> groups[] = {{&on, "1"}, {&off, "0"}};
    for (auto [ids, value] : groups) {
        if (ids->isEmpty())
            continue;
        // The order follows the statement: tick, shop, number, then the ids. For the ids 7 and 9
        // the list is "?, ?" and the values are the tick, shop, number, 7, 9. Shop and number stay
        // in the condition so that an id of another order changes nothing.
        QVariantList v{QLatin1String(value), key.shop, key.ywdh};
        v += *ids;
        Sql::exec(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET xz_dy = ? WHERE SOFT_ZFDMC = ? AND ywdh = ? AND id IN (")
                      + placeholders(int(ids->size())) + QStringLiteral(")"),
                  v);
    }
    tx.commit();
}
