/*
 * Loads one worksheet into rows of text and notes which cells are dates or formulas without a
 * stored result. ReadSheet picks a reader by file suffix, drops trailing blank rows, splits off
 * the header and shifts the cell kinds to match. For xlsx, readXlsx goes through the zip parts in
 * a fixed order: workbook, relations, shared strings, styles, then the sheet, whose cells refer
 * back to the two before it. readXls asks freexl for each cell, and readCsv splits the text
 * itself. A file that cannot be opened raises SpreadsheetError.
 */
#include "toolkit/SpreadsheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cstdio>

namespace {

QString unreadable(const QString &path)
{
    return QStringLiteral("无法读取文件【") + path + QStringLiteral("】!");
}
QString noSheet(int sheet) { return QStringLiteral("工作薄中没有第") + QString::number(sheet) + QStringLiteral("个工作表!"); }

// Column index of a cell reference such as "AB12" (0-based).
int columnOf(const QStringView ref)
{
    // Letters are digits of base 26 running from 1 to 26. For AB12, A gives 1, B gives 1 * 26 + 2
    // = 28, the digit 1 ends the loop and the result is 27. A reference that does not begin with a
    // capital letter gives -1, which readXlsx skips.
    int c = 0;
    for (const QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    return c - 1;
}

// Owns a read-only libzip archive for its lifetime. A failed open leaves the handle null, so ok()
// has to be checked before entry() is called.
class Zip {
public:
    explicit Zip(const QString &path)
    {
        int err = 0;
        m_z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    }
    ~Zip()
    {
        if (m_z)
            zip_discard(m_z);
    }
    bool ok() const { return m_z != nullptr; }
    // The entry's bytes; a null array when it is missing.
    QByteArray entry(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        if (zip_stat(m_z, n.constData(), 0, &st) != 0)
            return QByteArray();
        zip_file_t *f = zip_fopen(m_z, n.constData(), 0);
        if (!f)
            return QByteArray();
        QByteArray out(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, out.data(), st.size);
        zip_fclose(f);
        if (got < 0)
            return QByteArray();
        // Cuts the buffer to what was really read, so no uninitialized bytes stay at its end.
        out.resize(qsizetype(got));
        return out;
    }

private:
    zip_t *m_z = nullptr;
};

// The text of an <si> or <is> element: its <t> parts joined (rich text runs
// included, phonetic runs left out).
QString richText(QXmlStreamReader &x, const QString &end)
{
    // The reader must stand on the start tag of the element named by end. It is left on the
    // matching end tag, so the caller's loop goes on behind it. Two runs holding AB and 12 give
    // AB12.
    QString s;
    // Phonetic runs hold t elements too; without this depth count their reading aids would be
    // mixed into the text.
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (x.isEndElement() && x.name() == QLatin1String("rPh"))
            --phonetic;
        else if (x.isStartElement() && x.name() == QLatin1String("t") && phonetic == 0)
            s += x.readElementText();
        else if (x.isEndElement() && x.name() == end)
            break;
    }
    return s;
}

// Whether a number format shows a date or a time: the built-in ones (14 to
// 22, 27 to 36, 45 to 47, 50 to 58) and custom codes with a day, month,
// year, hour or second outside quotes and brackets.
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    // Quotes, brackets and backslashes hide characters from the test. The codes 0.00"days" and
    // [Red]0.00 give false although both hold a d, while yyyy-mm-dd gives true at its first y.
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('['))
            bracket = true;
        else if (c == QLatin1Char(']'))
            bracket = false;
        else if (!bracket && QStringLiteral("ymdhs").contains(c))
            return true;
    }
    return false;
}

// The styles (cellXfs, in order) whose number format is a date or time.
QList<bool> dateStyles(const QByteArray &styles)
{
    // Filled from the numFmt elements, which have to come before cellXfs because each xf looks its
    // code up at once. An id without an entry gives an empty code, and isDateFormat then decides
    // by the id alone.
    QHash<int, QString> codes;
    QList<bool> out;
    QXmlStreamReader x(styles);
    // xf elements also occur outside cellXfs, in cellStyleXfs. Counting those would shift the
    // list, whose positions must equal the style index of a cell.
    bool inCellXfs = false;
    while (!styles.isNull() && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
            codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                         x.attributes().value(QLatin1String("formatCode")).toString());
        else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && x.isStartElement() && x.name() == QLatin1String("xf")) {
            const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
            out << isDateFormat(id, codes.value(id));
        }
    }
    return out;
}

