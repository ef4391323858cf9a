// Rendering reports: parameters, sections, sub-reports, hidden controls and
// bands, groups, page numbers; the preview/print decision, PDF output, the
// messages for missing or broken templates, and sections read from the
// database on both engines.
#include "TestSupport.h"

#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using namespace TestSupport;

namespace {

// 100 x 100 mm, margins 10, page header and footer 10 each: 60 mm of body
// a page. The report header takes 5 of them on the first page, so the
// first page holds 9 detail rows of 6 mm and the next ones 10.
const char *kMain =
    "TARNREPORT 1\n"
    "report title=测试报表 paper=custom width=100 height=100\n"
    "parameter name=gsmc\n"
    "parameter name=title default=默认标题\n"
    "parameter name=secret\n"
    "band kind=pageHeader name=PH height=10\n"
    "  text name=hTitle x=0 y=0 w=80 h=5 text={param:gsmc}{param:title}\n"
    "  text name=hPage x=0 y=5 w=80 h=5 text=第{page}页/共{pages}页\n"
    "end\n"
    "band kind=reportHeader name=RH height=5\n"
    "  text name=rhFirst x=0 y=0 w=80 h=5 text=首行{field:mc}\n"
    "end\n"
    "band kind=detail name=D height=6\n"
    "  text name=dRow x=0 y=0 w=10 h=6 text={row}\n"
    "  text name=dMc x=10 y=0 w=40 h=6 text={field:mc}\n"
    "  text name=dJe x=50 y=0 w=20 h=6 text={field:je} format=￥,0.00\n"
    "  text name=dSecret x=70 y=0 w=10 h=6 text=密{param:secret} visible=0\n"
    "end\n"
    "band kind=reportFooter name=RF1 height=6\n"
    "  text name=fSum x=0 y=0 w=80 h=6 text=合计{sum:je|￥,0.00}共{count}行\n"
    "end\n"
    "band kind=reportFooter name=RF2 height=10\n"
    "  text name=fBefore x=0 y=0 w=80 h=4 text=子报表之前\n"
    "  subreport name=SubA x=5 y=4 w=70 h=2\n"
    "  text name=fAfter x=0 y=6 w=80 h=4 text=子报表之后\n"
    "end\n"
    "band kind=pageFooter name=PF height=10\n"
    "  text name=pfText x=0 y=0 w=80 h=10 text=页脚{param:gsmc}\n"
    "end\n";

// The sub-report: its own parameter, its own section "lines" and its own
// page header, which a sub-report does not print.
const char *kSub =
    "TARNREPORT 1\n"
    "parameter name=sp\n"
    "band kind=pageHeader height=5\n"
    "  text name=subPageHeader x=0 y=0 w=60 h=5 text=不应出现\n"
    "end\n"
    "band kind=reportHeader height=5\n"
    "  text name=subHead x=0 y=0 w=60 h=5 text=子{param:sp}\n"
    "end\n"
    "band kind=detail data=lines height=4\n"
    "  text name=subLine x=0 y=0 w=60 h=4 text={field:fymc}={field:je|0.00}\n"
    "  box name=subBox x=0 y=0 w=60 h=4\n"
    "end\n";

// Gives n rows named R1 to Rn with amounts that grow by 0.1. The page on which a row name is found
// therefore tells where the page breaks fell.
ReportRows mainRows(int n)
{
    ReportRows r;
    r.columns = {QStringLiteral("MC"), QStringLiteral("JE")}; // upper case: fields match without regard to case
    // One decimal unit is 0.0001, so row i gets i * 1000 units: row 1 is 0.1 and row 25 is 2.5.
    // The 25 rows add up to 325 * 0.1 = 32.5. The amounts are passed as text, not as binary
    // floating point, so the expected sums are exact.
    for (int i = 1; i <= n; ++i)
        r.rows << QVariantList{QStringLiteral("R%1").arg(i), QStringLiteral("%1").arg(Decimal::fromUnits(i * 1000).toString())};
    return r;
}

// The report most tests start from. The parameter title is left unset on purpose of its default,
// and secret is set although the control that prints it is hidden. Both templates are parsed from
// text, so no file in the Report folder is involved.
Report mainReport(int rows = 25)
{
    Report sub = Report::fromTemplate(ReportTemplate::parse(QString::fromUtf8(kSub), QStringLiteral("sub.grf")), QStringLiteral("sub.grf"));
    sub.setParameter(QStringLiteral("sp"), QStringLiteral("参数"));
    // The section name is the one in the sub-report's data=lines. 12.345 lies exactly halfway
    // between two cents and shows the rounding: it has to print as 12.35.
    sub.setSection(QStringLiteral("lines"),
                   ReportRows{{QStringLiteral("fymc"), QStringLiteral("je")},
                              {{QStringLiteral("拖车费"), QStringLiteral("50")}, {QStringLiteral("材料费"), QStringLiteral("12.345")}}});
    Report r = Report::fromTemplate(ReportTemplate::parse(QString::fromUtf8(kMain), QStringLiteral("main.grf")), QStringLiteral("main.grf"));
    r.setParameter(QStringLiteral("gsmc"), QStringLiteral("汽修厂"));
    r.setParameter(QStringLiteral("secret"), QStringLiteral("X"));
    r.setSection(QStringLiteral("detail"), mainRows(rows));
    // The name must be that of the subreport control in the template; the control fixes where the
    // sub-report is placed.
    r.setSubReport(QStringLiteral("SubA"), sub);
    return r;
}

// QVERIFY marks the running test as failed and returns from this helper only, so the caller still
// goes on to its next statement.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Captures every report sent to the preview or the printer.
struct OutputSpy {
    // docs and modes grow together: the entries at the same index describe the same output.
    QList<RenderedReport> docs;
    QList<ReportPrinter::Mode> modes;
    OutputSpy()
    {
        // The handler stands in for the preview window and the printer. Returning true reports
        // success, which is what makes ReportPrinter::output() succeed in the tests. It captures
        // this, so the spy must stay at one address and be alive while output runs.
        ReportPrinter::setOutputHandler([this](const RenderedReport &d, ReportPrinter::Mode m) {
            docs << d;
            modes << m;
            return true;
        });
    }
    // Taking the handler out again is necessary, because it would otherwise keep a pointer to a
    // destroyed spy. The handler is a single global setting, so use one spy at a time.
    ~OutputSpy() { ReportPrinter::setOutputHandler({}); }
};

} // namespace

class TestReportRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Runs after each test function and after each data row. The amount-in-words function and the
    // printpreview parameter are global, and a value left behind would change how later tests
    // print.
    void cleanup()
    {
        ReportFormats::setAmountInWords({});
        SystemParameters().printpreview.clear();
    }

    void parametersSectionsAndSubReportOnTheirPages()
    {
        // The 60 mm body fills as follows. Page 1: 5 + 9 * 6 = 59. Page 2: 10 * 6 = 60. Page 3: 6
        // rows make 36, the sums 42, the text above the sub-report 46, and the sub-report adds 5 +
        // 2 * 4 = 13, giving 59. The 4 mm text below it would reach 63 and moves to page 4.
        const RenderedReport doc = mainReport().render();
        // 9 rows on page 1, 10 on page 2, 6 rows, the sums, the part of the
        // footer above the sub-report and the sub-report on page 3; the part
        // below it does not fit and starts page 4.
        QCOMPARE(doc.pageCount(), 4);
        QCOMPARE(doc.pageSize, QSizeF(100, 100));
        // Page header texts come first and the page footer text last on a page, and page 4 has
        // both although it holds no detail rows. Page 1 already names the total of 4, so the total
        // has to be known before the header texts are final.
        for (int p = 0; p < 4; ++p) {
            const QStringList t = doc.texts(p);
            QCOMPARE(t.first(), QStringLiteral("汽修厂默认标题"));  // the default of an unset parameter
            QCOMPARE(t.at(1), QStringLiteral("第%1页/共4页").arg(p + 1));
            QCOMPARE(t.last(), QStringLiteral("页脚汽修厂"));
        }
        // A field in the report header takes its value from the first row. The template asks for
        // mc and the column is called MC.
        QCOMPARE(doc.texts(0).at(2), QStringLiteral("首行R1"));
        QCOMPARE(doc.pages[0].textsOf(QStringLiteral("dMc")).size(), 9);
        QCOMPARE(doc.pages[1].textsOf(QStringLiteral("dMc")).size(), 10);
        // pageOf() counts pages from 0 and gives -1 for a text that is on no page.
        QCOMPARE(doc.pageOf(QStringLiteral("R9")), 0);
        QCOMPARE(doc.pageOf(QStringLiteral("R10")), 1);
        QCOMPARE(doc.pageOf(QStringLiteral("R20")), 2);
        // {row} keeps counting across page breaks: page 1 ended with row 9.
        QCOMPARE(doc.pages[1].textsOf(QStringLiteral("dRow")).first(), QStringLiteral("10"));
        QCOMPARE(doc.pages[2].textsOf(QStringLiteral("dJe")).last(), QStringLiteral("￥2.50"));
        // 0.1 + 0.2 + ... + 2.5, exactly
        QCOMPARE(doc.pageOf(QStringLiteral("合计￥32.50共25行")), 2);
        QCOMPARE(doc.pageOf(QStringLiteral("子报表之前")), 2);
        QCOMPARE(doc.pageOf(QStringLiteral("子参数")), 2);
        QCOMPARE(doc.pageOf(QStringLiteral("拖车费=50.00")), 2);
        // The subreport control is only 2 mm high in the template, yet both lines print: the
        // sub-report takes the height it needs and pushes what is below it down.
        QCOMPARE(doc.pageOf(QStringLiteral("材料费=12.35")), 2);
        QCOMPARE(doc.pageOf(QStringLiteral("子报表之后")), 3);
        QCOMPARE(doc.pageOf(QStringLiteral("不应出现")), -1);
        QCOMPARE(doc.pageOf(QStringLiteral("密X")), -1); // hidden in the template

        // The sub-report sits at its control: 10 mm margin + 5 mm control left.
        for (const RenderedItem &it : doc.pages[2].items) {
            if (it.name == QLatin1String("subLine"))
                QCOMPARE(it.rect.left(), 15.0);
            if (it.name == QLatin1String("fSum")) // after 6 rows: 10 + 10 + 6 * 6
                QCOMPARE(it.rect.top(), 56.0);
        }
        // The first row of page 2 starts right under the page header.
        for (const RenderedItem &it : doc.pages[1].items)
            if (it.text == QLatin1String("R10"))
                QCOMPARE(it.rect.top(), 20.0);
    }

    // Each row names an action for the switch in the test, the texts that must be on the page and
    // those that must not. Row 0 is the baseline and matches no case, so the report stays as
    // built.
    void hidingControlsAndBands_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("nothing hidden") << 0 << QStringList{"合计￥1.00共4行", "子报表之前", "首行R1"} << QStringList{"密X"};
        // The template says visible=0 for this control; the setting made in code takes precedence
        // over it.
        QTest::newRow("control shown by the screen") << 1 << QStringList{"密X"} << QStringList{};
        QTest::newRow("control hidden by the screen") << 2 << QStringList{"R1"} << QStringList{"￥0.10", "￥0.40"};
        QTest::newRow("report footer 1 hidden") << 3 << QStringList{"子报表之前"} << QStringList{"合计￥1.00共4行"};
        // Hiding the band takes away the texts before and after the sub-report too. Compare the
        // row that hides only the control, where both of those texts stay.
        QTest::newRow("band holding the sub-report") << 4 << QStringList{"合计￥1.00共4行"}
                                                     << QStringList{"子报表之前", "子参数", "拖车费=50.00", "子报表之后"};
        QTest::newRow("band by name") << 5 << QStringList{"R1"} << QStringList{"首行R1"};
        QTest::newRow("sub-report control hidden") << 6 << QStringList{"子报表之前", "子报表之后"}
                                                   << QStringList{"子参数", "拖车费=50.00"};
        // Only the line control of the sub-report goes; its own heading with the parameter still
        // prints.
        QTest::newRow("control inside the sub-report") << 7 << QStringList{"子参数"} << QStringList{"拖车费=50.00"};
        QTest::newRow("footer shown again") << 8 << QStringList{"合计￥1.00共4行"} << QStringList{};
    }
    void hidingControlsAndBands()
    {
        QFETCH(int, action);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // With 4 rows everything fits on one page: 5 + 24 + 6 + 4 + 13 + 4 = 56 of 60 mm. The
        // amounts 0.1 to 0.4 add up to 1.00.
        Report r = mainReport(4);
        switch (action) {
        case 1: r.setControlVisible(QStringLiteral("dSecret"), true); break;
        case 2: r.setControlVisible(QStringLiteral("dJe"), false); break;
        // Report footers are numbered from 1 in template order, so 1 is RF1 with the sums and RF2
        // stays.
        case 3: r.setReportFooterVisible(1, false); break;
        // The band is found through a control it contains, so the caller need not know the band's
        // own name.
        case 4: r.setBandHoldingVisible(QStringLiteral("SubA"), false); break;
        case 5: r.setBandVisible(QStringLiteral("RH"), false); break;
        case 6: r.setControlVisible(QStringLiteral("SubA"), false); break;
        case 7: {
            // Works on a copy and sets it again under the same name, which replaces the earlier
            // sub-report.
            Report sub = *r.subReport(QStringLiteral("SubA"));
            sub.setControlVisible(QStringLiteral("subLine"), false);
            r.setSubReport(QStringLiteral("SubA"), sub);
            break;
        }
        // Hiding must be reversible: the last call decides.
        case 8:
            r.setReportFooterVisible(1, false);
            r.setReportFooterVisible(1, true);
            break;
        }
        const RenderedReport doc = r.render();
        QCOMPARE(doc.pageCount(), 1);
        // The second argument puts the text in question into the failure output, since the loop
        // would otherwise not tell which one failed.
        for (const QString &t : present)
            QVERIFY2(doc.pageOf(t) == 0, qPrintable(t));
        for (const QString &t : absent)
            QVERIFY2(doc.pageOf(t) < 0, qPrintable(t));
    }

    void groupsWithHeadersFootersAndSums()
    {
        const QString text = QStringLiteral(
            "TARNREPORT 1\n"
            "band kind=groupHeader group=ywdh height=5\n"
            "  text x=0 y=0 w=50 h=5 text=单号{field:ywdh}\n"
            "end\n"
            "band kind=detail height=5\n"
            "  text x=0 y=0 w=50 h=5 text={field:pjmc}\n"
            "end\n"
            "band kind=groupFooter group=ywdh height=5\n"
            "  text x=0 y=0 w=50 h=5 text=小计{count}行{sum:je|0.00}\n"
            "end\n"
            "band kind=reportFooter height=5\n"
            "  text x=0 y=0 w=50 h=5 text=总计{count}行{sum:je|0.00}\n"
            "end\n");
        Report r = Report::fromTemplate(ReportTemplate::parse(text, QStringLiteral("g.grf")), QStringLiteral("g.grf"));
        r.setSection(QStringLiteral("detail"),
                     ReportRows{{QStringLiteral("ywdh"), QStringLiteral("pjmc"), QStringLiteral("je")},
                                {{"XS1", "机油", "1.10"}, {"XS1", "滤芯", "2.20"}, {"XS2", "刹车片", "0.05"}}});
        // A change of ywdh closes one group and opens the next. {count} and {sum} start afresh for
        // each group, giving 1.10 + 2.20 = 3.30 for XS1 and 0.05 for XS2, while the same
        // placeholders in the report footer cover all three rows: 3.35.
        QCOMPARE(r.render().texts(0), (QStringList{"单号XS1", "机油", "滤芯", "小计2行3.30", "单号XS2", "刹车片", "小计1行0.05",
                                                   "总计3行3.35"}));
        // No rows: no group bands, the totals still print.
        r.setSection(QStringLiteral("detail"), ReportRows{{QStringLiteral("ywdh"), QStringLiteral("pjmc"), QStringLiteral("je")}, {}});
        // A section with columns but no rows is valid data and prints zero totals. That differs
        // from a section that was never set, which is an error in
        // failuresAreShownAndNothingIsPrinted().
        QCOMPARE(r.render().texts(0), QStringList{"总计0行0.00"});
    }

    void growingTextPushesTheRowsBelow()
    {
        const QString text = QStringLiteral(
            "TARNREPORT 1\n"
            "band kind=detail height=6\n"
            "  text name=mc x=0 y=0 w=20 h=6 text={field:mc} grow=1\n"
            "end\n");
        Report r = Report::fromTemplate(ReportTemplate::parse(text, QStringLiteral("g.grf")), QStringLiteral("g.grf"));
        r.setSection(QStringLiteral("detail"),
                     ReportRows{{QStringLiteral("mc")}, {{QStringLiteral("短")}, {QStringLiteral("前制动片总成前制动片总成前制动片总成前制动片总成")}, {QStringLiteral("下一行")}}});
        const RenderedReport doc = r.render();
        const QList<RenderedItem> &items = doc.pages[0].items;
        // The count is checked first because the lines below index the items directly.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].rect.height(), 6.0);
        // The long text wraps inside its 20 mm width, so the row gets higher than the template's 6
        // mm. How much higher depends on the font, so no exact value is expected.
        QVERIFY(items[1].rect.height() > 6.0);
        // The next row must start exactly where the grown one ends, with neither overlap nor gap.
        QCOMPARE(items[2].rect.top(), items[1].rect.bottom());
    }

    void previewOrPrintFollowsTheParameter_data()
    {
        QTest::addColumn<QString>("printpreview");
        QTest::addColumn<int>("mode");
        // Only an upper-case Y opens the preview; the other values tested, the lower-case letter
        // included, go to the printer.
        QTest::newRow("Y previews") << "Y" << int(ReportPrinter::Mode::Preview);
        QTest::newRow("N prints") << "N" << int(ReportPrinter::Mode::Print);
        QTest::newRow("empty prints") << "" << int(ReportPrinter::Mode::Print);
        QTest::newRow("lower-case y prints") << "y" << int(ReportPrinter::Mode::Print);
    }
    void previewOrPrintFollowsTheParameter()
    {
        QFETCH(QString, printpreview);
        QFETCH(int, mode);
        // Writes to the shared parameters, which cleanup() clears again after each row.
        SystemParameters().printpreview = printpreview;
        OutputSpy out;
        MessageSpy msgs;
        QVERIFY(ReportPrinter::output(mainReport(3)));
        QCOMPARE(out.docs.size(), 1);
        QCOMPARE(int(out.modes.first()), mode);
        QCOMPARE(out.docs.first().pageOf(QStringLiteral("R3")), 0);
        QVERIFY(msgs.shown.isEmpty());
    }

    void failuresAreShownAndNothingIsPrinted_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        // %1 and %2 are filled in by the test with the path of the file at fault. The last two
        // messages name the template instead, as those faults lie in the data and not in a file.
        QTest::newRow("template missing") << 0 << "报表模板文件[%1]不存在！";
        QTest::newRow("template broken") << 1 << "报表模板文件[%1]第2行有误：未知的对象\"band2\"";
        QTest::newRow("sub-report template missing") << 2 << "报表模板文件[%2]不存在！";
        QTest::newRow("section not given") << 3 << "报表模板[main.grf]的数据段[detail]没有提供数据";
        QTest::newRow("field not in the rows") << 4 << "报表模板[main.grf]的控件[dJe]引用的字段[je]不在数据段[detail]中";
    }
    void failuresAreShownAndNothingIsPrinted()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        const QString folder = ReportFolder();
        const QString missing = QDir(folder).filePath(QStringLiteral("no_such_file.grf"));
        const QString broken = QDir(folder).filePath(QStringLiteral("broken.grf"));
        writeFile(broken, "TARNREPORT 1\nband2 kind=detail\n");
        Report r = mainReport(3);
        switch (fault) {
        // Building a Report from a missing or broken file does not stop the program; the error
        // stays with the object and is shown when it is output.
        case 0: r = Report(QStringLiteral("no_such_file.grf")); break;
        case 1: r = Report(QStringLiteral("broken.grf")); break;
        // The main report is complete here. A sub-report that cannot be loaded is enough to stop
        // the whole output.
        case 2: r.setSubReport(QStringLiteral("SubA"), Report(QStringLiteral("no_such_file.grf"))); break;
        // Rebuilding the report from its layout keeps the bands but not the data given to it, so
        // the detail band has no section to read.
        case 3: r.setSection(QStringLiteral("other"), mainRows(1)); r = Report::fromTemplate(r.layout(), QStringLiteral("main.grf")); break;
        // The rows have mc but not je, and dJe is the control in the detail band that refers to
        // it.
        case 4: r.setSection(QStringLiteral("detail"), ReportRows{{QStringLiteral("mc")}, {{QStringLiteral("a")}}}); break;
        }
        OutputSpy out;
        MessageSpy msgs;
        // Three things must hold together: output() returns false, the handler received nothing,
        // not even the pages before the fault, and the user saw exactly one message.
        QVERIFY(!ReportPrinter::output(r));
        QVERIFY(out.docs.isEmpty());
        QCOMPARE(msgs.shown.size(), 1);
        // For %1 the path is that of broken.grf in fault 1 and of no_such_file.grf otherwise.
        // Paths are shown with the platform's separators, so the expected text is built the same
        // way.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(fault == 1 ? broken : missing))
                                                                      : message.contains(QLatin1String("%2")) ? QString(message).replace(QStringLiteral("%2"), QDir::toNativeSeparators(missing)) : message;
        QVERIFY2(msgs.lastText().startsWith(expected), qPrintable(msgs.lastText()));
    }

    void sectionQueriesRunWithBoundValues()
    {
        // Must outlive every query in this test, so it is declared before the table is created.
        FreshDatabase fdb;
        Sql::exec(QStringLiteral("CREATE TABLE rpt_line (id INTEGER, ywdh TEXT, khmc TEXT, je NUMERIC(18,4))"));
        // The values contain characters with a meaning in SQL: a quote, a percent sign and, in row
        // 4, a key that would select every row if it were pasted into the statement.
        const QVariantList rows[] = {
            {1, "XS1", "O'Brien", "0.1"}, {2, "XS1", "张三%", "0.2"}, {3, "XS2", "李四", "9"}, {4, "XS1' OR '1'='1", "x", "100"}};
        for (const QVariantList &v : rows)
            Sql::exec(QStringLiteral("INSERT INTO rpt_line (id, ywdh, khmc, je) VALUES (?, ?, ?, ?)"), v);
        const QString text = QStringLiteral(
            "TARNREPORT 1\n"
            "band kind=detail height=5\n"
            "  text name=d x=0 y=0 w=50 h=5 text={field:khmc}:{field:je|0.00}\n"
            "end\n"
            "band kind=reportFooter height=5\n"
            "  text name=s x=0 y=0 w=50 h=5 text={sum:je|￥0.00}\n"
            "end\n");
        Report r = Report::fromTemplate(ReportTemplate::parse(text, QStringLiteral("q.grf")), QStringLiteral("q.grf"));
        // The value is passed apart from the SQL text, one for each question mark. The columns the
        // query returns become the fields of the section, so it has to select both khmc and je.
        r.setSection(QStringLiteral("detail"), ReportQuery{QStringLiteral("SELECT khmc, je FROM rpt_line WHERE ywdh = ? ORDER BY id"),
                                                           {QStringLiteral("XS1")}});
        OutputSpy out;
        MessageSpy msgs;
        QVERIFY(ReportPrinter::output(r));
        // 0.1 + 0.2 prints as 0.30, and XS2 is not among the rows.
        QCOMPARE(out.docs.first().texts(0), (QStringList{"O'Brien:0.10", "张三%:0.20", "￥0.30"}));

        // A value that looks like SQL is a value.
        r.setSection(QStringLiteral("detail"), ReportQuery{QStringLiteral("SELECT khmc, je FROM rpt_line WHERE ywdh = ? ORDER BY id"),
                                                           {QStringLiteral("XS1' OR '1'='1")}});
        QVERIFY(ReportPrinter::output(r));
        // Exactly one line: the key was compared as a whole and matched only the row that stores
        // the same text.
        QCOMPARE(out.docs.last().texts(0), (QStringList{"x:100.00", "￥100.00"}));

        // A failing query is reported with the database's text; nothing is printed.
        r.setSection(QStringLiteral("detail"), ReportQuery{QStringLiteral("SELECT khmc, je FROM rpt_missing WHERE ywdh = ?"), {QStringLiteral("XS1")}});
        QVERIFY(!ReportPrinter::output(r));
        // The two documents are those of the successful outputs above; the failed one added none.
        QCOMPARE(out.docs.size(), 2);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.lastText().contains(QStringLiteral("rpt_missing")), qPrintable(msgs.lastText()));
    }

    void pdfHoldsEveryPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("报表.pdf"));
        QVERIFY(ReportPrinter::exportPdf(mainReport(), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        qsizetype pages = 0;
        // Counts the page objects in the raw file. The character after /Page must not be an s,
        // which leaves out the /Pages node that holds the page tree. fromLatin1 maps each byte to
        // one character, so binary data in the file cannot upset the search.
        auto match = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf));
        while (match.hasNext()) {
            match.next();
            ++pages;
        }
        // The same four pages that render() gives for the 25 rows.
        QCOMPARE(pages, 4);

        // A PDF that cannot be written is reported naming the file; no file is left.
        MessageSpy msgs;
        // The folder does not exist and exporting does not create it.
        const QString bad = dir.filePath(QStringLiteral("no/such/dir/x.pdf"));
        QVERIFY(!ReportPrinter::exportPdf(mainReport(), bad));
        QVERIFY2(msgs.lastText().contains(QDir::toNativeSeparators(bad)), qPrintable(msgs.lastText()));
        QVERIFY(!QFile::exists(bad));
    }

    // The text of an exported PDF reads back exactly as it was printed:
    // digits after letters, characters that share their shape with a
    // radical, symbols and page numbers (extracted with pdftotext).
    void pdfTextReadsBackExactly()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // A missing tool fails the test instead of skipping it, so the check cannot drop out
        // unnoticed.
        if (pdftotext.isEmpty())
            QFAIL("pdftotext (poppler-utils, installed by scripts/setup.sh) is missing");
        const QStringList lines = {QStringLiteral("AB-12 车 京A12345 张三丰"), QStringLiteral("第1页/共1页 合计￥32.50 -7.25%"),
                                   QStringLiteral("维修结算单 配件 工时费 0123456789"), QStringLiteral("O'Brien (ABC) x=5; 页 车 门")};
        // The four lines sit 10 mm apart and are 8 mm high, so the last one ends at 38 mm, inside
        // the band's 40.
        QString text = QStringLiteral("TARNREPORT 1\nreport title=PDF paper=A4\nband kind=reportHeader height=40\n");
        // The text is quoted because the lines contain spaces and an equals sign, which would
        // otherwise end the value. The line is inserted by the last arg(), so the percent sign in
        // one of them is not taken for a placeholder.
        for (int i = 0; i < lines.size(); ++i)
            text += QStringLiteral("  text x=0 y=%1 w=180 h=8 text=\"%2\"\n").arg(i * 10).arg(lines.at(i));
        text += QStringLiteral("end\n");
        const Report r = Report::fromTemplate(ReportTemplate::parse(text, QStringLiteral("pdf.grf")), QStringLiteral("pdf.grf"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("文本.pdf"));
        QVERIFY(ReportPrinter::exportPdf(r, path));
        QProcess p;
        // -layout keeps text that stands on one line together, and the final "-" sends the result
        // to standard output, where it is read as UTF-8.
        p.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString extracted = QString::fromUtf8(p.readAllStandardOutput());
        // Searches for each line as a whole, so a single character that reads back as a look-alike
        // makes it fail.
        for (const QString &line : lines)
            QVERIFY2(extracted.contains(line), qPrintable(QStringLiteral("%1 not in: %2").arg(line, extracted)));
    }

    void builtInTemplatesAreCopiedOutAndUsed()
    {
        const QString path = QDir(ReportFolder()).filePath(QStringLiteral("jhd.grf"));
        // Removing the file first makes the constructor fall back to the built-in template and
        // write the copy that is checked below.
        QFile::remove(path);
        Report r(QStringLiteral("jhd.grf"));
        QVERIFY2(r.isLoaded(), qPrintable(r.loadError()));
        QVERIFY(QFile::exists(path));
        r.setParameter(QStringLiteral("gsmc"), QStringLiteral("汽修厂"));
        r.setParameter(QStringLiteral("xsdisnot"), QStringLiteral("入 库 单"));
        r.setParameter(QStringLiteral("yfyf"), QStringLiteral("￥5.00"));
        r.setSection(QStringLiteral("detail"),
                     ReportRows{{"pjbm", "pjmc", "cx", "cd", "dw", "sl", "jhdj", "jhje", "se", "zzsl", "zzsl_tz", "ck", "hw"},
                                {{"A1", "机油", "捷达", "德国", "桶", "2", "35.5", "71", "0", "0.17", "17", "主库", "A-1"}}});
        RenderedReport doc = r.render();
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.pages[0].hasText(QStringLiteral("汽修厂入 库 单")));
        // The amount was given as 71; the two decimals come from the template's format.
        QVERIFY(doc.pages[0].hasText(QStringLiteral("71.00")));
        QVERIFY(doc.pages[0].hasText(QStringLiteral("运费：￥5.00")));
        r.setReportFooterVisible(1, false);
        // The report can be rendered again after a change; the freight line belongs to the first
        // report footer and goes with it.
        QVERIFY(!r.render().pages[0].hasText(QStringLiteral("运费：￥5.00")));

        // The shop's own edited copy wins over the built-in one.
        writeFile(path, "TARNREPORT 1\nband kind=reportHeader height=5\n  text x=0 y=0 w=50 h=5 text=本店格式\nend\n");
        // A new Report reads the file again, so an edit to the shop's copy takes effect the next
        // time the report is used.
        QCOMPARE(Report(QStringLiteral("jhd.grf")).render().texts(0), QStringList{"本店格式"});

        // Only plain file names of the Report folder are templates.
        for (const QString &bad : {QStringLiteral("../jhd.grf"), QStringLiteral("/etc/passwd"), QStringLiteral("")}) {
            Report b(bad);
            QVERIFY(!b.isLoaded());
            // The name itself is refused, with a message other than the one for a missing file;
            // ../jhd.grf is turned down although it ends in a known template name.
            QVERIFY(b.loadError().contains(QStringLiteral("无效")));
        }
    }

    // Built-in templates must be stored exactly in the form toText() writes: order, spacing and
    // number format included. A template added by hand in another form fails here even if it reads
    // correctly.
    void everyBuiltInTemplateReadsAndWritesBackUnchanged()
    {
        int n = 0;
        QDirIterator it(QStringLiteral(":/report/templates"));
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QCOMPARE(ReportTemplate::loadFile(path).toText(), text);
            ++n;
        }
        // Without this a resource folder that is empty or not linked in would pass, as the loop
        // would compare nothing.
        QVERIFY(n >= 5);
    }
};

QTEST_MAIN(TestReportRender)
#include "tst_report_render.moc"
