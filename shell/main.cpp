#include "shell/Startup.h"
#include "shell/TForm_xtzt.h"
#include "core/common/LoginContext.h"
#include "core/common/QtTranslations.h"
#include "toolkit/InputLimits.h"
#include "toolkit/ProgramFont.h"

#include <QApplication>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // Databases, backups, the settings file and the data folder hold the
    // shop's data and password hashes: whatever the program creates is its
    // user's alone.
    ::umask(077);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARN"));
    QApplication::setApplicationDisplayName(AppTitle());
    LoadQtTranslations(&app);
    ApplyProgramFont();
    InputLimits::install();

    if (!Startup::prepareDatabase())
        return 1;
    Startup::connectServices();

    TForm_xtzt chooser;
    if (!chooser.FormShow())
        return 1;
    chooser.show();
    return app.exec();
}
