// Measures the hot paths of the register against their floors: the same statement stepped
// through the bare SQLite C API, reading every column as text without copying it.

#include "benchbackup.h"
#include "benchdata.h"
#include "benchexport.h"
#include "benchimport.h"
#include "benchrefresh.h"
#include "benchregisters.h"
#include "benchreport.h"
#include "benchserver.h"
#include "benchthumbnails.h"
#include "benchtiming.h"
#include "connection.h"
#include "dataset.h"
#include "dialect.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString countLabel(int count)
{
    // Counts of a thousand or more are shown in whole thousands by integer division: 10000 gives
    // "10k", 100000 gives "100k", and 1500 would give "1k".
    return count >= 1000 ? QString::number(count / 1000) + u'k' : QString::number(count);
}

// The main list opened through the program's Dataset against its floor; the median time.
double benchListOpen(const db::ConnectionSettings& settings, const QString& label,
                     const QString& mainList, db::Dataset& list)
{
    // The floor steps the SQL directly, so it is handed the text as the backend's dialect rewrites
    // it, while the Dataset in main is given the untranslated list.
    const QByteArray translated =
        db::Dialect::create(settings.backend)->translate(mainList).toUtf8();
    const bench::StatementFloor floor = bench::statementFloor(settings);
    bench::FloorResult floorRows;
    const double floorMs = bench::medianMs([&] { floorRows = floor(translated); });
    const double ours = bench::medianMs([&] { list.open(); });
    // A differing row count means the two did not read the same rows, so no figure is printed and
    // -1 tells main to end the run with exit code 1.
    if (list.recordCount() != floorRows.rows) {
        std::fprintf(stderr, "row counts differ: %d against %d\n", list.recordCount(),
                     floorRows.rows);
        return -1;
    }
    bench::printLine(QStringLiteral("main list open %1 %2 (%3 rows)")
                         .arg(label, bench::backendLabel(settings))
                         .arg(floorRows.rows),
                     ours, "ms", floorMs);
    return ours;
}

} // namespace

int main(int argc, char** argv)
{
    // The main window is measured off screen: no display is needed and nothing flashes up.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int childExit = 0;
    // When runListMemoryChild returns true, the process exits with the code it set, before any
    // register is made or timed.
    if (bench::runListMemoryChild(argc, argv, childExit))
        return childExit;
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-data"));
    const QString mainList = QStringLiteral(
        "select * from Sets where (1=1) and isNull(F_useFlag,0) = 0  order by F_code");
    const auto server = bench::postgresServer();
    if (!server)
        std::printf("(no PostgreSQL server given: the figures are SQLite's only)\n");

    // A first command-line argument replaces all three sizes with one count, which then is also
    // sizes.last() and so gets every last-size measurement.
    QList<int> sizes{1000, 10000, 100000};
    if (argc > 1)
        sizes = {QString::fromLocal8Bit(argv[1]).toInt()};
    for (int count : sizes) {
        const QString label = countLabel(count);
        db::ConnectionSettings sqlite;
        sqlite.database = bench::registerDatabase(folder, count);
        QList<db::ConnectionSettings> backends{sqlite};
        // PostgreSQL is measured only from 10000 rows up and only when a server was given; at the
        // last size its fill time is printed against a fresh SQLite set-up of the same count.
        if (server && count >= 10000) {
            double fillMs = 0;
            const auto postgres = bench::postgresRegister(
                *server, QStringLiteral("eqbench_%1").arg(count), count, &fillMs);
            // A PostgreSQL register that could not be made ends the run with exit code 1.
            if (!postgres)
                return 1;
            backends.append(*postgres);
            if (count == sizes.last()) {
                const double sqliteFillMs = bench::sqliteRegisterTime(count);
                bench::printLine(
                    QStringLiteral("dbprep --count %1 postgres against sqlite").arg(count), fillMs,
                    "ms", sqliteFillMs);
            }
        }
        // One median per backend, in the order of backends: index 0 is always SQLite and index 1
        // PostgreSQL when present, which the comparison after this loop relies on.
        QList<double> listMs;
        for (const db::ConnectionSettings& settings : backends) {
            const bool onSqlite = settings.backend == db::Backend::Sqlite;
            db::Connection connection;
            connection.open(settings);
            db::Dataset QryMain(&connection);
            QryMain.setSql(mainList);
            listMs.append(benchListOpen(settings, label, mainList, QryMain));
            if (listMs.last() < 0)
                return 1;
            if (count == sizes.last()) {
                // The row store is printed in MiB against the floor's bytes of text; dividing by 1
                // << 20 (1048576) turns 52428800 bytes into 50.
                bench::printLine(QStringLiteral("main list row store %1 %2")
                                     .arg(label, bench::backendLabel(settings)),
                                 double(QryMain.memoryBytes()) / (1 << 20), "MiB",
                                 double(bench::statementFloor(settings)(
                                            connection.dialect().translate(mainList).toUtf8())
                                            .textBytes)
                                     / (1 << 20));
            }
            // The report is timed once only, on SQLite at 10000 rows, with the list just opened;
            // its failure ends the run.
            if (onSqlite && count == 10000 && !bench::benchReport(QryMain))
                return 1;
            // The connection is closed before benchRefresh, which is given only the settings and
            // the floor.
            connection.close();
            // The 10k keystroke alternates with an empty box; at 100k two name fragments that each
            // match under 1% of the rows.
            QStringList typed;
            // Every other size and backend passes an empty list to benchRefresh.
            if (onSqlite && count == 10000)
                typed = {QStringLiteral("泵"), QString()};
            else if (count == 100000)
                typed = {QStringLiteral("载货"), QStringLiteral("锅炉")};
            if (!bench::benchRefresh(settings, label, bench::statementFloor(settings), typed))
                return 1;
        }
        if (backends.size() > 1) {
            bench::printLine(QStringLiteral("main list open %1 postgres against sqlite").arg(label),
                             listMs[1], "ms", listMs[0]);
        }
        // Resident memory of the list is compared only at the last size, with listMemoryMiB
        // measuring each backend in turn.
        if (backends.size() > 1 && count == sizes.last()) {
            const double sqliteMiB = bench::listMemoryMiB(backends[0], mainList);
            const double postgresMiB = bench::listMemoryMiB(backends[1], mainList);
            bench::printLine(
                QStringLiteral("main list resident memory %1 postgres against sqlite").arg(label),
                postgresMiB, "MiB", sqliteMiB);
        }
        // Backup is measured only at the last size, first on the SQLite file, then on PostgreSQL
        // when it is among the backends.
        if (count == sizes.last() && !bench::benchBackup(sqlite.database, label))
            return 1;
        if (backends.size() > 1 && count == sizes.last()
            && !bench::benchPostgresBackup(backends[1], label))
            return 1;
        for (const db::ConnectionSettings& settings : backends) {
            // The export is measured on every backend, but only at 10000 rows.
            if (count == 10000 && !bench::benchExport(settings, label))
                return 1;
        }
        if (count == 10000 && !bench::benchImport(count, label, server))
            return 1;
    }
    // The register-open figures run only when 100000 is among the sizes, so a single other count
    // given on the command line skips them.
    if (sizes.contains(100000) && !bench::benchRegisterOpen(folder, server))
        return 1;
    // The thumbnail figures run last, whatever the sizes, and their outcome alone decides the exit
    // code.
    return bench::benchThumbnails(folder) ? 0 : 1;
}
