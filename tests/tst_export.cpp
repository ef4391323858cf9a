// Grids written to spreadsheet, text, web page, RTF and CSV files and read
// back: the spreadsheet with libzip and an XML reader, the others as text.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "toolkit/Export.h"
#include "toolkit/ListGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace TestSupport;

namespace {

// Exports a grid to each file format and checks the result by parsing the file again with small
// readers, so the comparison is on cell values and not on bytes. A test opens a ListGrid on a
// table and writes it either through the dialog path, where spies supply the file name and catch
// messages, or directly with WriteGridFile into a temporary folder. One database with the table
// tst_exp serves the whole run; tests needing other data create their own table and drop it at the
// end. The readers understand just enough of each format for these checks.
struct XCell {
    QString value;
    bool number = false;
    int style = 0;
};

// The cells of the first sheet by reference ("A1"), shared or inline strings.
QMap<QString, XCell> readWorkbook(const QString &path)
{
    // Strings in file order: a cell refers to its text by the position of the si element in this
    // list.
    QStringList shared;
    {
        QXmlStreamReader x(ZipEntry(path, "xl/sharedStrings.xml"));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // Appends, since an si may hold several formatted runs: runs "ab" and "c" give
                // "abc". readElementText also consumes the closing tag of t.
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Added even when empty, because a skipped entry would shift the index of each
                // later string.
                shared << cur;
                inSi = false;
            }
        }
    }
    QMap<QString, XCell> cells;
    QXmlStreamReader x(ZipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    XCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
            // Starts afresh for each cell, so no value or number mark carries over. A missing
            // style attribute reads as 0, the default style.
            cell = XCell();
            cell.style = x.attributes().value("s").toInt();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // Type "s" means v holds an index, not text: with v = 2 the value is the third shared
            // string. An index outside the list gives an empty value.
            if (type == QLatin1String("s")) {
                cell.value = shared.value(v.toInt());
            } else {
                cell.value = v;
                // A cell with no type is a number by default in this format; other types keep
                // their text but are not marked as numbers.
                cell.number = type.isEmpty() || type == QLatin1String("n");
            }
        } else if (x.isStartElement() && x.name() == QLatin1String("t")) {
            // Reached for inline strings, whose text sits in t elements inside the cell rather
            // than in v.
            cell.value += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Stored at the closing tag, so a cell without a value is in the map too. A missing
            // key therefore means that the sheet has no such cell element at all.
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// Rows of a CSV text (RFC 4180 quoting).
QList<QStringList> parseCsv(const QString &text)
{
    // A row is added only when its line break is read. The last record must end in one as well, or
    // it is not returned.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes inside a quoted field stand for one: "say ""hi""" reads as say "hi". The
            // second is skipped so that it does not end the field.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas and line breaks within quotes are plain text, so "螺丝,大号" stays one field.
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // A carriage return outside quotes is dropped in the branch above, so CR LF ends the
            // row once.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// The cell texts of an RTF table, row by row.
QList<QStringList> parseRtf(const QString &rtf)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // Stays false until the first trowd, which keeps font names and other header text out of the
    // cells.
    bool inTable = false;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == '\\') {
            // Expects a character after each backslash; a text ending in one would be read past
            // its end.
            const QChar n = rtf.at(i + 1);
            // An escaped backslash or brace is literal text: \{ gives { and does not open a group.
            if (n == '\\' || n == '{' || n == '}') {
                if (inTable)
                    cell += n;
                ++i;
                continue;
            }
            // Splits a control word into its letters and an optional signed number, leaving j on
            // the first character after both.
            qsizetype j = i + 1;
            QString word;
            while (j < rtf.size() && rtf.at(j).isLetter())
                word += rtf.at(j++);
            QString num;
            while (j < rtf.size() && (rtf.at(j).isDigit() || rtf.at(j) == '-'))
                num += rtf.at(j++);
            // The number is a signed 16-bit code unit: 长 is 38271, written as -27265, and the cast
            // to ushort restores it. The question mark after it is the substitute for readers
            // without Unicode and is skipped.
            if (word == "u") {
                if (inTable)
                    cell += QChar(ushort(num.toShort()));
                if (j < rtf.size() && rtf.at(j) == '?')
                    ++j;
            } else {
                // One space after a control word ends the word and is not cell text.
                if (j < rtf.size() && rtf.at(j) == ' ')
                    ++j;
                if (word == "trowd")
                    inTable = true;
                else if (word == "cell") {
                    row << cell;
                    cell.clear();
                } else if (word == "row") {
                    rows << row;
                    row.clear();
                } else if (word == "line" && inTable)
                    cell += '\n';
            }
            // The loop adds 1, so reading goes on exactly at j.
            i = j - 1;
        } else if (c == '{' || c == '}' || c == '\n' || c == '\r') {
        } else if (inTable) {
            // Braces and raw line breaks are dropped above; a line break inside a cell arrives as
            // the control word line.
            cell += c;
        }
    }
    return rows;
}

