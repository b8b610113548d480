/*
 * Makes sample registers and times dbprep's set-up of them: registerDatabase builds one SQLite
 * register per count in a folder and reuses it on later runs, while timedRegister and
 * sqliteRegisterTime time the whole set-up of a new register.
 */
#include "benchdata.h"

#include "connection.h"
#include "demodata.h"
#include "schema.h"
#include "setup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

QString registerDatabase(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("register-%1.db").arg(count));
    // The marker is written only after filling and analyze finish, so an interrupted generation
    // leaves none and the next run deletes the partial file and builds it again.
    const QString done = path + QStringLiteral(".complete");
    if (QFileInfo::exists(done))
        return path;
    QFile::remove(path);
    sqlite3* handle = nullptr;
    // The file is made with the bare C API first, since the connection opens only existing files;
    // WAL journal mode is stored in the database file and so holds for later connections.
    sqlite3_open(path.toUtf8().constData(), &handle);
    sqlite3_exec(handle, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
    sqlite3_close(handle);

    db::Connection connection;
    db::ConnectionSettings settings;
    settings.database = path;
    connection.open(settings);
    data::createSchema(connection);
    data::seedSchema(connection);
    dbprep::DemoData demo(count);
    demo.setPictureCount(0); // no list reads them, and they dominate the generation time
    demo.fill(connection);
    connection.exec(QStringLiteral("analyze"));
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return path;
}

double timedRegister(const db::ConnectionSettings& settings, int count)
{
    dbprep::SetupOptions options;
    // A count of 0 gives a register with no sample equipment.
    options.demo = count > 0;
    options.count = count;
    QElapsedTimer timer;
    timer.start();
    const dbprep::SetupOutcome outcome = dbprep::prepareDatabase(settings, options);
    if (outcome.code != dbprep::Done) {
        std::fprintf(stderr, "the sample register was not made: %s\n",
                     qUtf8Printable(outcome.message));
        return -1;
    }
    // Nanoseconds to milliseconds: 2500000000 ns gives 2500.
    return double(timer.nsecsElapsed()) / 1e6;
}

double sqliteRegisterTime(int count)
{
    QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.database = dir.filePath(QStringLiteral("register.db"));
    return timedRegister(settings, count);
}

} // namespace bench
