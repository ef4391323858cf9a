/*
 * Builds the list sources, conditions and SQL texts for the purchase history, pending and recall
 * lists; the one query run here is the head read of a reprint. A list method starts from a fixed
 * condition on the shop or number, narrows it with the filter terms and hands back a ListSource
 * for the caller to run. documents and documentsSql share documentsCondition and documentsTable,
 * so the paged list and the full query select the same documents. Heads come from JHGL001 and its
 * archive counterparts, lines from JHGL002 and the joined views, and the two are tied by ywdh
 * within a shop.
 */
#include "purchasing/PurchaseHistoryOps.h"

#include "toolkit/DateRangeFilter.h"

namespace {

// The text is trimmed before it is tested, so a box holding only spaces adds no term, just like an
// empty one. With exact off, " AB " becomes a contains search for "AB"; with it on, the column
// must equal "AB".
SqlCondition textTerm(const QString &column, const QString &text, bool exact)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return exact ? SqlCondition::equalsText(column, t) : SqlCondition::contains(column, t);
}

// A name or its short code.
SqlCondition nameTerm(const QString &column, const QString &text, bool exact)
{
    // Returning here keeps the OR below from being built out of two empty terms.
    if (text.trimmed().isEmpty())
        return {};
    // The short code sits in the column of the same name with _jm added, so gysmc is searched
    // together with gysmc_jm. A column passed to this function must have such a partner in the
    // table or view being read.
    return textTerm(column, text, exact) || textTerm(column + QStringLiteral("_jm"), text, exact);
}

} // namespace

QString PurchaseHistoryOps::documentsTable(HistorySource source)
{
    switch (source) {
    case HistorySource::Archive:
        return QStringLiteral("JHGL004");
    case HistorySource::Both:
        return QStringLiteral("VIEW_JHGL001_ALL_JHGL004");
    // Current leaves the switch for the last return, which also gives the function a result for a
    // value outside the enum.
    case HistorySource::Current:
        break;
    }
    return QStringLiteral("JHGL001");
}

SqlCondition PurchaseHistoryOps::documentsCondition(const QString &shop, const PurchaseHistoryFilter &f)
{
    // These terms hold whatever the user filters by. The kind is matched by contains, not as a
    // prefix, and a typed number below is a further term on the same ywdh column, so both must be
    // met.
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop)
                  && SqlCondition::contains(QStringLiteral("ywdh"), f.kind)
                  && SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")});
    c &= nameTerm(QStringLiteral("gysmc"), f.supplier, f.exact);
    c &= textTerm(QStringLiteral("ywdh"), f.number, f.exact);
    c &= textTerm(QStringLiteral("fkfs"), f.payMethod, f.exact);
    c &= textTerm(QStringLiteral("fplx"), f.invoiceType, f.exact);
    c &= textTerm(QStringLiteral("zdy"), f.clerk, f.exact);
    c &= textTerm(QStringLiteral("ywy"), f.salesman, f.exact);
    // sqje is what is still owed and yfje the amount it is measured against. With yfje 100, sqje 0
    // is paid in full, 40 is paid in part and 100 is not paid at all. An empty or other text adds
    // no term. The raw conditions hold constants only; no user text goes into them.
    const QString state = f.payState.trimmed();
    if (state == QStringLiteral("全部付清"))
        c &= SqlCondition::raw(QStringLiteral("sqje = 0"));
    else if (state == QStringLiteral("部分付款"))
        c &= SqlCondition::raw(QStringLiteral("sqje > 0 AND sqje < yfje"));
    else if (state == QStringLiteral("尚未付款"))
        c &= SqlCondition::raw(QStringLiteral("sqje = yfje"));
    // The words are compared character for character, so the choices offered by the screen must be
    // spelled exactly as here, or the filter silently adds nothing.
    const QString order = f.orderState.trimmed();
    if (order == QStringLiteral("全部未入"))
        c &= SqlCondition::equals(QStringLiteral("dh_bs"), QStringLiteral("0"));
    else if (order == QStringLiteral("部分转入"))
        c &= SqlCondition::equals(QStringLiteral("dh_bs"), QStringLiteral("1"));
    else if (order == QStringLiteral("全部己入"))
        c &= SqlCondition::equals(QStringLiteral("dh_bs"), QStringLiteral("2"));
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    return c;
}

QString PurchaseHistoryOps::documentsSql(const QString &shop, const PurchaseHistoryFilter &f, QVariantList *values)
{
    // Text and values are taken from one condition object, so the placeholders and the bound
    // values stay in the same order. The caller must pass a valid pointer for values; it is
    // written without a test.
    const SqlCondition c = documentsCondition(shop, f);
    *values = c.values();
    return QStringLiteral("SELECT * FROM ") + documentsTable(f.source) + QStringLiteral(" WHERE ") + c.text()
         + QStringLiteral(" ORDER BY id DESC");
}

PurchaseReprintHead PurchaseHistoryOps::reprintHead(const QString &shop, const QString &number, HistorySource source,
                                                    const QString &conn)
{
    SqlQuery q(conn);
    // The columns are read by position below, so a column added or moved here means renumbering
    // the reads that follow. The table name is concatenated because it comes from documentsTable,
    // while shop and number are bound.
    q.run(QStringLiteral("SELECT ywdh, ywrq, ywsj, gysmc, lxdh, fkfs, fplx, bz, ywy, zdy, sl, zjje, yfyf, hxje FROM ")
              + documentsTable(source) + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {shop, number});
    // Only the first row is used. No row means the document is not in the chosen source, which can
    // happen when the listed document has since been moved or removed.
    if (!q.next())
        throw DbError(QStringLiteral("单号为[") + number + QStringLiteral("]的业务单据己不存在!"));
    PurchaseReprintHead h;
    h.ywdh = q.text(0);
    h.ywrq = q.text(1);
    h.ywsj = q.text(2);
    h.gysmc = q.text(3);
    h.lxdh = q.text(4);
    h.fkfs = q.text(5);
    h.fplx = q.text(6);
    h.bz = q.text(7);
    h.ywy = q.text(8);
    h.zdy = q.text(9);
    // In the head table sl is the tax rate, which vat() compares with 17; in the purchase lines
    // the same name is the quantity.
    h.taxRate = q.dec(10);
    h.zjje = q.dec(11);
    h.yfyf = q.dec(12);
    h.hxje = q.dec(13);
    return h;
}

