/*
 * Builds the printed forms of a repair order from its head values and from queries on its labour,
 * parts and fee lines. The head comes from loadHead as stored, or from completionHead with a
 * settlement laid over it; settlement() then derives the totals, chooses the form by system
 * parameter, `face` and `use`, fills its subreports and hides the sections without lines.
 * financialRequisition is a simpler, separate path: one form with one parts section and no derived
 * figures.
 */
#include "repair/SettledOrderPrint.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"
#include "repair/RepairOrderReads.h"
#include "report/ReportFormats.h"

using namespace RepairOrder;

namespace {

QString yuan(const QVariant &v) { return ReportFormats::formatNumber(Decimal::fromVariant(v), QStringLiteral("￥0.00")); }
QString words(const QVariant &v) { return ReportFormats::amountInWords(Decimal::fromVariant(v)); }
// A stored date as "yyyy-MM-dd" (the first ten characters of the text).
QString day(const QVariant &v) { return v.toString().left(10); }

// Appended directly to a view name, hence the leading space; further conditions follow with AND.
// The placeholders are bound by position, so the values must be the shop first and then the order
// number.
const QString kLines = QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?");

} // namespace

SettledOrderPrint::HeadValues SettledOrderPrint::loadHead(const OrderKey &key, bool fromArchive)
{
    return RepairOrderReads::head(key, fromArchive);
}

// Starts from the live head, not the archive, and replaces the columns the settlement supplies.
// Columns it does not supply keep their stored values, so customer and vehicle data still print.
SettledOrderPrint::HeadValues SettledOrderPrint::completionHead(const OrderKey &key, const StagedSettlement &s)
{
    HeadValues head = loadHead(key, false);
    for (const auto &[column, value] : StagedOrderOps::settlementColumns(s))
        head.insert(column, value);
    return head;
}

// Turns an empty discount or the exact text "0" into a dash and passes other text on trimmed: " 0
// " gives "-" and "9.5" stays "9.5". No number is parsed, so "0.00" is printed as it stands.
QString SettledOrderPrint::discountText(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("-") : t;
}

