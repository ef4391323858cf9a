// Purchase orders turned into goods receipts (whole and in part), the
// order's settlement without stock, and the import of purchase lines from
// workbooks into receipts, orders and transfers in.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseLineImport.h"
#include "toolkit/SpreadsheetReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>
#include <zip.h>

using namespace TestSupport;

namespace {

// Goes into SOFT_ZFDMC of the rows these tests insert by hand and is passed as the shop to the
// PR_TempTable calls, so hand-made documents and hand-made locks name the same shop.
const QString kShop = QStringLiteral("MORVIX");

// Inserts a document head directly, without the purchasing operations, so a test can start from
// any rk_bs and dh_bs it needs. Orders and receipts share JHGL001, so both are made here. A
// receipt that should take its supplier from an order is given an empty supplier, so a filled
// gysmc afterwards can have come only from the transfer.
void addHead(const QString &number, const QString &state, const QString &supplier = QStringLiteral("远方配件"),
             const QString &transfer = QStringLiteral("0"))
{
    Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, gysmc, gysmc_jm, fkfs, fkfs_bs, fplx, sl, ywy, bz, dh_bs)"
              " VALUES (?, ?, ?, '2024-03-15', ?, 'YFPJ', '挂帐', '0', '增值税票', 17, '小王', '急', ?)",
              {number, kShop, state, supplier, transfer});
}
// Inserts one line under any head, also a receipt's, and returns its id for use in a transfer. The
// limits 30 and 2 differ from the 50 and 1 that imported lines are checked for, so a receipt line
// holding 30 and 2 shows that the order line's limits were copied. sl_yr, sl_wr, sl_yk and sl_kt
// are left to the table's defaults.
qint64 addOrderLine(const QString &order, const QString &code, const QString &name, const QString &qty,
                    const QString &price = QStringLiteral("10"))
{
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, SOFT_ZFDMC, pjbm, pjmc, ck, sl, jhdj, kcsx, kcxx)"
                                  " VALUES (?, ?, ?, ?, '主库', ?, ?, 30, 2) RETURNING id",
                                  {order, kShop, code, name, qty, price});
}
// Reads a single value: the first column of the first row. The cases use dec, text and count to
// look at the tables themselves, so that what an operation returns and what it stored are checked
// apart.
Decimal dec(const QString &sql, const QVariantList &v) { return Decimal::fromVariant(Sql::scalar(sql, v)); }
QString text(const QString &sql, const QVariantList &v) { return Sql::scalar(sql, v).toString(); }
int count(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toInt(); }
PurchaseDocumentRef doc(const QString &number) { return PurchaseDocumentRef::current(number); }

// Head values as a screen would hand them over when saving. The supplier is the default one of
// addHead, but the invoice type differs from the stored 增值税票.
PurchaseHead someHead()
{
    PurchaseHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.gysmc = QStringLiteral("远方配件");
    h.gysmc_jm = QStringLiteral("YFPJ");
    h.fkfs = QStringLiteral("挂帐");
    h.fplx = QStringLiteral("普通发票");
    h.zdy = QStringLiteral("店长");
    return h;
}

// A workbook with the given rows (the first is the header); cells that read
// as numbers are written as numbers.
void writeWorkbook(const QString &path, const QList<QStringList> &rows, const QString &sheetName = QStringLiteral("Sheet1"))
{
    // Nothing reaches the disk until workbook_close, which also frees the workbook and its sheet.
    // Its result is therefore the check that the file was written.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            bool number = false;
            const double d = rows[r][c].toDouble(&number);
            if (number && r > 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        }
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
}

// Cells of the hand-made workbooks below: "n:2" a number, "d14:45352" a day
// count shown by the built-in date format 14, "dc:45352" one shown by the
// custom format "yyyy-mm-dd", "f:C2*2" a formula whose result the file does
// not carry; anything else is text.
QString columnName(int c) { return QString(QChar('A' + c)); }