QString readText(const QString &path, bool *bom = nullptr)
{
    QFile f(path);
    // An unreadable file gives a null string and leaves *bom as the caller set it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    if (bom)
        *bom = b.startsWith("\xEF\xBB\xBF");
    // Removed after it has been recorded, as it would otherwise stick to the first title and break
    // the comparison.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    return QString::fromUtf8(b);
}

} // namespace

// The tests share tst_exp and only read it, so its three rows are the same for each of them.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // The same value stands in SOFT_ZFDMC of each row that the tests insert.
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        LoginContext().MessageCaption = QStringLiteral("Orvane软件");
        // The {{ID}} and {{MONEY}} marks are replaced with the column types of the database in
        // use.
        Sql::exec(Dialect::of(Db::database()).expandDdl(QStringLiteral(
            "CREATE TABLE tst_exp (id {{ID}}, SOFT_ZFDMC TEXT DEFAULT '', bm TEXT, mc TEXT, je {{MONEY}}, bz TEXT)")));
        const QString ins = QStringLiteral("INSERT INTO tst_exp (SOFT_ZFDMC, bm, mc, je, bz) VALUES ('MORVIX', ?, ?, ?, ?)");
        // The three rows carry what the formats have to escape: a comma, quotes, markup, a line
        // break, braces and a backslash. The amounts cover a positive, a negative and a zero
        // value.
        Sql::exec(ins, {"A1", "螺丝,大号", "1234.5", "say \"hi\""});
        Sql::exec(ins, {"A2", "<b>&amp;", "-3.25", "line1\nline2"});
        Sql::exec(ins, {"A3", "{花括号}\\", "0", ""});
    }
    void cleanupTestCase() { m_db.reset(); }

    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        // Ends in "tml", not "htm", so the extension is added after it.
        QTest::newRow("html name, web page type") << "list.html" << int(ExportFormat::WebPage) << "list.html.htm";
        // An old xls name gets one more letter instead of a second extension, in the case of the
        // name.
        QTest::newRow("old spreadsheet name") << "LIST.XLS" << int(ExportFormat::Spreadsheet) << "LIST.XLSX";
        QTest::newRow("old spreadsheet name, lower case") << "list.xls" << int(ExportFormat::Spreadsheet) << "list.xlsx";
        QTest::newRow("spreadsheet name kept") << "Book.XLSX" << int(ExportFormat::Spreadsheet) << "Book.XLSX";
        QTest::newRow("text, any case") << "a.TXT" << int(ExportFormat::Text) << "a.TXT";
        QTest::newRow("no extension") << "x" << int(ExportFormat::Csv) << "x.csv";
        QTest::newRow("other extension") << "notes.txt" << int(ExportFormat::Rtf) << "notes.txt.rtf";
        // Only the final letters are compared, without the dot, so nothing is added here.
        QTest::newRow("last characters decide") << "filetxt" << int(ExportFormat::Text) << "filetxt";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(ExportFileName(chosen, ExportFormat(format)), expected);
    }

    void nothingWithoutRows()
    {
        FileSpy files;
        MessageSpy msgs;
        ListGrid grid;
        grid.setColumns(columns());
        // First a grid that has not been opened, then one opened with a condition that matches no
        // row. Neither may even ask for a file name.
        ExportGridToFile(&grid);
        grid.open(ListSource::shopTable("tst_exp", SqlCondition::equals("bm", "none")));
        ExportGridToFile(&grid);
        QCOMPARE(files.requests.size(), 0);
        QCOMPARE(msgs.shown.size(), 0);
    }

    void cancelWritesNothing()
    {
        FileSpy files;
        MessageSpy msgs;
        // The null string plays the cancelled dialog.
        files.answers << QString();
        ListGrid grid;
        openGrid(grid);
        ExportGridToFile(&grid);
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests.first().directory, QString("File"));
        // One filter for each of the five formats.
        QCOMPARE(files.requests.first().filter.split(";;").size(), 5);
        QCOMPARE(msgs.shown.size(), 0);
    }

    void formats_data()
    {
        // Used both as the position in the dialog's filter list and as the ExportFormat value, so
        // the two orders must agree.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("spreadsheet") << 0 << "list" << "list.xlsx";
        QTest::newRow("text") << 1 << "list.txt" << "list.txt";
        QTest::newRow("web page") << 2 << "list.html" << "list.html.htm";
        QTest::newRow("rtf") << 3 << "清单" << "清单.rtf";
        QTest::newRow("csv") << 4 << "list.CSV" << "list.CSV";
    }
    void formats()
    {
        QFETCH(int, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        FileSpy files;
        MessageSpy msgs;
        files.answers << dir.filePath(chosen);
        files.filterAnswers << ExportFileFilter().split(";;").at(filter);
        ListGrid grid;
        openGrid(grid);
        // Hides the column with the quotes and the line break. The text file can then be split by
        // line, and the checks can show that hidden columns are left out.
        grid.setColumnVisible("bz", false);
        ExportGridToFile(&grid);
        QCOMPARE(msgs.texts(), QStringList({"数据导出成功！"}));
        QCOMPARE(msgs.shown.first().caption, QString("Orvane软件"));
        const QString path = dir.filePath(written);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Exactly one file: nothing temporary stays beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        const QStringList titles{"序号", "编码", "名称", "金额"};
        // Amounts as the column format "0.00" shows them: 1234.5 becomes 1234.50 and 0 becomes
        // 0.00. The text, RTF and CSV files are compared with these strings.
        const QList<QStringList> rows{
            {"1", "A1", "螺丝,大号", "1234.50"},
            {"2", "A2", "<b>&amp;", "-3.25"},
            {"3", "A3", "{花括号}\\", "0.00"},
        };
        switch (ExportFormat(filter)) {
        case ExportFormat::Spreadsheet: {
            const auto cells = readWorkbook(path);
            QCOMPARE(cells.value("A1").value, QString("序号"));
            QCOMPARE(cells.value("D1").value, QString("金额"));
            QVERIFY(!cells.contains("E1")); // the hidden column stays out
            QVERIFY(cells.value("B1").style != 0); // titles in bold
            QCOMPARE(cells.value("B2").value, QString("A1"));
            QCOMPARE(cells.value("C2").value, QString("螺丝,大号"));
            QCOMPARE(cells.value("C3").value, QString("<b>&amp;"));
            // The workbook holds a real number, so it is compared as a value and not as the text
            // 1234.50.
            QVERIFY(cells.value("D2").number);
            QCOMPARE(cells.value("D2").value.toDouble(), 1234.5);
            QCOMPARE(cells.value("D3").value.toDouble(), -3.25);
            QVERIFY(cells.value("A4").number);
            QCOMPARE(cells.value("A4").value, QString("3"));
            // The title and three data rows fill rows 1 to 4.
            QVERIFY(!cells.contains("A5"));
            QVERIFY(ZipEntry(path, "xl/styles.xml").contains("<b/>"));
            break;
        }
        case ExportFormat::Text: {
            bool bom = false;
            const QStringList lines = readText(path, &bom).split("\r\n");
            QVERIFY(bom);
            // One title line, three rows and the empty piece after the final line break.
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines.at(0), titles.join('\t'));
            for (int r = 0; r < 3; ++r)
                QCOMPARE(lines.at(r + 1), rows.at(r).join('\t'));
            break;
        }
        case ExportFormat::WebPage: {
            const QString html = readText(path);
            QVERIFY(html.contains("<meta charset=\"utf-8\">"));
            QVERIFY(html.contains("<th>序号</th><th>编码</th><th>名称</th><th>金额</th></tr>"));
            // The ampersand of the source text is escaped as well, so &amp; becomes &amp;amp; and
            // shows in the page as it was entered.
            QVERIFY(html.contains("<td>&lt;b&gt;&amp;amp;</td>"));
            QVERIFY(html.contains("<td align=\"right\">1234.50</td>"));
            // The word occurs only in the hidden column.
            QVERIFY(!html.contains("say"));
            QCOMPARE(html.count("<tr>"), 4);
            break;
        }
        case ExportFormat::Rtf: {
            const QString rtf = readText(path);
            QVERIFY(rtf.startsWith("{\\rtf1"));
            QList<QStringList> expected{titles};
            expected += rows;
            QCOMPARE(parseRtf(rtf), expected);
            break;
        }
        case ExportFormat::Csv: {
            bool bom = false;
            QList<QStringList> expected{titles};
            expected += rows;
            // This call also fills bom, so the check of bom has to come after it.
            QCOMPARE(parseCsv(readText(path, &bom)), expected);
            QVERIFY(bom);
            break;
        }
        }
    }

    void csvQuotesAndLineBreaks()
    {
        QTemporaryDir dir;
        ListGrid grid;
        openGrid(grid);
        const QString path = dir.filePath("q.csv");
        // WriteGridFile shows no dialog or message; an empty result means success. Here bz is
        // visible, as column index 4.
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Csv, path), QString());
        const QList<QStringList> rows = parseCsv(readText(path));
        // The title and three records: the line break inside the quoted field does not start a new
        // one.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).at(4), QString("say \"hi\""));
        QCOMPARE(rows.at(2).at(4), QString("line1\nline2"));
        // The RTF keeps the line break inside its cell.
        const QString rtfPath = dir.filePath("q.rtf");
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Rtf, rtfPath), QString());
        QCOMPARE(parseRtf(readText(rtfPath)).at(2).at(4), QString("line1\nline2"));
    }

    // Text that a spreadsheet would run as a formula is written so that it
    // shows as text, in the CSV and the text file; numbers keep their sign.
    void formulaLikeTextIsWrittenAsText_data()
    {
        // A text beginning with =, +, -, @ or a tab gets an apostrophe in front; such a character
        // further inside changes nothing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=HYPERLINK(\"http://x\",\"y\")" << "'=HYPERLINK(\"http://x\",\"y\")";
        QTest::newRow("plus") << "+1+cmd" << "'+1+cmd";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab first") << "\t=1" << "'\t=1";
        QTest::newRow("plain") << "刹车片" << "刹车片";
        QTest::newRow("inside only") << "a=b" << "a=b";
    }
    void formulaLikeTextIsWrittenAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        Sql::exec("CREATE TABLE tst_formula (id INTEGER, SOFT_ZFDMC TEXT, bz TEXT, je NUMERIC)");
        Sql::exec("INSERT INTO tst_formula VALUES (1, 'MORVIX', ?, -3.25)", {text});
        ListGrid grid;
        // One text and one number column side by side: "-2+3" as text is changed, while the amount
        // -3.25 must stay as it is.
        grid.setColumns({GridColumn::text("bz", "备注"), GridColumn::number("je", "金额", "0.00")});
        grid.open(ListSource::shopTable("tst_formula"));
        QTemporaryDir dir;
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Csv, dir.filePath("f.csv")), QString());
        const QList<QStringList> rows = parseCsv(readText(dir.filePath("f.csv")));
        QCOMPARE(rows.at(1).at(0), written);
        QCOMPARE(rows.at(1).at(1), QString("-3.25"));
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Text, dir.filePath("f.txt")), QString());
        const QStringList cells = readText(dir.filePath("f.txt")).split("\r\n").at(1).split('\t');
        // A cell that itself contains a tab cannot be found by splitting at tabs, so that row is
        // looked for in the raw text, right after the title line.
        if (!text.startsWith('\t')) {
            QCOMPARE(cells.at(0), written);
            QCOMPARE(cells.at(1), QString("-3.25"));
        } else {
            QVERIFY(readText(dir.filePath("f.txt")).contains("\r\n'\t=1"));
        }
        // This runs once for each data row, and the next one creates the table anew.
        Sql::exec("DROP TABLE tst_formula");
    }

    void everyRowIsWritten()
    {
        Sql::exec("CREATE TABLE tst_many (id INTEGER, SOFT_ZFDMC TEXT, bm TEXT)");
        {
            // The inner block ends the query before the grid reads the table and before it is
            // dropped.
            SqlQuery q;
            q.prepare("INSERT INTO tst_many (id, SOFT_ZFDMC, bm) VALUES (?, 'MORVIX', ?)");
            for (int i = 0; i < 300; ++i)
                q.bind(QVariant(i)).bind(QString("R%1").arg(i)).exec();
        }
        ListGrid grid;
        grid.resize(200, 100); // a few rows on screen, all in the file
        grid.setColumns({GridColumn::text("bm", "编码")});
        grid.open(ListSource::shopTable("tst_many"));
        QTemporaryDir dir;
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Csv, dir.filePath("m.csv")), QString());
        const QList<QStringList> rows = parseCsv(readText(dir.filePath("m.csv")));
        // One title row and 300 data rows.
        QCOMPARE(rows.size(), 301);
        QCOMPARE(rows.last(), QStringList({"R299"}));
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Spreadsheet, dir.filePath("m.xlsx")), QString());
        // The title takes row 1, so R0 is in A2 and R299 in A301.
        QCOMPARE(readWorkbook(dir.filePath("m.xlsx")).value("A301").value, QString("R299"));
        Sql::exec("DROP TABLE tst_many");
    }

    void cellTheWorkbookCannotHoldFails()
    {
        Sql::exec("CREATE TABLE tst_long (id INTEGER, SOFT_ZFDMC TEXT, bz TEXT)");
        // A workbook cell holds at most 32767 characters, and this text has 40000.
        Sql::exec("INSERT INTO tst_long VALUES (1, 'MORVIX', ?)", {QString(40000, QChar(u'长'))});
        ListGrid grid;
        grid.setColumns({GridColumn::text("bz", "备注")});
        grid.open(ListSource::shopTable("tst_long"));
        QTemporaryDir dir;
        const QString path = dir.filePath("long.xlsx");
        const QString error = WriteGridFile(&grid, ExportFormat::Spreadsheet, path);
        // The error names the data row, counted from 1 without the title.
        QVERIFY2(error.startsWith("第1行"), qPrintable(error));
        // A failed export must not leave a partial workbook behind.
        QVERIFY(!QFile::exists(path));
        // The text formats hold it.
        QCOMPARE(WriteGridFile(&grid, ExportFormat::Csv, dir.filePath("long.csv")), QString());
        Sql::exec("DROP TABLE tst_long");
    }

    void failureSaysWhatFailed_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("spreadsheet") << 0;
        QTest::newRow("csv") << 4;
    }
    void failureSaysWhatFailed()
    {
        QFETCH(int, filter);
        FileSpy files;
        MessageSpy msgs;
        // The folder does not exist, so no file can be created in it.
        const QString bad = QStringLiteral("/nonexistent-folder-for-tarn/sub/list");
        files.answers << bad;
        files.filterAnswers << ExportFileFilter().split(";;").at(filter);
        ListGrid grid;
        openGrid(grid);
        ExportGridToFile(&grid);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.lastText().startsWith("数据导出失败："), qPrintable(msgs.lastText()));
        // The message names the path. Any extension is added at the end, so the chosen name is
        // still contained in it.
        QVERIFY(msgs.lastText().contains(bad));
        QVERIFY(!msgs.lastText().contains("Excel"));
    }

    void exportToSpreadsheetProgram()
    {
        QTemporaryDir dir;
        FileSpy files;
        MessageSpy msgs;
        QStringList opened;
        // Takes the place of opening the file in another program and only records the path.
        Seams::setOpenUrlHandler([&](const QString &p) { opened << p; return true; });
        files.answers << dir.filePath("报损");
        ListGrid grid;
        openGrid(grid);
        // The 2 is the first sheet column to fill: 序号 goes to B1, A stays empty and the amount
        // moves from D to E.
        ExportGridToExcel(&grid, 2);
        // Cleared before the checks, because a failing QCOMPARE leaves the function at once and
        // the handler refers to the local list.
        Seams::setOpenUrlHandler({});
        const QString path = dir.filePath("报损.xlsx");
        QCOMPARE(opened, QStringList({path}));
        QCOMPARE(msgs.texts(), QStringList({"数据成功导出到Excel！"}));
        const auto cells = readWorkbook(path);
        QVERIFY(!cells.contains("A1"));
        QCOMPARE(cells.value("B1").value, QString("序号"));
        QCOMPARE(cells.value("C2").value, QString("A1"));
        // The third row has an empty bz. An absent cell would also read as empty here.
        QCOMPARE(cells.value("F4").value, QString());
        QCOMPARE(cells.value("E2").value.toDouble(), 1234.5);
        // Cancelling the dialog writes and opens nothing.
        files.answers << QString();
        ExportGridToExcel(&grid, 1);
        // Still only the success message of the first export.
        QCOMPARE(msgs.shown.size(), 1);
    }

private:
    static QList<GridColumn> columns()
    {
        // The order fixes the indexes used in the checks: row number 0, bm 1, mc 2, je 3, bz 4. A
        // new column in between would shift them and the sheet letters.
        return {GridColumn::rowNumber(), GridColumn::text("bm", "编码", 60), GridColumn::text("mc", "名称", 120),
                GridColumn::number("je", "金额", "0.00", 70), GridColumn::text("bz", "备注")};
    }
    void openGrid(ListGrid &grid)
    {
        // Columns are set before the grid is opened, as in the tests that build their own grid.
        grid.setColumns(columns());
        grid.open(ListSource::shopTable("tst_exp"));
    }

    // A pointer, so that the database is created in initTestCase after initEnvironment and ends in
    // cleanupTestCase, not with the test object.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
