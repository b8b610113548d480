// The equipment register client.
#include "aboutbox.h"
#include "logfile.h"
#include "qttranslations.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // First, so that the start-up's own failures are in the log too.
    app::InstallLogFile();
    qCInfo(app::lcApp, "eqreg %s started", qUtf8Printable(app::BuildVersion()));
    app::InstallQtTranslations();
    return app::RunStartup();
}
