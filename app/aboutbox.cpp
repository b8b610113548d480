/*
 * Builds the about text from the application title, the build version and the log file's path, and
 * shows it in a modal information box whose text the user can select.
 */
#include "aboutbox.h"

#include "appvalues.h"
#include "logfile.h"
#include "modalrunner.h"

#include <QDir>
#include <QMessageBox>

namespace app {

QString BuildVersion()
{
    return QStringLiteral(EQ_PROJECT_VERSION);
}

QString AboutText()
{
    // The log path gets the platform's separators, so Windows users see backslashes.
    return ApplicationTitle + u'\n' + QStringLiteral("版本 ") + BuildVersion() + u'\n'
           + QStringLiteral("日志文件：") + QDir::toNativeSeparators(LogFilePath());
}

void ShowAbout(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于"), AboutText(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("AboutBox"));
    // The path can be selected and copied into a report.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    widgets::execModal(box);
}

} // namespace app