// An .xlsx written part by part, as other programs write them.
void writeRawXlsx(const QString &path, const QList<QStringList> &rows)
{
    QString sheet = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString v = rows[r][c];
            // Cell references count rows from 1 and letter the columns, so r = 2 and c = 2 give
            // "C3". The letter is 'A' + c, which holds for the first 26 columns.
            const QString ref = columnName(c) + QString::number(r + 1);
            // The s attribute is a position in the cellXfs list of the styles part below: 0 is
            // plain, 1 uses built-in format 14 and 2 the custom format 164. A date cell holds the
            // same kind of number as a plain one and differs in this style alone. A formula cell
            // is written without a v element, so it has no stored result. Text is held inline,
            // which saves a shared strings part, and is escaped to keep the XML well formed.
            if (v.startsWith("n:"))
                sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, v.mid(2));
            else if (v.startsWith("d14:"))
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, v.mid(4));
            else if (v.startsWith("dc:"))
                sheet += QStringLiteral("<c r=\"%1\" s=\"2\"><v>%2</v></c>").arg(ref, v.mid(3));
            else if (v.startsWith("f:"))
                sheet += QStringLiteral("<c r=\"%1\"><f>%2</f></c>").arg(ref, v.mid(2));
            else
                sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, v.toHtmlEscaped());
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    // The parts refer to each other: the workbook names its sheet by rId1, and the relationships
    // part resolves rId1 to worksheets/sheet1.xml, relative to xl/. Changing an id or a path in
    // one place needs the same change in the other. The order of the three xf entries must match
    // the s values written into the cells.
    const QList<QPair<QString, QString>> parts{
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                            "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></numFmts>"
                          "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
                          "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    // zip_source_buffer does not copy the bytes, and with the last argument 0 it does not free
    // them either; they are read when zip_close writes the archive. The list keeps them alive
    // until then. It may move its elements as it grows, but the character data of a QByteArray
    // stays where it is, so pointers taken earlier remain valid.
    QList<QByteArray> keep;
    for (const auto &[name, text] : parts) {
        keep << text.toUtf8();
        zip_source_t *src = zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        QVERIFY(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) >= 0);
    }
    QCOMPARE(zip_close(z), 0);
}