QString PurchaseHistoryOps::reprintLinesSql()
{
    // The caller binds two values in this order: shop, then number. No source is asked for,
    // because the view joins current and archived lines.
    return QStringLiteral("SELECT * FROM VIEW_JHGL002_ALL_JHGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id");
}

ListSource PurchaseHistoryOps::documents(const QString &shop, const PurchaseHistoryFilter &f)
{
    ListSource src;
    // The grid's columns and the key only.
    QStringList columns{QStringLiteral("id")};
    // Column names become part of the SQL text and cannot be bound, so they go through
    // checkedColumn. Duplicates are dropped regardless of case: "ywdh", "ID", "gysmc", "ywdh"
    // gives "id, ywdh, gysmc".
    for (const QString &col : f.columns)
        if (!col.isEmpty() && !columns.contains(col, Qt::CaseInsensitive))
            columns << SqlCondition::checkedColumn(col);
    src.select = f.columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
    src.from = documentsTable(f.source);
    src.where = documentsCondition(shop, f);
    src.orderBy = QStringLiteral("id DESC");
    src.byPage = true; // with no date, years of documents
    return src;
}

QString PurchaseHistoryOps::linesTable(HistorySource source)
{
    switch (source) {
    case HistorySource::Archive:
        return QStringLiteral("VIEW_JHGL004_JOIN_JHGL005");
    case HistorySource::Both:
        return QStringLiteral("VIEW_JHGL001_2_ALL_JHGL004_5");
    case HistorySource::Current:
        break;
    }
    return QStringLiteral("VIEW_JHGL001_JOIN_JHGL002");
}

ListSource PurchaseHistoryOps::lines(const QString &shop, const PurchaseLinesFilter &f)
{
    // Unlike documentsCondition there is no rk_bs term here; the restriction to done documents
    // rests on the views that linesTable names.
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop) && SqlCondition::contains(QStringLiteral("ywdh"), f.kind);
    c &= textTerm(QStringLiteral("pjbm"), f.partCode, f.exact);
    c &= nameTerm(QStringLiteral("pjmc"), f.partName, f.exact);
    c &= textTerm(QStringLiteral("cx"), f.model, f.exact);
    c &= textTerm(QStringLiteral("cd"), f.origin, f.exact);
    c &= textTerm(QStringLiteral("ck"), f.warehouse, f.exact);
    c &= nameTerm(QStringLiteral("gysmc"), f.supplier, f.exact);
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    ListSource src;
    src.from = linesTable(f.source);
    src.where = c;
    src.orderBy = QStringLiteral("ywdh ASC, id DESC");
    return src;
}

ListSource PurchaseHistoryOps::pendingDocuments(const QString &shop, const PendingDocumentsFilter &f)
{
    // The state goes straight into equals without the empty test that textTerm makes, so the
    // caller has to set it.
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop) && SqlCondition::contains(QStringLiteral("ywdh"), f.kind)
                  && SqlCondition::equals(QStringLiteral("rk_bs"), f.state);
    c &= nameTerm(QStringLiteral("gysmc"), f.supplier, f.exact);
    c &= textTerm(QStringLiteral("ywdh"), f.number, f.exact);
    c &= textTerm(QStringLiteral("zdy"), f.clerk, f.exact);
    c &= textTerm(QStringLiteral("ywy"), f.salesman, f.exact);
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    ListSource src;
    src.from = QStringLiteral("JHGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

ListSource PurchaseHistoryOps::recallDocuments(const QString &prefix, bool awaiting, const RecallPageFilter &filter)
{
    // The dash is added to the prefix, so "RK" selects numbers of the form "RK-". The shop is not
    // passed in, unlike in the history lists above.
    return RecallHeadsSource({QStringLiteral("JHGL001"), QStringLiteral("gysmc"), QStringLiteral("dh_bs"), prefix + QStringLiteral("-"),
                              SqlCondition::equals(QStringLiteral("rk_bs"), awaiting ? QStringLiteral("3") : QStringLiteral("1")),
                              true},
                             filter);
}

ListSource PurchaseHistoryOps::recallOrders(const RecallPageFilter &filter)
{
    // Of the done orders, those marked "2" in dh_bs are wholly received and left out; "0" (nothing
    // received) and "1" (partly received) stay available for a transfer.
    return RecallHeadsSource({QStringLiteral("JHGL001"), QStringLiteral("gysmc"), QStringLiteral("dh_bs"), QStringLiteral("DH-"),
                              SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
                                  && !SqlCondition::equals(QStringLiteral("dh_bs"), QStringLiteral("2"))},
                             filter);
}

ListSource PurchaseHistoryOps::documentLines(const QString &shop, const QString &number)
{
    ListSource src;
    // JHGL002 holds the current lines, matching pendingDocuments, which reads its heads from
    // JHGL001.
    src.from = QStringLiteral("JHGL002");
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop) && SqlCondition::equals(QStringLiteral("ywdh"), number);
    src.orderBy = QStringLiteral("id ASC");
    return src;
}
