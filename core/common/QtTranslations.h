#pragma once
// Qt's own Chinese texts for the standard dialogs, buttons and context
// menus (file dialogs, "撤销/剪切/粘贴", "确定/取消"), from the translations
// the installation provides (qtbase_zh_CN.qm). Header only: the restore
// tool, which links no program library, loads them the same way.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Installs Qt's Chinese translations on the application; false when the
// installation has none (the texts then stay English).
inline bool LoadQtTranslations(QCoreApplication *app)
{
    auto *t = new QTranslator(app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        delete t;
        return false;
    }
    app->installTranslator(t);
    return true;
}
