// Short codes of a ten-character name, as a search box or a save computes
// them: pinyin initials (pure tables) and Wubi initials (ChinaWbM in memory).

#include "core/common/ShortCodes.h"
#include "core/data/Db.h"
#include "core/data/Settings.h"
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
void fillWubiTable()
{
    QStringDecoder fromGbk("GBK", QStringConverter::Flag::Stateless);
    Transaction tx;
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
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    InstallSettings::useFile(dir.filePath(QStringLiteral("TARN.ini")));
    InstallSettings::instance().setValue(QStringLiteral("Paths/data"), dir.path());
    InstallSettings::instance().setValue(QStringLiteral("Database/engine"), QStringLiteral("sqlite"));
    Db::open(Db::kConn, QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db")));
    fillWubiTable();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Db::close(Db::kConn);
    return 0;
}
