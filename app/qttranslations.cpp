/*
 * Loads Qt's own Simplified Chinese qtbase texts from Qt's translations folder and installs them
 * on the running application; when they are absent, a warning is logged and Qt's texts stay
 * English.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace app {

bool InstallQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Parented to the application, so an installed translator lives as long as it does; a
    // translator that fails to load is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, u"qtbase"_s, u"_"_s, folder)) {
        qWarning("Qt's Chinese texts are missing: no qtbase_zh_CN.qm in %s",
                 qUtf8Printable(folder));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace app
