// Fills an account set with ten years of a busy shop (bench/ShopData.h).
//
//   build/bench/generate_shop sqlite:/data/shop.db --factor 0.1 --seed 1
//   build/bench/generate_shop postgresql://login@127.0.0.1:5432/tarn_shop --factor 1
//
// The database is made when it does not exist and gets every migration; it
// must hold no documents yet. --factor 1 (the default) is the full size.

#include "ShopData.h"
#include "core/data/Db.h"
#include "core/data/Locator.h"
#include "core/data/Settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    double factor = 1.0;
    quint32 seed = 1;
    QString target;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args.at(i) == QLatin1String("--factor") && i + 1 < args.size())
            factor = args.at(++i).toDouble(&ok);
        else if (args.at(i) == QLatin1String("--seed") && i + 1 < args.size())
            seed = args.at(++i).toUInt(&ok);
        else if (target.isEmpty() && !args.at(i).startsWith(QLatin1String("--")))
            target = args.at(i);
        else
            ok = false;
        if (!ok || factor <= 0) {
            fprintf(stderr, "usage: generate_shop sqlite:FILE|postgresql://login@host:port/database [--factor F] [--seed N]\n");
            return 2;
        }
    }
    const std::optional<Locator> loc = Locator::parse(target);
    if (!loc) {
        fprintf(stderr, "not a database locator: %s\n", qPrintable(target));
        return 2;
    }
    QTemporaryDir dir;
    InstallSettings::useFile(dir.filePath(QStringLiteral("TARN.ini")));
    InstallSettings::instance().setValue(QStringLiteral("Paths/data"), dir.path());
    try {
        if (!Db::databaseExists(*loc))
            Db::createDatabase(*loc);
        Db::open(Db::kConn, loc->toString());
        if (Sql::scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM WXGL001) + (SELECT COUNT(*) FROM KCGL001)")).toLongLong() != 0) {
            fprintf(stderr, "the account set holds documents or stock already\n");
            return 1;
        }
        const ShopData::Report r = ShopData::generate(factor, seed);
        printf("%s\n", qPrintable(ShopData::describe(r)));
    } catch (const DbError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    Db::close(Db::kConn);
    return 0;
}
