// A 2,000-line stock list through the report layer: the layout alone, and
// the layout written to a PDF file.
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds a stock list from a report template and generated rows, then times how long it takes to
// turn it into pages. Each benchmark calls stockList once before its loop, so only render() and,
// in the second one, ReportPrinter::writePdf are measured. The BENCHMARK macros register both
// functions before main, which runs them once the QApplication exists.
Report stockList(int rows)
{
    Report r = Report::fromFile(QStringLiteral(":/report/templates/kc.grf"));
    r.setParameter(QStringLiteral("gsmc"), QStringLiteral("华通汽修"));
    r.setParameter(QStringLiteral("zjxx"), QStringLiteral("***谢谢惠顾***"));
    ReportRows data;
    // The values of each row below follow this column order. Row 100, for example, gets code
    // PJ000100, name suffix 3 (100 % 97), place A-0, quantity 20 and price 200.50.
    data.columns = {"pjbm", "pjmc", "cx", "cd", "dw", "ck", "hw", "sl", "xsdj"};
    data.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        data.rows << QVariantList{QStringLiteral("PJ%1").arg(i, 6, 10, QLatin1Char('0')),
                                  QStringLiteral("前制动片总成%1").arg(i % 97),
                                  QStringLiteral("捷达"),
                                  QStringLiteral("德国"),
                                  QStringLiteral("套"),
                                  QStringLiteral("主库"),
                                  QStringLiteral("A-%1").arg(i % 50),
                                  QString::number(i % 40),
                                  QStringLiteral("%1.50").arg(100 + i % 300)};
    }
    r.setSection(QStringLiteral("detail"), data);
    return r;
}

void BM_Layout2000Lines(benchmark::State &state)
{
    const Report r = stockList(2000);
    for (auto _ : state) {
        const RenderedReport doc = r.render();
        benchmark::DoNotOptimize(doc.pages.size());
    }
}
BENCHMARK(BM_Layout2000Lines)->Unit(benchmark::kMillisecond);

void BM_Pdf2000Lines(benchmark::State &state)
{
    // Lives until the function returns and then deletes the directory with the PDF; every
    // iteration writes to the same path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kc.pdf"));
    const Report r = stockList(2000);
    int pages = 0;
    for (auto _ : state) {
        const RenderedReport doc = r.render();
        ReportPrinter::writePdf(doc, path);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Pdf2000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since the platform plugin is chosen there.
    // Offscreen needs no display, and a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
