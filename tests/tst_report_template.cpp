// The report template format (read, write, errors) and the display formats.
#include "TestSupport.h"

#include "report/ReportError.h"
#include "report/ReportFormats.h"
#include "report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include "core/common/AmountWords.h"

#include <QTest>

using namespace TestSupport;

namespace {
// A template in the form the writer produces: read and written again it
// must come back byte for byte.
const char *kCanonical =
    "# 测试模板: every kind of object and attribute\n"
    "TARNREPORT 1\n"
    "report title=\"进货 单据\" paper=custom width=241 height=140 orientation=landscape margin-left=5 margin-top=6.5 margin-right=5 margin-bottom=4 font=SimSun size=10.5\n"
    "parameter name=gsmc\n"
    "# a parameter with a default\n"
    "parameter name=kc_title default=库存清单\n"
    "\n"
    "band kind=pageHeader name=PH height=12\n"
    "  text name=title x=0 y=0 w=100 h=8 text={param:gsmc}{param:kc_title} align=center size=15 bold=1\n"
    "  line name=rule x=0 y=10 w=100 h=0 pen=0.5 color=#ff0000\n"
    "end\n"
    "\n"
    "band kind=groupHeader name=GH height=6 group=ywdh\n"
    "  text x=0 y=0 w=50 h=6 text=\"单号 {field:ywdh}\" valign=top italic=1 underline=1\n"
    "end\n"
    "\n"
    "band kind=detail name=D height=6 data=lines visible=0\n"
    "  # the part name wraps and grows\n"
    "  text name=mc x=0 y=0 w=40.25 h=6 text={field:pjmc} wrap=1 grow=1 border=LTRB pen=0.1 fill=#eeeeee\n"
    "  text name=je x=40.25 y=0 w=20 h=6 text={field:je} format=￥,0.00 align=right color=#0000ff font=Serif\n"
    "  box name=frame x=0 y=0 w=60.25 h=6 pen=0.3 fill=#ffffcc\n"
    "  # the end of the detail band\n"
    "end\n"
    "\n"
    "band kind=groupFooter height=6 group=ywdh\n"
    "  text x=0 y=0 w=60 h=6 text=\"小计{sum:je|0.00} {{共}} {count}行 \\\"引号\\\" 第{page}/{pages}页 {today|yyyy年MM月dd日} {row}\"\n"
    "end\n"
    "\n"
    "band kind=reportFooter name=RF height=20\n"
    "  subreport name=SubA x=0 y=2 w=100 h=10 visible=0\n"
    "  text x=0 y=12 w=100 h=8 text=\"多行\\n文本\" wrap=1\n"
    "end\n"
    "\n"
    "# trailing comment\n";
} // namespace