using CellKinds = QHash<QPair<int, int>, SheetData::CellKind>;

QList<QStringList> readXlsx(const QString &path, int sheet, const std::function<void(int)> &progress, CellKinds &kinds)
{
    Zip zip(path);
    if (!zip.ok())
        throw SpreadsheetError(unreadable(path));
    // The sheet's part: the workbook names the sheets in order with their
    // relation ids; the relations give the part.
    QString rid;
    {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/workbook.xml")));
        int n = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet") && ++n == sheet) {
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r"))
                        rid = a.value().toString();
                break;
            }
        }
        // A workbook that breaks off before the wanted sheet is unreadable; one read to its end
        // without it has too few sheets, which the next test reports.
        if (x.hasError() && rid.isEmpty())
            throw SpreadsheetError(unreadable(path));
    }
    if (rid.isEmpty())
        throw SpreadsheetError(noSheet(sheet));
    QString part;
    {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == rid) {
                part = x.attributes().value(QLatin1String("Target")).toString();
                break;
            }
        }
    }
    if (part.isEmpty())
        throw SpreadsheetError(noSheet(sheet));
    // A target with a leading slash counts from the archive's root, any other from xl. Both
    // /xl/worksheets/sheet1.xml and worksheets/sheet1.xml become xl/worksheets/sheet1.xml.
    part = part.startsWith(QLatin1Char('/')) ? part.mid(1) : QStringLiteral("xl/") + part;

    QStringList shared;
    {
        // This part may be missing. Each si adds one entry, even an empty one, because cells refer
        // to the texts by position.
        const QByteArray bytes = zip.entry(QStringLiteral("xl/sharedStrings.xml"));
        QXmlStreamReader x(bytes);
        while (!bytes.isNull() && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared << richText(x, QStringLiteral("si"));
        }
    }

    const QList<bool> dates = dateStyles(zip.entry(QStringLiteral("xl/styles.xml")));

    const QByteArray bytes = zip.entry(part);
    if (bytes.isNull())
        throw SpreadsheetError(noSheet(sheet));
    QList<QStringList> rows;
    QXmlStreamReader x(bytes);
    // Points into rows and holds only until rows grows, so it is set again right after each
    // padding.
    QStringList *row = nullptr;
    int nextRow = 1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            // Rows left out of the file are empty rows.
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            // A row without a number follows the one before it. If row 2 is followed by row 5,
            // padding brings rows to 5 entries, and row 5 sits at index 4.
            const int number = r > 0 ? r : nextRow;
            while (rows.size() < number)
                rows.append(QStringList());
            row = &rows.last();
            nextRow = number + 1;
            if (progress && rows.size() % 500 == 0)
                progress(int(rows.size()));
        } else if (x.name() == QLatin1String("c") && row) {
            const QStringView ref = x.attributes().value(QLatin1String("r"));
            // A cell without a reference goes behind the last one in its row. Attributes belong to
            // the start tag, so they are read before the loop below moves on.
            const int col = ref.isEmpty() ? int(row->size()) : columnOf(ref);
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            const int style = x.attributes().value(QLatin1String("s")).toInt();
            QString value;
            bool formula = false, hasValue = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                    hasValue = true;
                } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                    value = richText(x, QStringLiteral("is"));
                    hasValue = true;
                } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
                    formula = true;
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (col >= 0) {
                const QPair<int, int> at{int(rows.size()) - 1, col};
                // A missing result is tested first, so it wins over a date style. The style counts
                // only for a numeric cell with a value, so empty cells that are merely formatted
                // get no entry.
                if (formula && !hasValue)
                    kinds.insert(at, SheetData::CellKind::NoValue);
                else if (type == QLatin1String("d")
                         || ((type.isEmpty() || type == QLatin1String("n")) && hasValue && style >= 0
                             && style < dates.size() && dates.at(style)))
                    kinds.insert(at, SheetData::CellKind::Date);
            }
            if (type == QLatin1String("s")) {
                // The v element of such a cell holds an index into shared, not the text; an index
                // outside the list gives an empty text.
                const int i = value.toInt();
                value = i >= 0 && i < shared.size() ? shared.at(i) : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            }
            if (col < 0)
                continue;
            // Cells left out of the file become empty texts. With only C present, the row grows to
            // three entries and the value lands at index 2.
            while (row->size() <= col)
                row->append(QString());
            (*row)[col] = value;
        }
    }
    // The loop also ends on broken XML, so without this test a cut-off sheet would pass for a
    // complete one.
    if (x.hasError())
        throw SpreadsheetError(unreadable(path));
    return rows;
}

