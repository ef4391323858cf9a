/*
 * Describes the purchasing lists as ListSource values and runs no query itself. PartLinesOf is the
 * common builder for part histories and takes the shop from the login, while the lists of a single
 * document go through ListSource::shopTable. partMatches serves the part popup and chooses between
 * two tables that it presents under the same column names.
 */
#include "purchasing/PurchaseLists.h"

#include "core/common/LoginContext.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

ListSource PartLinesOf(const QString &view, const QString &partyColumn, const PartLinesFilter &f)
{
    SqlCondition cond = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode);
    const QList<QPair<QString, QString>> fields = {{partyColumn, f.party},
                                                   {QStringLiteral("pjbm"), f.part.code},
                                                   {QStringLiteral("pjmc"), f.part.name},
                                                   {QStringLiteral("cx"), f.part.model},
                                                   {QStringLiteral("cd"), f.part.origin},
                                                   {QStringLiteral("ck"), f.part.warehouse}};
    // An empty field is left out rather than compared with an empty text: with only the code "A1"
    // given, the condition is the shop and pjbm equal to "A1". Values are compared as given,
    // without trimming.
    for (const auto &field : fields)
        if (!field.second.isEmpty())
            cond = cond && SqlCondition::equals(field.first, field.second);
    ListSource src;
    src.from = view;
    src.where = cond && DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    src.orderBy = QStringLiteral("id ASC");
    return src;
}

namespace PurchaseLists {

ListSource receivedPartLines(const PartLinesFilter &f)
{
    return PartLinesOf(QStringLiteral("VIEW_JHGL001_2_ALL_JHGL004_5"), QStringLiteral("gysmc"), f);
}

ListSource documentLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("VIEW_JHGL002_ALL_JHGL005"), SqlCondition::equals(QStringLiteral("ywdh"), number));
}

ListSource orderLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("JHGL002"), SqlCondition::equals(QStringLiteral("ywdh"), number));
}

ListSource receiptLinesOfOrder(const QString &number)
{
    // JHGL002 holds order lines and receipt lines alike. For order DH-1, a line of RK-5 whose
    // ywdh_dh is DH-1 is kept, while a line whose own ywdh is DH-1 is dropped.
    return ListSource::shopTable(QStringLiteral("JHGL002"), SqlCondition::equals(QStringLiteral("ywdh_dh"), number)
                                                              && !SqlCondition::equals(QStringLiteral("ywdh"), number));
}

} // namespace PurchaseLists

ListSource PurchaseLists::partMatches(const QString &typed, bool byCode, bool fromCatalogue)
{
    ListSource src;
    // The table named here must be the one put in src.from below, as the clause is built for it.
    const SqlCondition cond = BuildSearchClause(byCode ? SearchKind::PartCode : SearchKind::PartName, typed,
                                                SearchSettings::current(), {},
                                                fromCatalogue ? QStringLiteral("JCDA001") : QStringLiteral("KCGL001"));
    if (fromCatalogue) {
        // The aliases give the catalogue prices the names used by the stock table. Both selects
        // list the same columns in the same order, so a change to one belongs in the other too.
        src.select = QStringLiteral("pjbm, pjmc, cx, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, sl, ckjj AS jhdj,"
                                    " cksj AS xsdj, ycdj, pfdj, dbdj, wbdj, kcsx, kcxx, bz");
        src.from = QStringLiteral("JCDA001");
        src.where = cond;
    } else {
        src.select = QStringLiteral("pjbm, pjmc, cx, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, sl, jhdj, xsdj, ycdj,"
                                    " pfdj, dbdj, wbdj, kcsx, kcxx, bz");
        src.from = QStringLiteral("KCGL001");
        // Only the stock table is narrowed by ck_bs; the catalogue branch uses the search clause
        // alone.
        src.where = cond && SqlCondition::equals(QStringLiteral("ck_bs"), QStringLiteral("0"));
    }
    src.orderBy = byCode ? QStringLiteral("pjbm ASC") : QStringLiteral("pjmc ASC");
    return src;
}
