// Short codes of a ten-character name, as a search box or a save computes
// them: pinyin initials (pure tables) and Wubi initials (ChinaWbM in memory),
// and the first read of ChinaWbM beside the bare engine reading the table.
// SQLite by default; TARN_BENCH_DB=postgresql://login@host:port/any for a
// PostgreSQL server (a scratch database is made and dropped).

#include "BenchSupport.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
const QString kName = QStringLiteral("广州市天河区汽车配件城");

// A ChinaWbM of the size a shop has: every character of GB2312 with a code.
// Opening the database fills the table from the installation's Wubi
// dictionary when there is one; it is emptied first so every run measures
// the same table.
void fillWubiTable()
{
    QStringDecoder fromGbk("GBK", QStringConverter::Flag::Stateless);
    Transaction tx;
    Sql::exec(QStringLiteral("DELETE FROM ChinaWbM"));
    QSqlQuery q(Db::database());
    q.prepare(QStringLiteral("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)"));
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QString ch = fromGbk(QByteArray(pair, 2));
            if (ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter)
                continue;
            q.bindValue(0, ch);
            q.bindValue(1, QString(QChar(u'a' + (lead + trail) % 25)) + QStringLiteral("bcd"));
            if (!q.exec())
                qFatal("ChinaWbM: %s", qPrintable(q.lastError().text()));
        }
    }
    tx.commit();
}

void BM_PinyinInitials(benchmark::State &state)
{
    PinyinInitials(kName); // tables built once, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinInitials(kName));
}
BENCHMARK(BM_PinyinInitials);

void BM_WubiInitials(benchmark::State &state)
{
    WubiInitials(kName); // the one read of ChinaWbM, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(WubiInitials(kName));
}
BENCHMARK(BM_WubiInitials);

// The first call on a database: reading the whole table into memory.
void BM_WubiFirstRead(benchmark::State &state)
{
    for (auto _ : state) {
        InvalidateWubiCache();
        benchmark::DoNotOptimize(WubiInitials(kName));
    }
}
BENCHMARK(BM_WubiFirstRead)->Unit(benchmark::kMillisecond);

// The baseline of the first read: the table through the engine alone.
void BM_BareWubiRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Bench::bareRun(QStringLiteral("SELECT CH_HZ, CH_WBJM FROM ChinaWbM")).rows);
}
BENCHMARK(BM_BareWubiRead)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return Bench::runOnScratchDatabase([](Bench::ScratchDatabase &db) {
        fillWubiTable();
        InvalidateWubiCache();
        fprintf(stderr, "engine: %s\n", qPrintable(db.engine()));
    });
}