// Exercises the template text format and the display formats through direct calls, with files in a
// temporary directory where loading or saving is the point. Slots ending in _data fill a table,
// and Qt Test runs the slot of the same name once per row, passing columns by name. Templates are
// checked both ways, as parsed fields and as rewritten text. Format tests share one piece of
// global state, the amount-in-words function, which is reset after each run.
class TestReportTemplate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Qt Test calls this after each test function and each data row, even a failed one. An empty
    // function brings back the built-in numerals; without it the stub installed by formats() would
    // still be active in amountInWordsByDefault().
    void cleanup() { ReportFormats::setAmountInWords({}); }

    void canonicalTextRoundTrips()
    {
        const QString text = QString::fromUtf8(kCanonical);
        const ReportTemplate t = ReportTemplate::parse(text, QStringLiteral("x.grf"));
        // The strictest check: comments, blank lines, attribute order, number spelling and the
        // choice to quote must all survive. A title with a space keeps its quotes, while a default
        // without one stays bare.
        QCOMPARE(t.toText(), text);
        QCOMPARE(t.paper, QStringLiteral("custom"));
        // Landscape swaps the two stored sides even though the width is already the larger:
        // width=241 and height=140 give a page 140 wide and 241 high.
        QCOMPARE(t.pageSize(), QSizeF(140, 241)); // landscape of 241 x 140 as given
        QCOMPARE(t.marginTop, 6.5);
        QCOMPARE(t.parameters.size(), 2);
        QCOMPARE(t.parameters[1].defaultValue, QStringLiteral("库存清单"));
        // Bands keep the order of the text, so the indexes below run from 0 for PH through 2 for D
        // to 4 for RF.
        QCOMPARE(t.bands.size(), 5);
        QCOMPARE(t.bands[2].data, QStringLiteral("lines"));
        QVERIFY(!t.bands[2].visible);
        QCOMPARE(t.bands[2].controls[0].w, 40.25);
        QVERIFY(t.bands[2].controls[0].grow);
        QCOMPARE(t.bands[2].controls[1].format, QStringLiteral("￥,0.00"));
        QCOMPARE(t.bands[2].controls[1].color, QColor(0, 0, 255));
        // A comment belongs to the object that follows it and is stored without the "#" but with
        // its leading space. Losing that space would break the round trip above.
        QCOMPARE(t.bands[2].controls[0].comments, QStringList{QStringLiteral(" the part name wraps and grows")});
        // The sub-report shares the control list with texts and boxes, so this text is index 1.
        // The backslash and n in the file become a real line break in memory and are escaped again
        // on writing.
        QCOMPARE(t.bands[4].controls[1].text, QStringLiteral("多行\n文本"));
        // Only the quoting layer is undone here: \" becomes a plain quote, but {{ and }} stay
        // doubled. They are resolved later, when ParseReportText splits the text into parts.
        QVERIFY(t.bands[3].controls[0].text.startsWith(QStringLiteral("小计{sum:je|0.00} {{共}} {count}行 \"引号\" ")));
    }

    void looseSpellingReadsTheSame()
    {
        // Other spacing, quoting, CR LF line ends, a byte order mark and
        // attributes in another order mean the same template.
        const QString loose = QStringLiteral(
            "\xFEFF" "TARNREPORT   1\r\n"
            "report   size=\"9\"  title=\"简单\"\r\n"
            "\r\n"
            "band height=\"6\" kind=detail\r\n"
            "    text text=\"{field:a}\" h=6 w=\"20\" y=0 x=0 bold=true visible=yes\r\n"
            "end\r\n");
        // The size of 9 and visible=yes are absent here because the writer leaves out values equal
        // to the defaults. Attributes also return to the writer's fixed order, and bold=true
        // becomes bold=1.
        const QString canonical = QStringLiteral(
            "TARNREPORT 1\n"
            "report title=简单\n"
            "\n"
            "band kind=detail height=6\n"
            "  text x=0 y=0 w=20 h=6 text={field:a} bold=1\n"
            "end\n");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("loose.grf"));
        QFile f(path);
        // Opened without the Text flag, so the CR LF pairs reach the disk exactly as given on
        // every platform.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(loose.toUtf8());
        // Closing flushes the buffered bytes; loadFile opens the path by itself and could
        // otherwise see an empty file. It also lets f be opened again for reading below.
        f.close();
        const ReportTemplate t = ReportTemplate::loadFile(path);
        QCOMPARE(t.toText(), canonical);
        // Equality holds although the two templates were read under different names, loose.grf and
        // c.grf.
        QCOMPARE(t, ReportTemplate::parse(canonical, QStringLiteral("c.grf")));
        t.saveFile(path);
        // Again without the Text flag, so a CR left behind by saveFile would show up in the
        // comparison.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), canonical);
    }

    void brokenTemplatesNameFileAndLine_data()
    {
        // Column names and types must match the QFETCH calls in the test. The expected text is a
        // fragment of the message, so a row may leave out the line number where only the reason
        // matters.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a template") << "hello" << "第1行有误：不是报表模板";
        QTest::newRow("newer version") << "TARNREPORT 2" << "第1行有误：不支持的模板版本2";
        QTest::newRow("unknown object") << "TARNREPORT 1\nband kind=detail height=6\n  texx x=0\nend" << "第3行有误：未知的对象\"texx\"";
        QTest::newRow("control outside a band") << "TARNREPORT 1\ntext x=0 y=0 w=1 h=1" << "第2行有误：控件须写在栏(band)之内";
        QTest::newRow("band without end") << "TARNREPORT 1\nband kind=detail height=6" << "有误：栏[]没有以end结束";
        QTest::newRow("stray end") << "TARNREPORT 1\nend" << "第2行有误：多余的end";
        QTest::newRow("unknown attribute") << "TARNREPORT 1\nband kind=detail height=6 colour=1\nend" << "第2行有误：未知的属性colour";
        QTest::newRow("bad number") << "TARNREPORT 1\nband kind=detail height=abc\nend" << "第2行有误：属性height的值\"abc\"无效";
        // Negative sizes are refused, but zero is not: the canonical template has a line with h=0.
        QTest::newRow("negative width") << "TARNREPORT 1\nband kind=detail\n text x=0 y=0 w=-1 h=1\nend" << "第3行有误：属性w的值\"-1\"无效";
        QTest::newRow("bad band kind") << "TARNREPORT 1\nband kind=middle\nend" << "第2行有误：属性kind的值\"middle\"无效";
        QTest::newRow("bad colour") << "TARNREPORT 1\nband kind=detail\n line x=0 y=0 w=1 h=0 color=red\nend" << "第3行有误：属性color的值\"red\"无效";
        // References inside a text are checked while the template is read, so a misspelled one
        // fails at load, with its line, and not first when a report is printed.
        QTest::newRow("unknown reference") << "TARNREPORT 1\nband kind=detail\n text x=0 y=0 w=1 h=1 text={fld:a}\nend" << "第3行有误：未知的引用{fld:a}";
        QTest::newRow("field without name") << "TARNREPORT 1\nband kind=detail\n text x=0 y=0 w=1 h=1 text={field}\nend" << "引用{field}缺少名称";
        QTest::newRow("unclosed brace") << "TARNREPORT 1\nband kind=detail\n text x=0 y=0 w=1 h=1 text={field:a\nend" << "第3行有误：文本\"{field:a\"中的\"{\"没有结束";
        QTest::newRow("unknown format") << "TARNREPORT 1\nband kind=detail\n text x=0 y=0 w=1 h=1 format=abc\nend" << "无法识别的显示格式\"abc\"";
        // A quoted value can't run on to the next line; a line break inside a value has to be
        // written as \n.
        QTest::newRow("unclosed quote") << "TARNREPORT 1\nreport title=\"abc\n" << "第2行有误：属性title的引号没有结束";
        QTest::newRow("duplicate attribute") << "TARNREPORT 1\nband kind=detail height=1 height=2\nend" << "属性height重复";
        QTest::newRow("duplicate parameter") << "TARNREPORT 1\nparameter name=a\nparameter name=a" << "第3行有误：参数a重复";
        // The brackets hold the band's name and are empty here because the band has none.
        QTest::newRow("group band without field") << "TARNREPORT 1\nband kind=groupHeader\nend" << "分组栏[]没有指定分组字段";
        QTest::newRow("sub-report without name") << "TARNREPORT 1\nband kind=detail\n subreport x=0 y=0 w=1 h=1\nend" << "子报表控件必须有名称";
        QTest::newRow("empty file") << "" << "文件是空的";
    }
    void brokenTemplatesNameFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The non-ASCII file name also checks that the path reaches the message undamaged.
        const QString path = dir.filePath(QStringLiteral("坏模板.grf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        // A plain try block is used because the message itself is examined, which
        // QVERIFY_THROWS_EXCEPTION would not allow. QFAIL records the failure and returns without
        // throwing, so the handler below can't swallow it.
        try {
            ReportTemplate::loadFile(path);
            QFAIL("a broken template was accepted");
        } catch (const ReportError &e) {
            // The path is converted because messages show native separators, which are backslashes
            // on Windows while QTemporaryDir returns forward slashes.
            QVERIFY2(e.text().startsWith(QStringLiteral("报表模板文件[%1]").arg(QDir::toNativeSeparators(path))), qPrintable(e.text()));
            QVERIFY2(e.text().contains(expected), qPrintable(e.text()));
        }
    }

    void missingOrUnreadableFileIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jhd.grf"));
        // Must run before the file is created at this same path further down.
        try {
            ReportTemplate::loadFile(path);
            QFAIL("a missing template was accepted");
        } catch (const ReportError &e) {
            QCOMPARE(e.text(), QStringLiteral("报表模板文件[%1]不存在！").arg(QDir::toNativeSeparators(path)));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes FF and FE can't occur in UTF-8. Loading has to refuse them instead of putting
        // replacement characters into the title.
        f.write("TARNREPORT 1\nreport title=\xff\xfe\n");
        f.close();
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportTemplate::loadFile(path));
        // A template is never written half: a folder that does not exist fails whole.
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportTemplate().saveFile(dir.filePath(QStringLiteral("no/such/dir/a.grf"))));
    }

    void attributesAreCheckedWhenSet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Accepted means setAttribute returned an empty message. Stored is what attribute() gives
        // back afterwards; for a refused value that is still the default, such as left or #000000.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        // Numbers are rounded when read back as text, here from 12.34567 to 12.3457.
        QTest::newRow("width") << "w" << "12.34567" << true << "12.3457";
        QTest::newRow("align") << "align" << "RIGHT" << true << "right";
        QTest::newRow("bad align") << "align" << "middle" << false << "left";
        QTest::newRow("border all") << "border" << "all" << true << "LTRB";
        // Border letters are accepted in either case and any order, then stored as capitals in the
        // order LTRB, so "bl" becomes "LB".
        QTest::newRow("border order") << "border" << "bl" << true << "LB";
        // One bad letter refuses the whole value; the valid L is not kept.
        QTest::newRow("bad border") << "border" << "LX" << false << "";
        // An empty fill is valid and means no fill, whereas color below must hold a colour.
        QTest::newRow("fill none") << "fill" << "" << true << "";
        QTest::newRow("fill colour") << "fill" << "#A0B0C0" << true << "#a0b0c0";
        QTest::newRow("colour none refused") << "color" << "" << false << "#000000";
        QTest::newRow("bool") << "bold" << "true" << true << "1";
        QTest::newRow("bad bool") << "bold" << "maybe" << false << "0";
        QTest::newRow("text reference") << "text" << "{sum:je|￥0.00}" << true << "{sum:je|￥0.00}";
        QTest::newRow("bad text") << "text" << "a}b" << false << "";
        QTest::newRow("unknown") << "pen-style" << "dash" << false << "";
    }
    void attributesAreCheckedWhenSet()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        // A fresh control for each row, so a refused value is compared with the untouched default.
        ReportControl c;
        QCOMPARE(c.setAttribute(key, value).isEmpty(), accepted);
        QCOMPARE(c.attribute(key), stored);
    }

    void textReferences()
    {
        // Splits into five parts: 合计, the sum of je, {x}第, the page number and 页. The doubled
        // braces become single ones and merge with the literal text after them, so they don't
        // start a part of their own.
        const QList<ReportTextPart> parts = ParseReportText(QStringLiteral("合计{sum:je|￥0.00}{{x}}第{page}页"));
        QCOMPARE(parts.size(), 5);
        QCOMPARE(parts[4].text, QStringLiteral("页"));
        QCOMPARE(parts[0].text, QStringLiteral("合计"));
        QCOMPARE(int(parts[1].kind), int(ReportTextPart::Kind::Sum));
        QCOMPARE(parts[1].text, QStringLiteral("je"));
        QCOMPARE(parts[1].format, QStringLiteral("￥0.00"));
        QCOMPARE(parts[2].text, QStringLiteral("{x}第"));
        QCOMPARE(int(parts[3].kind), int(ReportTextPart::Kind::Page));
        // A page reference takes no name, so one given after the colon is an error, the reverse of
        // {field} without a name.
        QVERIFY_THROWS_EXCEPTION(ReportError, ParseReportText(QStringLiteral("{page:3}")));
    }

    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money grouped") << QVariant("1234567.5") << "￥,0.00" << "￥1,234,567.50";
        QTest::newRow("money small") << QVariant("12.5") << "￥,0.00" << "￥12.50";
        QTest::newRow("four places") << QVariant(12.5) << "0.0000" << "12.5000";
        // A tie rounds away from zero, so 2.345 gives 2.35 and, in the next row, -2.345 gives
        // -2.35 with the minus sign ahead of the currency sign.
        QTest::newRow("half away from zero") << QVariant("2.345") << "0.00" << "2.35";
        QTest::newRow("negative half away") << QVariant("-2.345") << "￥0.00" << "-￥2.35";
        // The sign is decided after rounding: -0.004 rounds to zero at two places and loses its
        // minus.
        QTest::newRow("no negative zero") << QVariant("-0.004") << "0.00" << "0.00";
        QTest::newRow("optional decimals") << QVariant("1.50") << "#,##0.##" << "1.5";
        QTest::newRow("money with a negative section") << QVariant("3188.75") << "￥,0.00;-￥,0.00" << "￥3,188.75";
        // The part after the semicolon serves negative values and brings its own minus. The number
        // goes in without its sign, or two would be printed.
        QTest::newRow("negative section used") << QVariant("-3188.75") << "￥,0.00;-￥,0.00" << "-￥3,188.75";
        QTest::newRow("no integer digit") << QVariant("0.5") << "#.##" << "0.5";
        // With # alone a zero prints nothing at all, yet 0.5 in the row above still gets its
        // leading 0.
        QTest::newRow("zero without digits") << QVariant("0") << "#.##" << "";
        QTest::newRow("whole number") << QVariant(7) << "0" << "7";
        // The percent sign is plain text after the number; 17 is not multiplied by 100.
        QTest::newRow("suffix") << QVariant("17") << "0%" << "17%";
        // As a double the sum is slightly above 0.3, and that excess must not show in the result.
        QTest::newRow("exact binary trap") << QVariant(0.1 + 0.2) << "0.00" << "0.30";
        // A value that is not a number passes through a number format unchanged, and likewise 下周
        // through a date format below.
        QTest::newRow("text left alone") << QVariant("见备注") << "0.00" << "见备注";
        QTest::newRow("empty stays empty") << QVariant("") << "￥0.00" << "";
        QTest::newRow("null stays empty") << QVariant() << "￥0.00" << "";
        QTest::newRow("date") << QVariant("2024-03-05") << "yyyy年MM月dd日" << "2024年03月05日";
        QTest::newRow("stamp date part") << QVariant("2024-03-05 14:07:09") << "yyyy-MM-dd" << "2024-03-05";
        QTest::newRow("stamp time part") << QVariant("2024-03-05 14:07:09") << "hh:mm:ss" << "14:07:09";
        QTest::newRow("date value") << QVariant(QDate(2023, 12, 31)) << "yyyy/MM/dd" << "2023/12/31";
        QTest::newRow("not a date") << QVariant("下周") << "yyyy-MM-dd" << "下周";
        QTest::newRow("plain double") << QVariant(2.5) << "" << "2.5";
        QTest::newRow("plain text") << QVariant("O'Brien") << "" << "O'Brien";
        QTest::newRow("plain date") << QVariant(QDate(2024, 1, 2)) << "" << "2024-01-02";
        // The result comes from the stub in formats(), which receives 1005 as a Decimal and prints
        // it with two places. This tests the hand-over without depending on the wording of the
        // numerals.
        QTest::newRow("words") << QVariant("1005") << "大写" << "W<1005.00>";
        QTest::newRow("words of text left alone") << QVariant("无") << "大写" << "无";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // Installed for every row, but it shows only where the format is 大写 and the value is a
        // number.
        ReportFormats::setAmountInWords([](const Decimal &d) { return QStringLiteral("W<") + d.toString(2) + QLatin1Char('>'); });
        QCOMPARE(ReportFormats::apply(value, format), expected);
    }

    void amountInWordsByDefault()
    {
        // Without a stub "大写" prints the program's own capital numerals.
        QCOMPARE(ReportFormats::apply(QVariant("1005.50"), QStringLiteral("大写")), AmountInChineseWords(Decimal::fromString("1005.5")));
        // A literal beside the comparison above, which would still pass if both sides were wrong
        // in the same way. In 1005.50 the two empty places between 1 and 5 give a single 零, and 整
        // closes the amount after 伍角.
        QCOMPARE(ReportFormats::apply(QVariant("1005.50"), QStringLiteral("大写")), QStringLiteral("壹仟零伍圆伍角整"));
        // check() returns the error text, so an empty result means the format is valid.
        QVERIFY(!ReportFormats::check(QStringLiteral("abc")).isEmpty());
        QVERIFY(ReportFormats::check(QStringLiteral("￥,0.00")).isEmpty());
    }
};

// Generates main(), which runs the slots in order of declaration. The moc output is included after
// it because a Q_OBJECT class declared in a .cpp file needs its meta-object code in the same unit.
QTEST_MAIN(TestReportTemplate)
#include "tst_report_template.moc"