// An Excel 97-2003 workbook (BIFF8 in a compound file) of one sheet
// "Sheet1", written record by record: text through the shared strings,
// numbers as NUMBER records, "d14:" cells with a date format.
void writeXls(const QString &path, const QList<QStringList> &rows)
{
    // Numbers in both the BIFF records and the compound file are little-endian: the low byte goes
    // first, and in u32 the low word. So 0x0203 is written as 03 02.
    auto u16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, quint16(v & 0xffff)); u16(b, quint16(v >> 16)); };
    // A record is its id, the length of its body and the body, the length being 16 bits. No
    // CONTINUE records are produced, so a single body, including the one with all shared strings,
    // has to stay within the 8,224 bytes BIFF8 allows.
    auto record = [&](QByteArray &out, quint16 id, const QByteArray &body) {
        u16(out, id);
        u16(out, quint16(body.size()));
        out += body;
    };
    // A BOF record opens both substreams; kind tells them apart, 0x0005 for the workbook globals
    // and 0x0010 for a worksheet.
    auto bof = [&](quint16 kind) {
        QByteArray b;
        u16(b, 0x0600); u16(b, kind); u16(b, 0x0DBB); u16(b, 0x07CC); u32(b, 0); u32(b, 0x0206);
        return b;
    };
    // The cells are collected in a buffer of their own because the shared string table comes
    // before them in the file but is complete only after the last cell has been seen.
    QStringList strings;
    QByteArray cells;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString v = rows[r][c];
            QByteArray b;
            // A cell record begins with row and column, both counted from 0, and the index of its
            // XF. That index is all that makes a number a date: 17 points at the date format, 15
            // at the general one.
            u16(b, quint16(r)); u16(b, quint16(c));
            if (v.startsWith("n:") || v.startsWith("d14:")) {
                const bool date = v.startsWith("d14:");
                u16(b, date ? 17 : 15);
                const double d = v.mid(date ? 4 : 2).toDouble();
                // The eight bytes of the double are taken as they lie in memory, which matches the
                // file format on a little-endian machine.
                b.append(reinterpret_cast<const char *>(&d), 8);
                record(cells, 0x0203, b);
            } else {
                u16(b, 15);
                // A repeated text is stored once and its cells share the index. Indexes follow the
                // order of first appearance, which is also the order in which the table is written
                // below.
                if (!strings.contains(v))
                    strings << v;
                u32(b, quint32(strings.indexOf(v)));
                record(cells, 0x00FD, b);
            }
        }
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    { QByteArray b; u16(b, 1200); record(globals, 0x0042, b); }            // CODEPAGE: UTF-16
    { QByteArray b(14, '\0'); record(globals, 0x003D, b); }                 // WINDOW1
    for (int i = 0; i < 4; ++i) {                                           // FONT
        QByteArray b; u16(b, 200); u16(b, 0); u16(b, 0x7FFF); u16(b, 400); u16(b, 0); b.append(3, '\0');
        b.append(char(5)); b.append(char(1)); b += QByteArray("A\0r\0i\0a\0l\0", 10);
        record(globals, 0x0031, b);
    }
    // Cells refer to XF records by position, so all 18 must be present and in this order for 15
    // and 17 to mean what the cell code expects. Format 14 is built in and needs no FORMAT record.
    for (int i = 0; i < 18; ++i) {                                          // XF: 0-15 styles, 15 and 16 cells, 17 a date
        QByteArray b; u16(b, 0); u16(b, i == 17 ? 14 : 0); u16(b, i < 15 ? 0xFFF5 : 0x0001); b.append(14, '\0');
        record(globals, 0x00E0, b);
    }
    QByteArray sst;
    u32(sst, quint32(strings.size())); u32(sst, quint32(strings.size()));
    for (const QString &t : strings) {
        // The length counts UTF-16 units, not bytes, and the flag byte 1 says that the characters
        // follow as 16-bit units, which the Chinese texts need.
        u16(sst, quint16(t.size()));
        sst.append(char(1));
        for (QChar ch : t)
            u16(sst, ch.unicode());
    }
    record(globals, 0x00FC, sst);
    // The stream is made longer than the small-stream limit (4,096 bytes) with
    // a record readers skip, so it lives in ordinary sectors.
    record(globals, 0x005C, QByteArray(4200, ' '));
    // Remembers where the BOUNDSHEET record starts. It must hold the position of the sheet's BOF
    // record, which is unknown until the globals are complete, so it is written with 0 and patched
    // later.
    const int boundSheetAt = int(globals.size());
    QByteArray name("Sheet1");
    {
        QByteArray b; u32(b, 0); u16(b, 0); b.append(char(name.size())); b.append(char(0)); b += name;
        record(globals, 0x0085, b);
    }
    record(globals, 0x000A, {});
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    {
        // DIMENSIONS holds the first row and one past the last, then the same for columns. Four
        // rows of four cells give 0, 4, 0, 4. Rows may differ in length, so the widest one counts.
        QByteArray b; u32(b, 0); u32(b, quint32(rows.size())); u16(b, 0);
        int cols = 0;
        for (const QStringList &r : rows)
            cols = std::max(cols, int(r.size()));
        u16(b, quint16(cols)); u16(b, 0);
        record(sheet, 0x0200, b);
    }
    sheet += cells;
    record(sheet, 0x000A, {});
    // The sheet follows the globals directly, so their size is its offset within the stream. The +
    // 4 steps over the record's id and length to the offset field. With globals of 5,000 bytes
    // (0x1388) the four bytes become 88 13 00 00. Anything appended to the globals after this
    // point would make the offset wrong.
    const quint32 sheetAt = quint32(globals.size());
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xff);
    QByteArray stream = globals + sheet;

    // The compound file: header, one FAT sector, one directory sector, the stream.
    const quint32 sectors = quint32((stream.size() + 511) / 512);
    stream.append(QByteArray(int(sectors * 512 - stream.size()), '\0'));
    // The header takes exactly one sector. It gives the sector size as a power of two (9 for 512),
    // one FAT sector, the directory in sector 1 and the small-stream limit of 4,096. The 109 slots
    // at its end list the FAT sectors: the first names sector 0, the rest are marked free. Sector
    // numbers count from the end of the header.
    QByteArray header;
    header += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header.append(16, '\0');
    u16(header, 0x003E); u16(header, 3); u16(header, 0xFFFE); u16(header, 9); u16(header, 6);
    header.append(6, '\0');
    u32(header, 0); u32(header, 1); u32(header, 1); u32(header, 0); u32(header, 4096);
    u32(header, 0xFFFFFFFE); u32(header, 0); u32(header, 0xFFFFFFFE); u32(header, 0);
    u32(header, 0);
    for (int i = 1; i < 109; ++i)
        u32(header, 0xFFFFFFFF);
    // Each FAT entry names the sector that follows in its chain. Entry 0 marks the FAT itself and
    // entry 1 ends the directory after one sector. The stream starts at sector 2, so its part i
    // points at i + 3: with 10 sectors, entries 2 to 10 hold 3 to 11 and entry 11 ends the chain.
    // One FAT sector has 128 entries, which leaves 126 for the stream, or 64,512 bytes.
    QByteArray fat;
    u32(fat, 0xFFFFFFFD);
    u32(fat, 0xFFFFFFFE);
    for (quint32 i = 0; i < sectors; ++i)
        u32(fat, i + 1 < sectors ? i + 3 : 0xFFFFFFFE);
    while (fat.size() < 512)
        u32(fat, 0xFFFFFFFF);
    // Builds one directory entry of 128 bytes: the name padded to 64, its length in bytes with the
    // terminating zero, type, colour, the siblings and child, 36 zero bytes, then start sector and
    // size. An unused entry has type 0 and name length 0.
    auto entry = [&](const QString &n, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : n)
            u16(e, ch.unicode());
        e.append(64 - e.size(), '\0');
        u16(e, n.isEmpty() ? 0 : quint16((n.size() + 1) * 2));
        e.append(char(type)); e.append(char(1));
        u32(e, 0xFFFFFFFF); u32(e, 0xFFFFFFFF); u32(e, child);
        e.append(16 + 4 + 16, '\0');
        u32(e, start); u32(e, size); u32(e, 0);
        return e;
    };
    // Four entries of 128 bytes fill the directory sector exactly. The root's child is entry 1,
    // the stream, and "Workbook" is the name under which readers look for BIFF8 data. The size
    // given is the one before padding, so the filling zeros do not count as content.
    QByteArray dir = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 2, quint32(globals.size() + sheet.size()))
                   + entry("", 0, 0xFFFFFFFF, 0, 0) + entry("", 0, 0xFFFFFFFF, 0, 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // This order fixes the sector numbers used above: FAT 0, directory 1, stream from 2. The file
    // is closed when f goes out of scope, so it is complete before a test reads it.
    f.write(header + fat + dir + stream);
}

