#include "core/data/DocumentNumbers.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

namespace {

// Advisory lock that makes reservations of several workstations queue up
// (the schema upgrade uses 727001).
constexpr int kNumberingLock = 727002;

struct TableInfo {
    DocumentNumbers::HeadTable table;
    const char *name;
    const char *archive;
    const char *prefixes;
};

constexpr TableInfo kTables[] = {
    {DocumentNumbers::HeadTable::XSGL001, "XSGL001", "XSGL006", "XS BJ DB TH"},
    {DocumentNumbers::HeadTable::JHGL001, "JHGL001", "JHGL004", "RK RD DH RT"},
    {DocumentNumbers::HeadTable::WXGL001, "WXGL001", "WXGL021", "WX"},
    {DocumentNumbers::HeadTable::KCGL004, "KCGL004", "", "PD"},
    {DocumentNumbers::HeadTable::XCMR010, "XCMR010", "", "MR"},
};

const TableInfo &info(DocumentNumbers::HeadTable table)
{
    for (const TableInfo &t : kTables) {
        if (t.table == table)
            return t;
    }
    return kTables[0];
}

// The highest number of the series in one table, in byte order (served by
// the index from its end; the series' mark knows the serials that outgrew
// their width).
QString highestNumber(const QString &connection, const QString &table, const QString &shop, const QString &start, bool noDatePart)
{
    const DocumentNumbers::Statement st = DocumentNumbers::lastNumberStatement(
        Dialect::of(Db::database(connection)), table, shop, start, noDatePart);
    SqlQuery q(connection);
    q.run(st.sql, st.values);
    return q.next() ? q.text(0) : QString();
}

bool numberExists(const QString &connection, const QString &table, const QString &shop, const QString &number)
{
    SqlQuery q(connection);
    q.run(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {shop, number});
    return q.next();
}

} // namespace

DocumentNumbers::Statement DocumentNumbers::lastNumberStatement(const Dialect &dialect, const QString &table,
                                                               const QString &shop, const QString &start, bool noDatePart)
{
    // `start` is what every number of the series begins with ("RK-2024-");
    // the range [start, start with its closing "-" raised to ".") holds
    // exactly the numbers that begin with it, and a byte-order index on
    // (SOFT_ZFDMC, ywdh) serves it from its end.
    const QString c = dialect.byteOrder();
    QString end = start;
    end[end.size() - 1] = QLatin1Char('.');
    Statement st;
    st.sql = QStringLiteral("SELECT ywdh FROM ") + table + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh") + c
        + QStringLiteral(" >= ? AND ywdh") + c + QStringLiteral(" < ?");
    st.values = {shop, start, end};
    if (noDatePart) {
        // A number with a date part ("XS-20240315-001") is not of this series.
        st.sql += QStringLiteral(" AND ywdh NOT LIKE ? ESCAPE '\\'");
        st.values << Sql::likeEscape(start) + QStringLiteral("%-%");
    }
    st.sql += QStringLiteral(" ORDER BY ywdh") + c + QStringLiteral(" DESC LIMIT 1");
    return st;
}

QString DocumentNumbers::tableName(HeadTable table)
{
    return QString::fromLatin1(info(table).name);
}

QString DocumentNumbers::archiveName(HeadTable table)
{
    return QString::fromLatin1(info(table).archive);
}

bool DocumentNumbers::prefixBelongsTo(HeadTable table, const QString &prefix)
{
    if (prefix.size() != 2)
        return false;
    return QString::fromLatin1(info(table).prefixes).split(QLatin1Char(' ')).contains(prefix);
}

DocumentNumbers::Layout DocumentNumbers::layoutFor(const QString &djbhsz, const QString &startYear,
                                                   const QString &startMonth, const QString &startDate)
{
    if (djbhsz == QStringLiteral("0"))
        return {QString(), 6};
    if (djbhsz == QStringLiteral("1"))
        return {startYear, 5};
    if (djbhsz == QStringLiteral("2"))
        return {startMonth, 4};
    return {startDate, 3};
}

QString DocumentNumbers::seriesStart(const QString &prefix, const Layout &layout)
{
    QString s = prefix + QLatin1Char('-');
    if (!layout.datePart.isEmpty())
        s += layout.datePart + QLatin1Char('-');
    return s;
}

QString DocumentNumbers::format(const QString &prefix, const Layout &layout, qint64 serial)
{
    return seriesStart(prefix, layout) + QStringLiteral("%1").arg(serial, layout.serialWidth, 10, QLatin1Char('0'));
}

