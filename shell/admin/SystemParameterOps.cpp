/*
 * Loads and saves the shop's company row and parameter row, and converts the stock-matching flags
 * to and from their stored text. Loading hands back the id of the newest row, and that id is meant
 * to be passed on to the matching save, which updates the row or inserts one when the id is 0 or
 * no longer exists. SQL is assembled from fixed column lists, while the values are bound.
 */
#include "shell/admin/SystemParameterOps.h"
#include "core/common/LoginContext.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

namespace {
// This list serves both as the SELECT list of loadParameters() and as the set of names a save
// accepts. A new parameter must be added here and exist as a column of SJWH003, or loading fails
// for the whole row.
const QStringList &parameterColumns()
{
    static const QStringList cols = {
        "jqmhsz", "rkppbz", "rkjgbz", "djbhsz", "bl_xsdj", "bl_ycdj", "bl_pfdj", "bl_dbdj", "bl_wbdj", "cbjjs",
        "bmcxsz", "mccxsz", "ckcxsz", "cbjmm", "cbjmm_bs", "ckbmmcmr", "ckcxtjsz", "ckslsz", "ckjgsz", "rkmrjdsz",
        "ckmrjdsz", "csh_kc", "csh_ysk", "csh_yfk", "csh_jzrq", "rzsz_kg", "rzsz_sc", "rksfsh", "cksfsh", "print_dydk",
        "print_zzhs", "print_tzhs", "print_btdx", "print_tz", "printpreview", "rk_dydj", "ck_dydj", "dysz", "rk_kcsxsz",
        "ck_jjxsz", "wxadd", "wxaddmm", "wxedit", "wxeditmm", "wxslxmsz", "wxcxfl", "wxjdsz", "wxjsdprint",
        "wxjsdprint_ys", "wx_nbgsbl", "wx_nbdjbl", "wx_num_bs", "kcjc", "kcjc_scy"};
    return cols;
}

// The order is shared with companyValues() and the pointer array in loadCompany(). A column added
// or moved in one place only would put values into the wrong fields.
const QStringList kCompanyColumns = {"dwmc", "ywmc", "dwdz", "dh", "cz", "yb", "wz", "yx", "khyh", "yhzh", "sh", "zjxx"};

QVariantList companyValues(const CompanyData &d)
{
    return {d.dwmc, d.ywmc, d.dwdz, d.dh, d.cz, d.yb, d.wz, d.yx, d.khyh, d.yhzh, d.sh, d.zjxx};
}

QString placeholders(int n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Gives "dh = ?, cz = ?" for the columns dh and cz; the caller binds the values in the same order
// and the row id after them.
QString assignments(const QStringList &columns)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}
} // namespace

bool SystemParameterOps::isParameterColumn(const QString &column)
{
    return parameterColumns().contains(column);
}

CompanyData SystemParameterOps::loadCompany(qint64 *id)
{
    CompanyData d;
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, ") + kCompanyColumns.join(QStringLiteral(", "))
              + QStringLiteral(" FROM SJWH002 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"),
          {LoginContext().ShopCode});
    if (!q.next()) {
        *id = 0;
        return d;
    }
    *id = q.integer(0);
    QString *fields[] = {&d.dwmc, &d.ywmc, &d.dwdz, &d.dh, &d.cz, &d.yb, &d.wz, &d.yx, &d.khyh, &d.yhzh, &d.sh, &d.zjxx};
    // Column 0 is the id, so field i is read from column i + 1: dwmc from 1, zjxx from 12.
    for (int i = 0; i < 12; ++i)
        *fields[i] = q.text(i + 1);
    return d;
}

qint64 SystemParameterOps::saveCompany(qint64 id, const CompanyData &data)
{
    const LoginContextData &c = LoginContext();
    Transaction tx;
    if (id != 0) {
        QVariantList v = companyValues(data);
        v << id;
        // A row removed meanwhile is saved as a new row rather than lost.
        if (Sql::exec(QStringLiteral("UPDATE SJWH002 SET ") + assignments(kCompanyColumns) + QStringLiteral(" WHERE id = ?"), v) == 0)
            id = 0;
    }
    if (id == 0) {
        QVariantList v = companyValues(data);
        // The shop code is what lets loadCompany() find the new row again. Twelve company fields
        // and these three make the 15 placeholders below.
        v << c.ShopCode << c.OperatorCode << c.OperatorName;
        id = Sql::insertReturningId(QStringLiteral("INSERT INTO SJWH002 (") + kCompanyColumns.join(QStringLiteral(", "))
                                        + QStringLiteral(", SOFT_ZFDMC, sys_Code, sys_Name) VALUES (") + placeholders(15)
                                        + QStringLiteral(") RETURNING id"),
                                    v);
    }
    tx.commit();
    return id;
}

