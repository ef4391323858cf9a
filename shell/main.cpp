#include "shell/Startup.h"
#include "shell/TForm_xtzt.h"
#include "core/common/LoginContext.h"
#include "core/common/QtTranslations.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARN"));
    QApplication::setApplicationDisplayName(AppTitle());
    LoadQtTranslations(&app);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);

    if (!Startup::prepareDatabase())
        return 1;
    Startup::connectServices();

    TForm_xtzt chooser;
    if (!chooser.FormShow())
        return 1;
    chooser.show();
    return app.exec();
}
