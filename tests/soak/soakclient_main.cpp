// eqsoak_client: one client of the soak test. Usage:
//   eqsoak_client NUMBER SECONDS JOURNAL SEED
// The server comes from EQ_TEST_PG_SERVER, EQ_TEST_PG, EQ_TEST_PG_USER, EQ_TEST_PG_PASSWORD.
#include "soakclient.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        qWarning("usage: eqsoak_client NUMBER SECONDS JOURNAL SEED");
        return 64;
    }
    db::ConnectionSettings settings;
    settings.backend = db::Backend::Postgres;
    settings.server = qEnvironmentVariable("EQ_TEST_PG_SERVER");
    settings.database = qEnvironmentVariable("EQ_TEST_PG");
    settings.user = qEnvironmentVariable("EQ_TEST_PG_USER");
    settings.password = qEnvironmentVariable("EQ_TEST_PG_PASSWORD");
    soak::SoakClient client(args[1].toInt(), args[4].toUInt(), args[3]);
    return client.run(settings, args[2].toInt());
}