std::optional<qint64> DocumentNumbers::serialOf(const QString &number, const QString &start)
{
    if (number.isEmpty())
        return 0;
    if (!number.startsWith(start) || number.size() == start.size() || number.size() - start.size() > 18)
        return std::nullopt;
    const QString tail = number.mid(start.size());
    for (const QChar ch : tail) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    }
    return tail.toLongLong();
}

DocumentNumbers::Request DocumentNumbers::requestFromLogin(HeadTable table, const QString &prefix, const QString &headFlag)
{
    const LoginContextData &c = LoginContext();
    Request r;
    r.table = table;
    r.prefix = prefix;
    r.headFlag = headFlag;
    r.djbhsz = SystemParameters().djbhsz;
    r.startYear = c.StartYearText;
    r.startMonth = c.StartMonthText;
    r.startDate = c.StartDateText;
    r.businessDate = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    r.shop = c.ShopCode;
    r.operatorCode = c.OperatorCode;
    r.operatorName = c.OperatorName;
    return r;
}

std::optional<QString> DocumentNumbers::reserve(const Request &r, const QString &connection)
{
    if (!prefixBelongsTo(r.table, r.prefix))
        throw DbError(QStringLiteral("单据前缀[%1]不属于%2").arg(r.prefix, tableName(r.table)));
    const Layout layout = layoutFor(r.djbhsz, r.startYear, r.startMonth, r.startDate);
    if (r.djbhsz != QStringLiteral("0") && layout.datePart.isEmpty())
        throw DbError(QStringLiteral("登录日期未设置,无法生成单据号"));
    const QString table = tableName(r.table);
    const QString archive = archiveName(r.table);
    const QString start = seriesStart(r.prefix, layout);
    const bool noDatePart = layout.datePart.isEmpty();

    Transaction tx(connection);
    const QString lock = Dialect::of(Db::database(connection)).transactionLock(kNumberingLock);
    if (!lock.isEmpty())
        SqlQuery(connection).run(lock);

    // 1. The highest serial reserved so far: the series' mark (numbers of
    // voided documents count), the current heads and those moved to the
    // archive, so a number is never handed out twice.
    qint64 highest = Sql::scalar(QStringLiteral("SELECT serial FROM tarn_number_mark WHERE SOFT_ZFDMC = ? AND series = ?"),
                                 {r.shop, start}, connection)
                         .toLongLong();
    QStringList tables{table};
    if (!archive.isEmpty())
        tables << archive;
    for (const QString &t : tables) {
        const QString last = highestNumber(connection, t, r.shop, start, noDatePart);
        const std::optional<qint64> serial = serialOf(last, start);
        if (!serial)
            throw DbError(QStringLiteral("无法从单据号[%1]推算下一个流水号").arg(last));
        highest = std::max(highest, *serial);
    }
    // 2. The next serial.
    const QString number = format(r.prefix, layout, highest + 1);
    // 3. Taken already (the serial outgrew its width, or an archived head).
    // 4. Reserve: the unique index on (SOFT_ZFDMC, ywdh) turns a number that
    // another workstation took meanwhile into "no row inserted".
    std::optional<QString> reserved;
    if (!numberExists(connection, table, r.shop, number) && (archive.isEmpty() || !numberExists(connection, archive, r.shop, number))) {
        SqlQuery ins(connection);
        ins.run(QStringLiteral("INSERT INTO ") + table
                    + QStringLiteral(" (ywdh, wx_bs, rk_bs, ywrq, SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, '0', ?, ?, ?, ?) "
                                     "ON CONFLICT DO NOTHING"),
                {number, r.headFlag, r.businessDate, r.shop, r.operatorCode, r.operatorName});
        if (ins.rowsAffected() == 1) {
            reserved = number;
            Sql::exec(QStringLiteral("INSERT INTO tarn_number_mark (SOFT_ZFDMC, series, serial) VALUES (?, ?, ?)"
                                     " ON CONFLICT (SOFT_ZFDMC, series) DO UPDATE SET serial = excluded.serial"
                                     " WHERE tarn_number_mark.serial < excluded.serial"),
                      {r.shop, start, highest + 1}, connection);
        }
    }
    // A taken number writes nothing; committing keeps an enclosing action's
    // transaction usable.
    tx.commit();
    return reserved;
}

bool ReserveDocumentNumber(DocumentNumbers::HeadTable table, const QString &prefix, const QString &headFlag, QString &number)
{
    const std::optional<QString> reserved = DocumentNumbers::reserve(DocumentNumbers::requestFromLogin(table, prefix, headFlag));
    if (!reserved) {
        ShowMessageBox(QStringLiteral("业务单号己被占用,请再点击一次进入页面!"));
        return false;
    }
    number = *reserved;
    return true;
}
