// dbrestore: restores a backup file of the program into a SQLite file or a
// PostgreSQL database. It links no code of the main program; both link the
// backup format library and include the header-only loader of Qt's own
// Chinese texts.
#include "core/common/QtTranslations.h"
#include "restore/RestoreSettings.h"
#include "restore/TForm_Data.h"

#include <QApplication>
#include <QFont>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // The databases this tool writes are its user's alone.
    ::umask(077);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dbrestore"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane软件"));
    LoadQtTranslations(&app);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);

    TForm_Data window(Restore::Settings::load());
    if (!window.openConnection())
        return 1;
    window.show();
    return app.exec();
}
