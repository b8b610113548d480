// The equipment register client.
#include "qttranslations.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::InstallQtTranslations();
    return app::RunStartup();
}
