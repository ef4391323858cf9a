/*
 * Reads a worksheet into purchase lines in two passes: the mapped headers are first resolved to
 * column indexes, then the rows are read through those indexes. A bad header or cell throws
 * DbError, so the caller gets the complete list or nothing. The kFields table supplies the field
 * order, captions and number flags to the mapping dialog and to the error texts. progressCaption
 * stands apart and only words the steps of the later write.
 */
#include "purchasing/PurchaseLineImport.h"

#include "core/common/ShortCodes.h"
#include "core/data/DbError.h"
#include "toolkit/InputLimits.h"

namespace {

struct Field {
    const char *name, *caption;
    bool number;
};
// The order here is the order fields() returns. The number flag only feeds isNumber;
// linesFromSheet picks its text or number reader by itself, so a new or changed field has to be
// handled in both places.
const Field kFields[] = {
    {"pjbm", "配件编码", false}, {"pjmc", "配件名称", false}, {"ycbm", "原厂编码", false}, {"hhm", "互换码", false},
    {"pjfl", "配件分类", false}, {"gg", "规格", false},       {"cx", "车型", false},       {"cd", "产地", false},
    {"dw", "单位", false},       {"ck", "仓库", false},       {"hw", "货位", false},       {"sl", "数量", true},
    {"jhdj", "进货单价", true},  {"xsdj", "零售单价", true},  {"pfdj", "批发单价", true},  {"dbdj", "调拨单价", true},
};

const Field *find(const QString &field)
{
    for (const Field &f : kFields)
        if (field == QLatin1String(f.name))
            return &f;
    return nullptr;
}

} // namespace

const QStringList &PurchaseLineImport::fields()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QStringList all = [] {
        QStringList l;
        for (const Field &f : kFields)
            l << QString::fromLatin1(f.name);
        return l;
    }();
    return all;
}

QString PurchaseLineImport::caption(const QString &field)
{
    const Field *f = find(field);
    // An unknown field is shown under its own name.
    return f ? QString::fromUtf8(f->caption) : field;
}

bool PurchaseLineImport::isNumber(const QString &field)
{
    const Field *f = find(field);
    return f && f->number;
}

QList<PurchaseLine> PurchaseLineImport::linesFromSheet(const SheetData &sheet, const QHash<QString, QString> &mapping)
{
    // Field -> column index.
    QHash<QString, int> column;
    // A field without a header stays out of the index, and the readers below then return their
    // empty default for it. The header must match exactly; if two columns share one, the first is
    // used.
    for (const QString &field : fields()) {
        const QString header = mapping.value(field).trimmed();
        if (header.isEmpty())
            continue;
        const int i = int(sheet.header.indexOf(header));
        if (i < 0)
            throw DbError(QStringLiteral("Excel表中没有名为[") + header + QStringLiteral("]的列,没有导入任何数据!"));
        column.insert(field, i);
    }
    QList<PurchaseLine> lines;
    lines.reserve(sheet.rows.size());
    for (int r = 0; r < sheet.rows.size(); ++r) {
        // A row of blanks or spaces is skipped, but r still counts it, so the row numbers in later
        // messages stay right.
        bool empty = true;
        for (const QString &c : sheet.rows.at(r))
            empty = empty && c.trimmed().isEmpty();
        if (empty)
            continue;
        PurchaseLine l;
        // The refusal of a cell: its worksheet row, the field's caption and
        // the column's header, and what is wrong with it.
        auto refuse = [&](const char *field, const QString &what) {
            // The field must be mapped, since a missing entry would give index 0 and name the
            // first column. The readers make sure of this before they refuse a cell.
            const QString f = QString::fromLatin1(field);
            // r starts at 0 below the header row, so r = 0 is worksheet row 2.
            throw DbError(QStringLiteral("第") + QString::number(r + 2) + QStringLiteral("行[") + caption(f)
                          + QStringLiteral("]列(") + sheet.header.at(column.value(f)) + QStringLiteral(")") + what
                          + QStringLiteral(",没有导入任何数据!"));
        };
        auto text = [&](const char *field) {
            const int c = column.value(QString::fromLatin1(field), -1);
            if (c < 0)
                return QString();
            if (sheet.kind(r, c) == SheetData::CellKind::NoValue)
                refuse(field, QStringLiteral("的公式没有计算结果"));
            const QString s = sheet.cell(r, c).trimmed();
            // As long as a typed text may be.
            if (s.size() > InputLimits::kDefaultLength)
                refuse(field, QStringLiteral("的内容超过%1个字符").arg(InputLimits::kDefaultLength));
            return s;
        };
        auto number = [&](const char *field) {
            const QString s = text(field);
            if (s.isEmpty())
                return Decimal();
            const int c = column.value(QString::fromLatin1(field));
            // Tested before the parse, so a date cell is refused as a date whatever its text looks
            // like.
            if (sheet.kind(r, c) == SheetData::CellKind::Date)
                refuse(field, QStringLiteral("的值“") + s + QStringLiteral("”是日期,不是有效的数字"));
            const std::optional<Decimal> d = Decimal::parse(s);
            if (!d)
                refuse(field, QStringLiteral("的值“") + s + QStringLiteral("”不是有效的数字"));
            // refuse always throws, so d holds a value here.
            return *d;
        };
        l.pjbm = text("pjbm");
        l.pjmc = text("pjmc");
        // The name is required only when its column is mapped; without a mapping the lines keep an
        // empty name.
        if (l.pjmc.isEmpty() && column.contains(QStringLiteral("pjmc")))
            refuse("pjmc", QStringLiteral("为空"));
        l.pjmc_jm = PinyinInitials(l.pjmc);
        l.pjmc_wbjm = WubiInitials(l.pjmc);
        l.ycbm = text("ycbm");
        l.hhm = text("hhm");
        l.pjfl = text("pjfl");
        l.gg = text("gg");
        l.cx = text("cx");
        l.cx_jm = PinyinInitials(l.cx);
        l.cd = text("cd");
        l.dw = text("dw");
        l.ck = text("ck");
        l.hw = text("hw");
        l.sl = number("sl");
        l.jhdj = number("jhdj");
        l.xsdj = number("xsdj");
        l.pfdj = number("pfdj");
        l.dbdj = number("dbdj");
        lines << l;
    }
    return lines;
}

QString PurchaseLineImport::progressCaption(PurchaseDocumentOps::ImportStep step, int done, int total)
{
    switch (step) {
    case PurchaseDocumentOps::ImportStep::Lines:
        // done and total matter for this step only: 3 of 10 ends in "3/10".
        return QStringLiteral("正在导入Excel数据...") + QString::number(done) + QLatin1Char('/') + QString::number(total);
    case PurchaseDocumentOps::ImportStep::Catalogue:
        return QStringLiteral("正在导入Excel数据...补充配件档案");
    case PurchaseDocumentOps::ImportStep::Head:
        break;
    }
    return QStringLiteral("正在导入Excel数据...保存单据");
}