// Turns a stored fraction into a percentage: "0.06" prints as "6%", "0.065" as "6.5%", and an
// empty or zero rate as a dash.
QString SettledOrderPrint::percentText(const QString &text)
{
    const QString t = text.trimmed();
    // Works on a copy, because remove() changes the string and t is still needed. "0", "0.00" and
    // an empty text all shrink to nothing and count as zero.
    if (QString(t).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        return QStringLiteral("-");
    const std::optional<Decimal> v = Decimal::parse(t);
    // Text that is not a number is printed as stored rather than lost.
    if (!v)
        return t;
    QString s = (*v * Decimal::fromString(QStringLiteral("100"))).toString();
    // Zeros are cut only behind a decimal point: "6.00" becomes "6." and then "6", while a rate of
    // 1 gives "100", which must keep its zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s + QStringLiteral("%");
}

// Works on its own copy of the head, so the caller's values stay as they were. The source columns
// of the sums are not overwritten, so applying it twice gives the same figures.
SettledOrderPrint::HeadValues SettledOrderPrint::withDerivedFigures(HeadValues h)
{
    auto d = [&](const char *column) { return Decimal::fromVariant(h.value(QLatin1String(column))); };
    // What the database derives from the stored figures, derived here too,
    // so that figures laid over the stored ones print consistently.
    h.insert(QStringLiteral("khjs_je_true"), d("khjs_je").toVariant());
    // The total is the sum of the three payers' shares: khjs_je 100, bxjs_je 50 and sbjs_je 20
    // give 170. The next line adds up what was received in the same way, so 60 from the customer
    // and nothing from the others gives 60.
    h.insert(QStringLiteral("wx_jsje_true"), (d("khjs_je") + d("bxjs_je") + d("sbjs_je")).toVariant());
    h.insert(QStringLiteral("wx_jsje_yjk"), (d("khjs_je_yjk") + d("bxjs_je_yjk") + d("sbjs_je_yjk")).toVariant());
    // The staged settlement keeps its face total in wx_jsje_dd_true and
    // what it received in khjs_je_yjk; the quick one in wx_jsje_dd and
    // khjs_je_dsjke, which the forms print.
    if (h.value(QStringLiteral("wx_bs")).toString() == kStaged) {
        // Replaces whatever the head held in these two columns, for staged orders only. Later code
        // can then read one pair of columns for both kinds of order.
        h.insert(QStringLiteral("wx_jsje_dd"), h.value(QStringLiteral("wx_jsje_dd_true")));
        h.insert(QStringLiteral("khjs_je_dsjke"), h.value(QStringLiteral("khjs_je_yjk")));
    }
    return h;
}

// `face` selects the face lines and, in the first layout, the face forms and amounts. `use`
// matters only in the first layout, where a completion has forms of its own. `sums` may be null
// and is read only for the completion's face form.
Report SettledOrderPrint::settlement(const OrderKey &key, const HeadValues &stored, bool face, Use use,
                                     const OrderTotals *sums)
{
    const HeadValues h = withDerivedFigures(stored);
    // Both lambdas read the head after the derived figures were added. From here on `stored`
    // should not be used, or amounts on the same form could disagree.
    auto s = [&](const char *column) { return h.value(QLatin1String(column)).toString(); };
    auto v = [&](const char *column) { return h.value(QLatin1String(column)); };
    const QVariantList keyValues{key.shop, key.ywdh};
    const QString claim = PrintedClaimClassSql(QStringLiteral("splb"));
    const QString labourView = QStringLiteral("VIEW_WXGL002_ALL_WXGL022");
    const QString partsView = QStringLiteral("VIEW_WXGL003_ALL_WXGL023");
    const QString feesView = QStringLiteral("VIEW_WXGL004_ALL_WXGL024");

    // The face form lists all labour lines with kdje standing in for bzje; the other form leaves
    // out lines whose xz_bs is not '0'. Both name their result columns alike apart from the extra
    // kdje, so a section can rely on bzje either way.
    const ReportQuery labour{
        face ? QStringLiteral("SELECT xmmc, kdje, kdje AS bzje, khjs, bxjs, sbjs, bzgs, ") + claim + QStringLiteral(" AS splb FROM ") + labourView
                   + kLines + QStringLiteral(" ORDER BY id")
             : QStringLiteral("SELECT xmmc, bzje, khjs, bxjs, sbjs, bzgs, ") + claim + QStringLiteral(" AS splb FROM ") + labourView
                   + kLines + QStringLiteral(" AND xz_bs = '0' ORDER BY id"),
        keyValues};
    // Lines with the same name, unit, price, class and shares are merged: quantities 2 and 3 at
    // price 50 print as one line of 5 and 250. MIN(id) puts the merged line where its first line
    // stood. The face form takes the _dd columns of lines with dd_bs '1' and the plain ones of the
    // rest, so both sets must be in GROUP BY. The other form reads plain columns throughout and
    // drops lines with dd_bs '2'.
    const ReportQuery parts{
        face ? QStringLiteral("SELECT CASE WHEN dd_bs = '1' THEN pjmc_dd ELSE pjmc END AS pjmc, dw,"
                              " CASE WHEN dd_bs = '1' THEN xsdj_dd ELSE xsdj END AS xsdj,"
                              " SUM(CASE WHEN dd_bs = '1' THEN sl_dd ELSE sl END) AS sl,"
                              " SUM(CASE WHEN dd_bs = '1' THEN xsje_dd ELSE xsje END) AS xsje, ")
                   + claim
                   + QStringLiteral(" AS splb, CASE WHEN dd_bs = '1' THEN khjs_dd ELSE khjs END AS khjs,"
                                    " CASE WHEN dd_bs = '1' THEN bxjs_dd ELSE bxjs END AS bxjs,"
                                    " CASE WHEN dd_bs = '1' THEN sbjs_dd ELSE sbjs END AS sbjs FROM ")
                   + partsView + kLines
                   + QStringLiteral(" GROUP BY pjmc, dw, xsdj, pjmc_dd, dd_bs, xsdj_dd, splb, khjs_dd, bxjs_dd, sbjs_dd, khjs, bxjs, sbjs"
                                    " ORDER BY MIN(id)")
             : QStringLiteral("SELECT pjmc, dw, xsdj, SUM(sl) AS sl, SUM(xsje) AS xsje, khjs, bxjs, sbjs, ") + claim
                   + QStringLiteral(" AS splb FROM ") + partsView + kLines
                   + QStringLiteral(" AND dd_bs <> '2' GROUP BY pjmc, dw, xsdj, splb, khjs, bxjs, sbjs ORDER BY MIN(id)"),
        keyValues};
    const ReportQuery fees{QStringLiteral("SELECT fymc, je FROM ") + feesView + kLines + QStringLiteral(" ORDER BY id"), keyValues};
    // The counts decide below whether a section is shown, so their conditions must match those of
    // the queries above. If one changes alone, a section prints empty or its lines vanish. They
    // count stored lines, not merged ones, which is enough for a test against zero.
    const int labourCount = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + labourView + kLines
                                            + (face ? QString() : QStringLiteral(" AND xz_bs = '0'")),
                                        keyValues)
                                .toInt();
    // An order whose parts all have dd_bs '2' counts zero here on the ordinary form and loses the
    // section, but keeps it on the face form.
    const int partCount = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + partsView + kLines
                                          + (face ? QString() : QStringLiteral(" AND dd_bs <> '2'")),
                                      keyValues)
                              .toInt();
    const int feeCount = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + feesView + kLines, keyValues).toInt();
    const CompanyInfoData &c = CompanyInfo();
    // Any setting other than "1", an empty one included, gives the second layout.
    const bool firstLayout = SystemParameters().wxjsdprint_ys == QLatin1String("1");

    // The order's head on a first-layout form (the A4 forms add the VIN).
    auto setOrderParameters = [&](Report &r, bool withVin) {
        r.setParameter(QStringLiteral("ywdh"), key.ywdh);
        r.setParameter(QStringLiteral("jcrq"), day(v("jcrq")));
        r.setParameter(QStringLiteral("jsrq"), day(v("jsrq")));
        // Parameter name on the form first, head column second. They differ for lxdh, filled from
        // dh, and khdz, filled from dz.
        const std::pair<const char *, const char *> params[] = {{"cphm", "cphm"}, {"cx", "cx"},     {"lc", "lc"},
                                                                {"sxr", "sxr"},   {"khmc", "khmc"}, {"lxdh", "dh"},
                                                                {"sgdh", "sgdh"}, {"vinh", "vinh"}, {"fdjh", "fdjh"},
                                                                {"wxlb", "wxlb"}, {"khdz", "dz"},   {"wxfs", "wxfs"}};
        for (auto [name, column] : params)
            if (withVin || qstrcmp(name, "vinh") != 0)
                r.setParameter(QLatin1String(name), s(column));
    };
    // The first layout's three sections and its company footer (the remark
    // only on the A4 forms).
    auto setFirstLayoutParts = [&](Report &main, bool withRemark) {
        // Labour and parts have separate face versions of their subreport; fees use the same one
        // for both.
        Report subLabour(face ? QStringLiteral("jsd_wxxm_dd.grf") : QStringLiteral("jsd_wxxm.grf"));
        subLabour.setSection(QStringLiteral("detail"), labour);
        Report subParts(face ? QStringLiteral("jsd_pj_dd.grf") : QStringLiteral("jsd_pj.grf"));
        subParts.setSection(QStringLiteral("detail"), parts);
        Report subFees(QStringLiteral("jsd_qt.grf"));
        subFees.setSection(QStringLiteral("detail"), fees);
        Report foot2(QStringLiteral("jsd_foot2.grf"));
        // Set only when there is a remark, so the form does not print the caption alone.
        if (withRemark && !s("bz").isEmpty())
            foot2.setParameter(QStringLiteral("bz"), QStringLiteral("备注:") + s("bz"));
        foot2.setParameter(QStringLiteral("zjxx"), c.zjxx);
        foot2.setParameter(QStringLiteral("gsmc"), c.dwmc);
        foot2.setParameter(QStringLiteral("gsdz"), c.dwdz);
        foot2.setParameter(QStringLiteral("gsdh"), c.dh);
        foot2.setParameter(QStringLiteral("gscz"), c.cz);
        // The subreports are attached after they are filled, so nothing here depends on whether
        // setSubReport copies them. The first three names are used again at the end to hide empty
        // sections.
        main.setSubReport(QStringLiteral("SubWxxm"), subLabour);
        main.setSubReport(QStringLiteral("SubWxll"), subParts);
        main.setSubReport(QStringLiteral("SubFjfy"), subFees);
        main.setSubReport(QStringLiteral("SubWxFoot2"), foot2);
    };

    Report main;
    if (firstLayout && !face && use == Use::Completion) {
        // The completion's own form: the company and the order in two
        // headers, the amounts as the settlement dialog gave them.
        main = Report(QStringLiteral("jsd_main1.grf"));
        Report head1(QStringLiteral("jsd_head1.grf"));
        head1.setParameter(QStringLiteral("gsmc"), c.dwmc);
        Report head2(QStringLiteral("jsd_head2.grf"));
        setOrderParameters(head2, false);
        // The same footer file as on the A4 forms, but filled from other columns: here bcjk is
        // what the customer paid, khjs_je_yjk, while the A4 forms that print it take the received
        // total, wx_jsje_yjk.
        Report foot1(QStringLiteral("jsd_foot1.grf"));
        foot1.setParameter(QStringLiteral("fkfs"), s("fkfs"));
        foot1.setParameter(QStringLiteral("se"), yuan(v("wx_se")));
        foot1.setParameter(QStringLiteral("yhje"), yuan(v("khjs_je_yh")));
        // Both amounts and the words below come from wx_jsje, so the figure and its wording always
        // agree.
        for (const char *name : {"ysje", "ssje"})
            foot1.setParameter(QLatin1String(name), yuan(v("wx_jsje")));
        foot1.setParameter(QStringLiteral("ssdx"), words(v("wx_jsje")));
        // A receipt says what was received, and who owes what.
        foot1.setParameter(QStringLiteral("bcjk"), yuan(v("khjs_je_yjk")));
        foot1.setParameter(QStringLiteral("khje"), yuan(v("khjs_je_true")));
        foot1.setParameter(QStringLiteral("bxje"), yuan(v("bxjs_je")));
        foot1.setParameter(QStringLiteral("sbje"), yuan(v("sbjs_je")));
        foot1.setParameter(QStringLiteral("je_js_kh"), yuan(v("khjs_je_true")));
        foot1.setParameter(QStringLiteral("je_js_kh_bc"), yuan(v("khjs_je_yjk")));
        foot1.setParameter(QStringLiteral("je_js_kh_bx_sb"), yuan(v("wx_jsje_true")));
        main.setSubReport(QStringLiteral("SubWxHead1"), head1);
        main.setSubReport(QStringLiteral("SubWxHead2"), head2);
        main.setSubReport(QStringLiteral("SubWxFoot1"), foot1);
        setFirstLayoutParts(main, false);
    } else if (firstLayout) {
        // Reached by the face forms and by ordinary prints other than the completion's. The main
        // form differs for face; the footer file is shared, and the three branches below decide
        // what it says.
        main = Report(face ? QStringLiteral("jsd_main1_A4_dd.grf") : QStringLiteral("jsd_main1_A4.grf"));
        main.setParameter(QStringLiteral("gsmc"), c.dwmc);
        setOrderParameters(main, true);

        Report foot1(QStringLiteral("jsd_foot1.grf"));
        foot1.setParameter(QStringLiteral("fkfs"), s("fkfs"));
        foot1.setParameter(QStringLiteral("fplx"), s("fplx"));
        if (face && use == Use::Completion) {
            // The completion's face form: the dialog's 总金额 and the face
            // shares of labour and parts; nothing of the payment.
            foot1.setParameter(QStringLiteral("ysje"), yuan(v("wx_jsje_dd_true")));
            // Same source as ysje above: this form makes no difference between the amount due and
            // the amount settled.
            foot1.setParameter(QStringLiteral("ssje"), yuan(v("wx_jsje_dd_true")));
            foot1.setParameter(QStringLiteral("ssdx"), words(v("wx_jsje_dd_true")));
            // Totals the caller already has are used as they are; without them they are loaded by
            // the order key. The shares therefore come from the order's totals, not from the head
            // like the amounts above.
            const RepairSettlement::PrintedShares shares = RepairSettlement::printedShares(sums ? *sums : RepairOrderOps::loadTotals(key), true);
            foot1.setParameter(QStringLiteral("khje"), yuan(shares.customer.toVariant()));
            foot1.setParameter(QStringLiteral("bxje"), yuan(shares.insurer.toVariant()));
            foot1.setParameter(QStringLiteral("sbje"), yuan(shares.warranty.toVariant()));
            // Both face variants hide these two controls; the ordinary form leaves them as
            // designed.
            foot1.setControlVisible(QStringLiteral("StaticBox7"), false);
            foot1.setControlVisible(QStringLiteral("StaticBox19"), false);
        } else if (face) {
            // These three payment figures are the real ones even on a face form; the discount,
            // tax, totals and shares after them come from _dd columns.
            foot1.setParameter(QStringLiteral("bcjk"), yuan(v("wx_jsje_yjk")));
            foot1.setParameter(QStringLiteral("je_js_kh"), yuan(v("khjs_je_true")));
            foot1.setParameter(QStringLiteral("je_js_kh_bc"), yuan(v("khjs_je_dsjke")));
            foot1.setParameter(QStringLiteral("yhje"), yuan(v("wx_yhje_dd")));
            foot1.setParameter(QStringLiteral("se"), yuan(v("wx_se_dd")));
            // For a staged order withDerivedFigures has set wx_jsje_dd from wx_jsje_dd_true, so
            // this amount equals ssje below. For other orders the two can differ.
            foot1.setParameter(QStringLiteral("ysje"), yuan(v("wx_jsje_dd")));
            foot1.setParameter(QStringLiteral("ssje"), yuan(v("wx_jsje_dd_true")));
            foot1.setParameter(QStringLiteral("ssdx"), words(v("wx_jsje_dd_true")));
            foot1.setParameter(QStringLiteral("bxje"), yuan(v("bxjs_je_dd")));
            foot1.setParameter(QStringLiteral("sbje"), yuan(v("sbjs_je_dd")));
            foot1.setParameter(QStringLiteral("khje"), yuan(v("khjs_je_dd")));
            foot1.setParameter(QStringLiteral("je_js_kh_bx_sb"), yuan(v("wx_jsje_dd_true")));
            foot1.setControlVisible(QStringLiteral("StaticBox7"), false);
            foot1.setControlVisible(QStringLiteral("StaticBox19"), false);
        } else {
            foot1.setParameter(QStringLiteral("bcjk"), yuan(v("wx_jsje_yjk")));
            foot1.setParameter(QStringLiteral("je_js_kh"), yuan(v("khjs_je_true")));
            foot1.setParameter(QStringLiteral("je_js_kh_bc"), yuan(v("khjs_je_dsjke")));
            foot1.setParameter(QStringLiteral("yhje"), yuan(v("khjs_je_yh")));
            foot1.setParameter(QStringLiteral("se"), yuan(v("wx_se")));
            foot1.setParameter(QStringLiteral("ysje"), yuan(v("wx_je")));
            // The settled total, its words and je_js_kh_bx_sb use one derived figure, so they
            // match the shares printed next to them: 100, 50 and 20 beside a total of 170.
            foot1.setParameter(QStringLiteral("ssje"), yuan(v("wx_jsje_true")));
            foot1.setParameter(QStringLiteral("ssdx"), words(v("wx_jsje_true")));
            foot1.setParameter(QStringLiteral("bxje"), yuan(v("bxjs_je")));
            foot1.setParameter(QStringLiteral("sbje"), yuan(v("sbjs_je")));
            foot1.setParameter(QStringLiteral("khje"), yuan(v("khjs_je_true")));
            foot1.setParameter(QStringLiteral("je_js_kh_bx_sb"), yuan(v("wx_jsje_true")));
        }
        main.setSubReport(QStringLiteral("SubWxFoot1"), foot1);
        setFirstLayoutParts(main, true);
        main.setSubReport(QStringLiteral("SubWxFoot3"), Report(QStringLiteral("jsd_foot3.grf")));
    } else {
        // One main form serves all cases of the second layout. `face` affects only the line
        // queries and counts here, and `use` and `sums` have no effect; the amounts come from the
        // same head columns in each case.
        main = Report(QStringLiteral("jsd_main2.grf"));
        Report head1(QStringLiteral("jsd2_head1.grf"));
        head1.setParameter(QStringLiteral("gsmc"), c.dwmc);
        head1.setParameter(QStringLiteral("gsdz"), c.dwdz);
        head1.setParameter(QStringLiteral("gsdh"), c.dh);
        head1.setParameter(QStringLiteral("gscz"), c.cz);
        head1.setParameter(QStringLiteral("gsyb"), c.yb);
        Report head2(QStringLiteral("jsd2_head2.grf"));
        head2.setParameter(QStringLiteral("ywdh"), key.ywdh);
        head2.setParameter(QStringLiteral("jcrq"), day(v("jcrq")));
        head2.setParameter(QStringLiteral("ywgr"), day(v("ywgr")));
        // Parameter and head column again, now with yc filled from csyc. Here the VIN is always
        // included.
        const std::pair<const char *, const char *> params[] = {
            {"cphm", "cphm"}, {"cx", "cx"},     {"lc", "lc"},     {"yc", "csyc"},   {"jcr", "jcr"},   {"khmc", "khmc"},
            {"lxdh", "dh"},   {"sgdh", "sgdh"}, {"vinh", "vinh"}, {"fdjh", "fdjh"}, {"dph", "dph"},   {"wxlb", "wxlb"},
            {"khdz", "dz"},   {"wxfs", "wxfs"}, {"lxr", "lxr"}};
        for (auto [name, column] : params)
            head2.setParameter(QLatin1String(name), s(column));
        Report subLabour(QStringLiteral("jsd2_wxxm.grf"));
        subLabour.setSection(QStringLiteral("detail"), labour);
        // The subtotals are head figures, not sums of the printed lines, so the line filters above
        // do not change them.
        subLabour.setParameter(QStringLiteral("gsf_xj"), yuan(v("wxxm_bzje")));
        subLabour.setParameter(QStringLiteral("gsf_zk"), discountText(s("wxxm_zk")));
        // The stored rate is a fraction, so a wxxm_sl of 0.06 prints as 6%. The discount beside it
        // is printed without conversion.
        subLabour.setParameter(QStringLiteral("gsf_fl"), percentText(s("wxxm_sl")));
        Report subParts(QStringLiteral("jsd2_pj.grf"));
        subParts.setSection(QStringLiteral("detail"), parts);
        subParts.setParameter(QStringLiteral("clf_xj"), yuan(v("wxll_xsje")));
        subParts.setParameter(QStringLiteral("clf_zk"), discountText(s("wxll_zk")));
        subParts.setParameter(QStringLiteral("clf_glfl"), percentText(s("wxll_sl")));
        Report subFees(QStringLiteral("jsd2_qt.grf"));
        subFees.setSection(QStringLiteral("detail"), fees);
        // Fees have no separate amount before discount here: this subtotal and fjf_ys in the
        // footer both read fjfy_jsje. Labour and parts use one column for the subtotal and another
        // for the settled amount.
        subFees.setParameter(QStringLiteral("fjf_xj"), yuan(v("fjfy_jsje")));
        subFees.setParameter(QStringLiteral("fjf_zk"), discountText(s("fjfy_zk")));
        Report foot1(QStringLiteral("jsd2_foot1.grf"));
        foot1.setParameter(QStringLiteral("jsrq"), day(v("jsrq")));
        foot1.setParameter(QStringLiteral("fkfs"), s("fkfs"));
        foot1.setParameter(QStringLiteral("fplx"), s("fplx"));
        foot1.setParameter(QStringLiteral("fph"), s("zph"));
        foot1.setParameter(QStringLiteral("zjxx"), c.zjxx);
        foot1.setParameter(QStringLiteral("gsf_ys"), yuan(v("wxxm_jsje")));
        foot1.setParameter(QStringLiteral("clf_ys"), yuan(v("wxll_jsje")));
        foot1.setParameter(QStringLiteral("fjf_ys"), yuan(v("fjfy_jsje")));
        foot1.setParameter(QStringLiteral("wx_zk"), discountText(s("wx_zk")));
        foot1.setParameter(QStringLiteral("wx_sl"), percentText(s("wx_sl")));
        foot1.setParameter(QStringLiteral("wx_ysje"), yuan(v("khjs_je")));
        foot1.setParameter(QStringLiteral("wx_ssje"), yuan(v("wx_jsje_true")));
        foot1.setParameter(QStringLiteral("wx_ssje_dx"), words(v("wx_jsje_true")));
        // The section names must stay the same as in the first layout, because the hiding below
        // addresses them for both.
        main.setSubReport(QStringLiteral("SubWxHead1"), head1);
        main.setSubReport(QStringLiteral("SubWxHead2"), head2);
        main.setSubReport(QStringLiteral("SubWxxm"), subLabour);
        main.setSubReport(QStringLiteral("SubWxll"), subParts);
        main.setSubReport(QStringLiteral("SubFjfy"), subFees);
        main.setSubReport(QStringLiteral("SubWxFoot1"), foot1);
        main.setSubReport(QStringLiteral("SubWxFoot3"), Report(QStringLiteral("jsd_foot3.grf")));
    }
    // A kind without lines on this form hides its section.
    main.setBandHoldingVisible(QStringLiteral("SubWxxm"), labourCount > 0);
    main.setBandHoldingVisible(QStringLiteral("SubWxll"), partCount > 0);
    main.setBandHoldingVisible(QStringLiteral("SubFjfy"), feeCount > 0);
    return main;
}

// The head is used as passed in, since just the plate and the manual number are read from it and
// neither is derived.
Report SettledOrderPrint::financialRequisition(const OrderKey &key, const HeadValues &head)
{
    Report r(QStringLiteral("lld_cw.grf"));
    r.setParameter(QStringLiteral("gsmc"), CompanyInfo().dwmc);
    r.setParameter(QStringLiteral("ywdh"), key.ywdh);
    r.setParameter(QStringLiteral("cphm"), head.value(QStringLiteral("cphm")).toString());
    r.setParameter(QStringLiteral("sgdh"), head.value(QStringLiteral("sgdh")).toString());
    // Unlike the settlement's parts section, the lines are neither merged nor switched to _dd
    // columns: each stored line prints by itself in id order, except those with dd_bs '2'. The
    // section stays in place even when no line is left.
    r.setSection(QStringLiteral("detail"),
                 ReportQuery{QStringLiteral("SELECT * FROM VIEW_WXGL003_ALL_WXGL023") + kLines + QStringLiteral(" AND dd_bs <> '2' ORDER BY id"),
                             {key.shop, key.ywdh}});
    return r;
}