QList<QStringList> readXls(const QString &path, int sheet, const std::function<void(int)> &progress, CellKinds &kinds)
{
    const void *h = nullptr;
    // Holds a reference to h, so it sees the handle that freexl_open stores later and closes it on
    // every way out, the throws included.
    struct Close {
        const void *&h;
        ~Close()
        {
            if (h)
                freexl_close(h);
        }
    } close{h};
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK)
        throw SpreadsheetError(unreadable(path));
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || sheet < 1 || unsigned(sheet) > count)
        throw SpreadsheetError(noSheet(sheet));
    // freexl counts worksheets from 0; the range test above keeps sheet - 1 from going below that.
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(sheet - 1)) != FREEXL_OK)
        throw SpreadsheetError(noSheet(sheet));
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    if (freexl_worksheet_dimensions(h, &nrows, &ncols) != FREEXL_OK)
        throw SpreadsheetError(unreadable(path));
    QList<QStringList> rows;
    rows.reserve(nrows);
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue v;
            QString text;
            // A cell that cannot be read or has none of the types below still adds an empty text,
            // so later columns keep their index.
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE: {
                    // The shortest text that reads back as the same double.
                    char buf[64];
                    // 12.5 fails with one and two digits and stops at three. Seventeen significant
                    // digits are enough for every finite double.
                    for (int digits = 1; digits <= 17; ++digits) {
                        std::snprintf(buf, sizeof buf, "%.*g", digits, v.value.double_value);
                        if (std::strtod(buf, nullptr) == v.value.double_value)
                            break;
                    }
                    text = QString::fromLatin1(buf);
                    break;
                }
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    kinds.insert({int(r), int(c)}, SheetData::CellKind::Date);
                    text = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            row << text;
        }
        rows << row;
        if (progress && rows.size() % 500 == 0)
            progress(int(rows.size()));
    }
    return rows;
}

QList<QStringList> readCsv(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SpreadsheetError(unreadable(path));
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left in place would become part of the first header text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // A doubled quote stands for one, and the extra step skips its partner: "a""b",c
                // gives the cells a"b and c.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (ch == QLatin1Char('\n')) {
            // Lines ending in CR LF leave the CR at the end of the cell.
            if (cell.endsWith(QLatin1Char('\r')))
                cell.chop(1);
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else {
            cell += ch;
        }
    }
    // Takes in a last line without a line end. After a final line end both are empty here, and no
    // extra row is added.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

bool blank(const QStringList &row)
{
    for (const QString &c : row)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QString SheetData::cell(int row, int column) const
{
    // row must be a valid index; only a column past the row's end is let through.
    const QStringList &r = rows.at(row);
    return column < r.size() ? r.at(column) : QString();
}

SheetData ReadSheet(const QString &path, int sheet, const std::function<void(int)> &progress)
{
    if (!QFileInfo::exists(path))
        throw SpreadsheetError(unreadable(path));
    const QString suffix = QFileInfo(path).suffix().toLower();
    QList<QStringList> rows;
    CellKinds kinds; // by (worksheet row - 1, column)
    // Any suffix other than xls and csv is read as xlsx. For csv neither sheet nor progress plays
    // a part.
    if (suffix == QLatin1String("xls"))
        rows = readXls(path, sheet, progress, kinds);
    else if (suffix == QLatin1String("csv"))
        rows = readCsv(path);
    else
        rows = readXlsx(path, sheet, progress, kinds);
    // Done before the header is taken, so a sheet of blank rows alone gives an empty SheetData
    // rather than one with a blank header.
    while (!rows.isEmpty() && blank(rows.last()))
        rows.removeLast();
    SheetData s;
    if (rows.isEmpty())
        return s;
    s.header = rows.takeFirst();
    for (QString &h : s.header)
        h = h.trimmed();
    s.rows = rows;
    // Row 0 is the header, whose kinds are dropped. Worksheet row 5 has key 4 and becomes data row
    // 3, the index of its texts in s.rows.
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        if (it.key().first > 0)
            s.kinds.insert({it.key().first - 1, it.key().second}, it.value());
    return s;
}