QHash<QString, QVariant> SystemParameterOps::loadParameters(qint64 *id)
{
    QHash<QString, QVariant> out;
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, ") + parameterColumns().join(QStringLiteral(", "))
              + QStringLiteral(" FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"),
          {LoginContext().ShopCode});
    if (!q.next()) {
        *id = 0;
        return out;
    }
    *id = q.integer(0);
    // Shifted by one as well, since the id comes first. A column that is NULL still gets its key,
    // so a missing key means there was no row.
    for (int i = 0; i < parameterColumns().size(); ++i)
        out.insert(parameterColumns().at(i), q.value(i + 1));
    return out;
}

qint64 SystemParameterOps::saveParameterColumns(qint64 id, const QList<QPair<QString, QVariant>> &columns)
{
    QStringList names;
    QVariantList values;
    for (const auto &c : columns) {
        // Names are joined into the SQL text and cannot be bound, so each is checked before
        // anything is written. One unknown name rejects the whole save.
        if (!isParameterColumn(c.first))
            throw DbError(QStringLiteral("未知的参数: %1").arg(c.first));
        names << c.first;
        values << c.second;
    }
    const LoginContextData &ctx = LoginContext();
    Transaction tx;
    // With no columns the UPDATE would have an empty SET list and fail. A call with an id and no
    // columns therefore writes nothing and returns the id.
    if (id != 0 && !names.isEmpty()) {
        QVariantList v = values;
        v << id;
        if (Sql::exec(QStringLiteral("UPDATE SJWH003 SET ") + assignments(names) + QStringLiteral(" WHERE id = ?"), v) == 0)
            id = 0;
    }
    // Reached for a shop without a row and for a row deleted since it was loaded. The count of
    // placeholders follows the list: two switches and the three stamp columns give five.
    if (id == 0) {
        QStringList cols = names;
        cols << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
        QVariantList v = values;
        v << ctx.ShopCode << ctx.OperatorCode << ctx.OperatorName;
        id = Sql::insertReturningId(QStringLiteral("INSERT INTO SJWH003 (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                        + placeholders(cols.size()) + QStringLiteral(") RETURNING id"),
                                    v);
    }
    tx.commit();
    return id;
}

bool SystemParameterOps::anyDocumentExists()
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ywdh FROM VIEW_YWDH_ALL LIMIT 1"));
    // Only the existence of a row counts; the number itself is not read, and the query is not
    // limited to the shop.
    return q.next();
}

QString SystemParameterOps::buildMatchText(const MatchFlags &f)
{
    // The closing shop condition keeps the text a complete condition even with no flag set. The ck
    // part has no trailing blank because the closing text begins with one. The default flags give
    // "a.pjbm=b.pjbm and a.pjmc=b.pjmc and  a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1", with two blanks
    // before the shop part.
    QString s;
    if (f.pjbm) s += QStringLiteral("a.pjbm=b.pjbm and ");
    if (f.pjmc) s += QStringLiteral("a.pjmc=b.pjmc and ");
    if (f.cx) s += QStringLiteral("a.cx=b.cx and ");
    if (f.cd) s += QStringLiteral("a.cd=b.cd and ");
    if (f.ck) s += QStringLiteral("a.ck=b.ck and");
    return s + QStringLiteral(" a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
}

MatchFlags SystemParameterOps::parseMatchText(const QString &stored)
{
    // Searching for the bare names works because none of them occurs within another or in the
    // closing shop condition; a new field name must keep to that. Each flag is overwritten, so an
    // empty text gives five false flags, not the defaults of MatchFlags.
    MatchFlags f;
    f.pjbm = stored.contains(QStringLiteral("pjbm"), Qt::CaseInsensitive);
    f.pjmc = stored.contains(QStringLiteral("pjmc"), Qt::CaseInsensitive);
    f.cx = stored.contains(QStringLiteral("cx"), Qt::CaseInsensitive);
    f.cd = stored.contains(QStringLiteral("cd"), Qt::CaseInsensitive);
    f.ck = stored.contains(QStringLiteral("ck"), Qt::CaseInsensitive);
    return f;
}