// Maps each field of a purchase line to the heading of the column it is read from. The sheets used
// with it need all six headings, since a mapped column that is absent is refused.
QHash<QString, QString> mapping()
{
    return {{"pjbm", "编码"}, {"pjmc", "名称"}, {"sl", "数量"}, {"jhdj", "单价"}, {"ck", "仓库"}, {"cx", "车型"}};
}

} // namespace

// All cases share one database, created once, and build their own documents in it. Most follow one
// pattern: insert heads and lines by hand, call an operation, then read the tables with dec, text
// and count. For a refusal they also check that nothing was left behind.
class TestOrderTransfer : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first case. The user must exist before loginAs can log it in. The
    // rkppbz text is what the import cases later read through SystemParameters and turn into a
    // StockMatchRule; init leaves the parameters alone, so it holds for the whole run.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx58@,*qx70@,*qx82@"});
        loginAs("店长", "boss");
        setParameter("rkjgbz", "JJRK");
        setParameter("rkppbz", "a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
    }
    void cleanupTestCase() { m_db.reset(); }
    // Runs before each case and each data row, which is why they can all reuse numbers such as
    // DH-1 and count rows without a filter. TempTable is emptied too, so a document lock left by a
    // failed case does not block the next one.
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "JCDA001", "TempTable", "KHGL002"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // Two partial transfers of 3 and 2 from a line of 5 receive it fully;
    // a third is refused.
    void partialTransfersAddUp()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        addHead("RK-2", "0", "");
        // The result describes the order, not the receipt: its supplier, which the receipt lacked,
        // and its transfer state, "1" for partly taken since 3 of 5 are gone.
        OrderHeadValues h = OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(3)}});
        QCOMPARE(h.transferState, QString("1"));
        QCOMPARE(h.gysmc, QString("远方配件"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(3));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("1"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("1"));
        QCOMPARE(text("SELECT gysmc FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("远方配件"));
        // In ywdh_dh the receipt names its order, while the order names the receipt that last took
        // from it, as the check after the second transfer shows. The total of 30 is 3 pieces at
        // the price of 10.
        QCOMPARE(text("SELECT ywdh_dh FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("DH-1"));
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = 'RK-1'", {}), Decimal(30));
        // The receipt line: the quantity taken, returnable the same, the
        // order named, the order line's limits.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND ywdh_dh = 'DH-1' AND sl = 3 AND sl_yk = 3"
                       " AND sl_kt = 3 AND kcsx = 30 AND kcxx = 2 AND rk_bs = '0'"),
                 1);

        // The second transfer brings the received quantity to 3 + 2 = 5 and the rest to 0, and
        // this turns the state from "1" to "2".
        h = OrderTransferOps::transferPart(doc("RK-2"), "DH-1", {{a, Decimal(2)}});
        QCOMPARE(h.transferState, QString("2"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(5));
        QCOMPARE(dec("SELECT sl_wr FROM JHGL002 WHERE id = ?", {a}), Decimal(0));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("2"));
        QCOMPARE(text("SELECT ywdh_dh FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("RK-2"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);

        // QFAIL returns from the function rather than throwing, so the catch below sees the
        // refusal alone. The checks after it make sure that the refused call left both the order
        // line and the receipts as they were.
        try {
            OrderTransferOps::transferPart(doc("RK-2"), "DH-1", {{a, Decimal(1)}});
            QFAIL("a fully transferred order was taken again");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::fullyTransferredText("DH-1"));
        }
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(5));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);
    }

    // More than ordered is accepted; the order stays open with a negative
    // rest.
    void overDeliveryKeepsOrderOpen()
    {
        addHead("DH-1", "4");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        // Taking 6 of 5 leaves a rest of -1, and the state stays "1". An order therefore counts as
        // finished through a rest of exactly zero here, not through having received at least what
        // was ordered.
        const OrderHeadValues h = OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(6)}});
        QCOMPARE(h.transferState, QString("1"));
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(6));
        QCOMPARE(dec("SELECT sl_wr FROM JHGL002 WHERE id = ?", {a}), Decimal(-1));
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE ywdh = 'RK-1'", {}), Decimal(6));
    }

    // Nothing chosen, a negative quantity, a line of another order: refused,
    // nothing written.
    void refusedQuantities_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("foreignLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << false << OrderTransferOps::zeroText();
        QTest::newRow("negative") << "-2" << false << OrderTransferOps::negativeText();
        QTest::newRow("line of another order") << "1" << true << QStringLiteral("订货单的配件己被修改,请重新查询后再转入!");
    }
    void refusedQuantities()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, foreignLine);
        QFETCH(QString, message);
        addHead("DH-1", "2");
        addHead("DH-2", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        const qint64 b = addOrderLine("DH-2", "P2", "滤芯", "5");
        addHead("RK-1", "0", "");
        try {
            // In the third row the id exists but belongs to DH-2 while the call names DH-1. An id
            // alone is thus not enough: the line must be one of the named order.
            OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{foreignLine ? b : a, Decimal::fromString(quantity)}});
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), message);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE sl_yr <> 0"), 0);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
        // A transfer locks the order through TempTable. The refusal has to give that lock back, or
        // the order would stay blocked for other desks.
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'DH-1'"), 0);
    }

    // A whole transfer into a receipt that has lines keeps them and takes
    // the order's supplier and payment values; the receipt keeps its own
    // lock and the order's lock is gone after the commit.
    void wholeTransferKeepsEarlierLines()
    {
        addHead("DH-1", "2");
        addOrderLine("DH-1", "P1", "机油", "5");
        addOrderLine("DH-1", "P2", "滤芯", "2", "7");
        addHead("RK-1", "1", "别家");
        // Makes the receipt's payment differ from the order's 挂帐 and "0", so that the later checks
        // can tell a value taken over from one that was merely equal before.
        Sql::exec("UPDATE JHGL001 SET fkfs = '现金', fkfs_bs = '1' WHERE ywdh = 'RK-1'");
        addOrderLine("RK-1", "P9", "刹车片", "1", "100");
        // Takes the lock of the receipt, as a desk that has it open would; 0 means it was
        // obtained. The transfer must leave this one in place and drop only the order's.
        QCOMPARE(PR_TempTable_Out("RK-1", kShop, LoginContext().ComputerIP), 0);

        const OrderHeadValues h = OrderTransferOps::transferWhole(doc("RK-1"), "DH-1");
        QCOMPARE(h.transferState, QString("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND pjmc = '刹车片'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1' AND ywdh_dh = 'DH-1' AND sl = sl_kt"), 2);
        // 5 × 10 and 2 × 7 from the order plus 1 × 100 already on the receipt make 164, so the
        // total covers the earlier line as well.
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = 'RK-1'", {}), Decimal(164));
        QCOMPARE(text("SELECT gysmc FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("远方配件"));
        QCOMPARE(text("SELECT fkfs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("挂帐"));
        QCOMPARE(text("SELECT fkfs_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'DH-1' AND sl_yr = sl"), 2);
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'RK-1'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = 'DH-1'"), 0);
        // Taken once only.
        QVERIFY_THROWS_EXCEPTION(DbError, OrderTransferOps::transferWhole(doc("RK-1"), "DH-1"));
        // The refused second transfer has added no lines: still two from the order and one of the
        // receipt's own.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 3);
    }

    void wholeTransferRefusedForPartlyTransferredOrder()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        // Taking 1 of 5 is enough to close the way for a whole transfer; the rest can then be
        // taken only in parts. The last check shows that the 1 already received is kept.
        OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(1)}});
        try {
            OrderTransferOps::transferWhole(doc("RK-1"), "DH-1");
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::partlyTransferredText("DH-1"));
        }
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(1));
    }

    // An order another desk is transferring is refused with the transfer
    // message; an order not settled is not offered.
    void heldOrUnsettledOrderRefused()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("DH-2", "1");
        const qint64 b = addOrderLine("DH-2", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        // A second workstation with its own connection to the same database. It takes the order's
        // lock under a different computer address, so the transfer below meets a lock that is not
        // its own.
        Workstation other("ws_other", m_db->locator());
        QCOMPARE(PR_TempTable_Out(other.db(), "DH-1", kShop, "10.9.9.9"), 0);
        try {
            OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(1)}});
            QFAIL("accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), OrderTransferOps::heldText("远方配件", "DH-1"));
        }
        // Nobody has held DH-2, so what sets it apart is its rk_bs of "1", where the other cases
        // transfer from orders in state "2" or "4".
        PR_TempTable_Del(other.db(), "DH-1", kShop);
        QVERIFY_THROWS_EXCEPTION(DbError, OrderTransferOps::transferPart(doc("RK-1"), "DH-2", {{b, Decimal(1)}}));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RK-1'"), 0);
    }

    // Two desks each taking 2 of 5 count 4.
    void twoDesksCountEachQuantityOnce()
    {
        addHead("DH-1", "2");
        const qint64 a = addOrderLine("DH-1", "P1", "机油", "5");
        addHead("RK-1", "0", "");
        addHead("RK-2", "0", "");
        Workstation other("ws_desk", m_db->locator());
        // The second desk is the same kind of reference with its connection replaced. The
        // transfers run one after the other, and the second has to add to what the first stored: 2
        // + 2 = 4. Writing its own 2 over it would leave 2.
        PurchaseDocumentRef second = doc("RK-2");
        second.conn = other.name();
        OrderTransferOps::transferPart(doc("RK-1"), "DH-1", {{a, Decimal(2)}});
        OrderTransferOps::transferPart(second, "DH-1", {{a, Decimal(2)}});
        QCOMPARE(dec("SELECT sl_yr FROM JHGL002 WHERE id = ?", {a}), Decimal(4));
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh_dh = 'DH-1'"), 2);
        QCOMPARE(text("SELECT dh_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("1"));
    }

    // Either settlement of an order leaves stock and its lines untouched;
    // only the one for approval registers the supplier.
    void orderSettlementMovesNoStock_data()
    {
        QTest::addColumn<bool>("forApproval");
        QTest::newRow("配件订货") << false;
        QTest::newRow("审核订货") << true;
    }
    void orderSettlementMovesNoStock()
    {
        QFETCH(bool, forApproval);
        // A stock row for the ordered part, so that a posting by mistake would show: the 7 would
        // change or a second row would appear.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 7, 10, ?)", {kShop});
        addHead("DH-1", "1");
        addOrderLine("DH-1", "P1", "机油", "5");
        OrderSettlement s;
        s.dhdd = QStringLiteral("北站");
        s.ysfs = QStringLiteral("汽运");
        s.yjdhrq = QStringLiteral("2024-03-18");
        s.forApproval = forApproval;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settleOrder(doc("DH-1"), someHead(), s);
        // The settled state depends on forApproval: "3" while the order waits for approval, "2"
        // when it is finished and can be transferred.
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'DH-1'", {}), forApproval ? QString("3") : QString("2"));
        // Joining the three values checks them together. If one were NULL the whole result would
        // be NULL and the comparison would fail.
        QCOMPARE(text("SELECT dhdd || ysfs || yjdhrq FROM JHGL001 WHERE ywdh = 'DH-1'", {}), QString("北站汽运2024-03-18"));
        QCOMPARE(dec("SELECT yfyf + sfje + dsfke + hxje FROM JHGL001 WHERE ywdh = 'DH-1'", {}), Decimal(0));
        QCOMPARE(dec("SELECT sl FROM KCGL001", {}), Decimal(7));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'DH-1' AND rk_bs = '0'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KHGL002 WHERE mc = '远方配件'"), forApproval ? 1 : 0);
        // A finished order is not settled again (one awaiting approval may
        // be recalled and settled again).
        if (!forApproval)
            QVERIFY_THROWS_EXCEPTION(DbError, PurchaseDocumentOps::settleOrder(doc("DH-1"), someHead(), s));
    }

    // A workbook with a bad quantity in row 3 inserts nothing and names the
    // row and the column.
    void importRefusesBadCell()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称", "数量", "单价", "仓库", "车型"},
                             {"P1", "机油", "2", "10.5", "主库", "捷达"},
                             {"P2", "滤芯", "两个", "7", "主库", ""},
                             {"P3", "火花塞", "4", "3", "主库", ""}});
        addHead("RK-1", "0", "");
        // The first row supplies the headings and is not counted, so four worksheet rows give
        // three. Reading succeeds here; "两个" is refused when the rows are turned into lines or
        // written. P2 is the second data row and therefore worksheet row 3, the number the message
        // must give.
        const SheetData sheet = ReadSheet(path, 1);
        QCOMPARE(sheet.rows.size(), 3);
        try {
            const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(sheet, mapping());
            PurchaseDocumentOps::importLines(doc("RK-1"), someHead(), lines, StockMatchRule{});
            QFAIL("imported");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("第3行") && e.text().contains("数量"), qPrintable(e.text()));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA001"), 0);
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RK-1'", {}), QString("0"));
    }

    // Cells a typed line could not hold are refused with their worksheet row
    // and column, and nothing is written: an empty part name, a text longer
    // than 200 characters, a date in a number column (xlsx with a built-in
    // or a custom date format, xls), a formula without its result. A name
    // of 200 characters, and an .xls of plain values, are taken.
    void importRefusesBadCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("row3");
        QTest::addColumn<QString>("refusal"); // empty: imported
        // The two names lie on either side of the limit. The character takes three bytes in UTF-8,
        // so 200 of them are 600 bytes and the accepted name shows that the limit counts
        // characters.
        const QString c200(200, QChar(0x914D)), c201(201, QChar(0x914D));
        QTest::newRow("no part name") << "xlsx" << QStringList{"P2", "", "n:1", "n:7"} << "第3行[配件名称]列(名称)为空";
        QTest::newRow("name over 200") << "xlsx" << QStringList{"P2", c201, "n:1", "n:7"} << "第3行[配件名称]列(名称)的内容超过200个字符";
        QTest::newRow("name of 200") << "xlsx" << QStringList{"P2", c200, "n:1", "n:7"} << "";
        // 45352 is the day count of 2024-03-01. The xlsx messages quote the stored number, while
        // the xls message further down quotes the formatted date, so the expected texts differ for
        // the same value.
        QTest::newRow("date in quantity, built-in format") << "xlsx" << QStringList{"P2", "滤芯", "d14:45352", "n:7"}
                                                           << "第3行[数量]列(数量)的值“45352”是日期";
        QTest::newRow("date in price, custom format") << "xlsx" << QStringList{"P2", "滤芯", "n:1", "dc:45352"}
                                                      << "第3行[进货单价]列(单价)的值“45352”是日期";
        QTest::newRow("formula without result") << "xlsx" << QStringList{"P2", "滤芯", "f:C2*2", "n:7"}
                                                << "第3行[数量]列(数量)的公式没有计算结果";
        // A text column could take a missing result for an empty cell. It has to be refused as
        // well, or the code would be lost without notice.
        QTest::newRow("formula without result in a text column") << "xlsx" << QStringList{"f:A2", "滤芯", "n:1", "n:7"}
                                                                 << "第3行[配件编码]列(编码)的公式没有计算结果";
        QTest::newRow("xls date in quantity") << "xls" << QStringList{"P2", "滤芯", "d14:45352", "n:7"}
                                              << "第3行[数量]列(数量)的值“2024-03-01”是日期";
        QTest::newRow("xls of plain values") << "xls" << QStringList{"P2", "滤芯", "n:1.25", "n:7"} << "";
    }
    void importRefusesBadCells()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, row3);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("lines." + file);
        // The row under test stands between two good ones, which makes it worksheet row 3. The
        // line before it must not survive a refusal, and the line after it must arrive when the
        // row is accepted.
        const QList<QStringList> rows{{"编码", "名称", "数量", "单价"}, {"P1", "机油", "n:2", "n:10.5"}, row3, {"P3", "火花塞", "n:4", "n:3"}};
        if (file == "xls")
            writeXls(path, rows);
        else
            writeRawXlsx(path, rows);
        addHead("RK-1", "0", "");
        const QHash<QString, QString> m{{"pjbm", "编码"}, {"pjmc", "名称"}, {"sl", "数量"}, {"jhdj", "单价"}};
        try {
            // Conversion and writing are both inside the try because the case accepts a refusal
            // from either. Getting past them is right only for data rows without an expected
            // refusal.
            const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), m);
            QCOMPARE(PurchaseDocumentOps::importLines(doc("RK-1"), someHead(), lines, StockMatchRule{}), 3);
            QVERIFY2(refusal.isEmpty(), "imported");
        } catch (const DbError &e) {
            // Only the start and the end of the message are compared: the start names row, column
            // and reason, the end states that nothing was imported.
            QVERIFY2(!refusal.isEmpty() && e.text().startsWith(refusal) && e.text().endsWith("没有导入任何数据!"), qPrintable(e.text()));
            QCOMPARE(count("SELECT COUNT(*) FROM JHGL002"), 0);
            return;
        }
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE pjbm = 'P1'", {}), Decimal(2));
        QCOMPARE(dec("SELECT jhdj FROM JHGL002 WHERE pjbm = 'P1'", {}), Decimal::fromString("10.5"));
        QCOMPARE(text("SELECT pjmc FROM JHGL002 WHERE pjbm = 'P2'", {}), row3.at(1));
        // The accepted rows write their quantity as "n:" and a number, so mid(2) leaves the
        // number: "n:1.25" is compared as 1.25.
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE pjbm = 'P2'", {}), Decimal::fromString(row3.at(2).mid(2)));
        QCOMPARE(text("SELECT pjmc FROM JHGL002 WHERE pjbm = 'P3'", {}), QString("火花塞"));
    }

    // Imported lines carry what typed lines carry; the catalogue is
    // completed and the head saved, in one step.
    void importWritesLinesLikeTypedOnes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("receipt xlsx") << "RK-1" << "lines.xlsx";
        QTest::newRow("order xlsx") << "DH-1" << "lines.xlsx";
        QTest::newRow("transfer in csv") << "RD-1" << "lines.csv";
    }
    void importWritesLinesLikeTypedOnes()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // The second data row is empty in every column. It is skipped rather than refused for its
        // missing name, so the import reports 2 lines, not 3.
        const QList<QStringList> rows = {{"编码", "名称", "数量", "单价", "仓库", "车型"},
                                         {"P1", "机油", "2", "10.5", "主库", "捷达"},
                                         {"", "", "", "", "", ""},
                                         {"P2", "滤芯", "1.25", "7", "主库", ""}};
        if (file.endsWith(".csv")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QStringList &r : rows)
                f.write((r.join(',') + "\r\n").toUtf8());
        } else {
            writeWorkbook(path, rows);
        }
        addHead(number, "0", "");
        QStringList steps;
        const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), mapping());
        // The callback turns each reported step into the caption a user would see. The captions
        // are collected in order and compared as a whole, so a missing, repeated or misplaced step
        // shows up.
        QCOMPARE(PurchaseDocumentOps::importLines(doc(number), someHead(), lines, StockMatchRule::fromParameter(SystemParameters().rkppbz),
                                                  [&](PurchaseDocumentOps::ImportStep step, int done, int total) {
                                                      steps << PurchaseLineImport::progressCaption(step, done, total);
                                                  }),
                 2);
        // Every step is told as it begins, the lines as they are written.
        QCOMPARE(steps, QStringList({"正在导入Excel数据...0/2", "正在导入Excel数据...2/2", "正在导入Excel数据...补充配件档案",
                                     "正在导入Excel数据...保存单据"}));
        // None of these values is in the sheet: the limits 50 and 1 are defaults, and both sl_kt
        // and sl_yk start equal to the quantity.
        QCOMPARE(count("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ? AND kcsx = 50 AND kcxx = 1 AND rk_bs = '0' AND sl = sl_kt"
                       " AND sl = sl_yk",
                       {number}),
                 2);
        // The initials are derived during the import: 机油 gives JY and 捷达 gives JD.
        QCOMPARE(text("SELECT pjmc_jm || '/' || cx_jm || '/' || ck FROM JHGL002 WHERE pjbm = 'P1'", {}), QString("JY/JD/主库"));
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE pjbm = 'P2'", {}), Decimal::fromString("1.25"));
        QCOMPARE(dec("SELECT jhdj FROM JHGL002 WHERE pjbm = 'P1'", {}), Decimal::fromString("10.5"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        // 2 × 10.5 = 21 and 1.25 × 7 = 8.75 make 29.75, so the fractional quantity goes into the
        // head's total unrounded.
        QCOMPARE(dec("SELECT zjje FROM JHGL001 WHERE ywdh = ?", {number}), Decimal::fromString("29.75"));
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA001"), 2);
    }

    // A mapped column the sheet lacks is named; nothing is written.
    void importRefusesUnknownColumn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称"}, {"P1", "机油"}});
        // The code and name columns are there, and the quantity is mapped to 件数, which the sheet
        // does not have. The message must name that heading, since it is what the user has to
        // correct.
        QHash<QString, QString> m = {{"pjbm", "编码"}, {"pjmc", "名称"}, {"sl", "件数"}};
        try {
            PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), m);
            QFAIL("accepted");
        } catch (const DbError &e) {
            QVERIFY(e.text().contains("件数"));
        }
        // The workbook has one sheet. Asking for a second fails in the reader with its own
        // exception type, not with DbError, so callers have to expect both.
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, ReadSheet(path, 2));
    }

    // An imported transfer-in line posts like a typed one and stays
    // returnable: its returnable quantity is its quantity.
    void importedTransferInLineCanBeReturned()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lines.xlsx");
        writeWorkbook(path, {{"编码", "名称", "数量", "单价", "仓库", "车型"}, {"P1", "机油", "3", "10", "主库", ""}});
        addHead("RD-1", "0", "");
        // The import fills sl_kt with the quantity. Settling afterwards posts the stored line, and
        // the view can then offer 3 for return only because the import set that value.
        PurchaseDocumentOps::importLines(doc("RD-1"), someHead(),
                                         PurchaseLineImport::linesFromSheet(ReadSheet(path, 1), mapping()),
                                         StockMatchRule::fromParameter(SystemParameters().rkppbz));
        PurchaseSettlement s;
        s.time = QStringLiteral("10:00:00");
        PurchaseDocumentOps::settle(doc("RD-1"), PurchaseFamily::transferIn(), someHead(), s,
                                    PurchasePostingRules::fromParameters());
        // The stock table was empty, so the 3 pieces come from this posting alone.
        QCOMPARE(dec("SELECT sl FROM KCGL001 WHERE pjmc = '机油'", {}), Decimal(3));
        // What the return dialogs offer: a posted line of a done document
        // with a returnable quantity.
        QCOMPARE(dec("SELECT sl_kt FROM VIEW_JHGL001_2_ALL_JHGL004_5 WHERE ywdh = 'RD-1' AND rk_bs = '1'", {}), Decimal(3));
        QCOMPARE(dec("SELECT sl_yt FROM VIEW_JHGL001_2_ALL_JHGL004_5 WHERE ywdh = 'RD-1'", {}), Decimal(0));
    }

private:
    // Empty until initTestCase creates the database. Its locator lets a second workstation connect
    // to the same database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Creates the application object and runs the private slots. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestOrderTransfer)
#include "tst_order_transfer.moc"
