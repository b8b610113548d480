/*
 * Runs the soak against PostgreSQL: a fresh database gets the schema and twenty records, the
 * client processes start with seeds derived from one logged value, and the server is stopped and
 * started again halfway through. The test then waits for each client, reads its journal and hands
 * all journals, in client order, to checkDatabase. Crashes, clients that saved nothing after the
 * restart and whatever the database check finds all go into one Figures value, whose problems list
 * and counts decide the verdict.
 */
#include "tst_soak.h"

#include "dataset.h"
#include "equipmentstore.h"
#include "schema.h"
#include "soakcheck.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Only a positive integer counts: an unset, non-numeric, zero or negative variable gives the
// fallback, so EQ_SOAK_CLIENTS=0 still runs 6 clients.
int setting(const char* variable, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(variable, &ok);
    return ok && value > 0 ? value : fallback;
}

/// The last lines a client wrote to its error output.
QString tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the last 4000 bytes are kept; a cut inside a multi-byte UTF-8 character comes out of
    // fromUtf8 as a replacement character.
    if (file.size() > 4000)
        file.seek(file.size() - 4000);
    return QString::fromUtf8(file.readAll());
}

} // namespace

void TstSoak::clientsKeepWhatTheyWereTold()
{
    if (!eqtest::usingPostgres())
        QSKIP("the soak runs on the PostgreSQL server of scripts/test");
    const int seconds = setting("EQ_SOAK_SECONDS", 40);
    const int clientCount = setting("EQ_SOAK_CLIENTS", 6);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto c = eqtest::openFreshDatabase(dir);
    EQ_NO_DB_ERROR(data::createSchema(*c));
    EQ_NO_DB_ERROR(data::seedSchema(*c));
    // Records every client may edit and transfer from the first moment.
    db::Dataset query(c.get());
    for (int i = 1; i <= 20; ++i) {
        reg::EquipmentRecord record;
        record.code = u"s-%1"_s.arg(i);
        record.name = u"起始设备 %1"_s.arg(i);
        record.useDept = u"一车间"_s;
        EQ_NO_DB_ERROR(reg::insertEquipment(query, 0, record));
    }

    soak::Figures figures;
    figures.clients = clientCount;
    const QString program = QCoreApplication::applicationDirPath() + u"/eqsoak_client"_s;
    std::vector<std::unique_ptr<QProcess>> clients;
    // Client i gets seed + i, so the single seed logged below is enough to repeat every client's
    // mix; the cast keeps only the low 32 bits of the milliseconds.
    const quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < clientCount; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setStandardErrorFile(dir.filePath(u"client%1.err"_s.arg(i)));
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, {QString::number(i), QString::number(seconds),
                                 dir.filePath(u"client%1.journal"_s.arg(i)),
                                 QString::number(seed + quint32(i))});
        QVERIFY2(process->waitForStarted(), qPrintable(process->errorString()));
        clients.push_back(std::move(process));
    }
    qInfo("soak: %d clients for %d s, seed %u", clientCount, seconds, seed);

    // The server goes away once in the middle and comes back.
    QThread::msleep(ulong(seconds) * 500);
    // The stop comes after seconds * 500 ms, which is half the run: 20000 ms at the default 40 s.
    // The server then stays down for about 2 s.
    QVERIFY(eqtest::stopPostgres());
    QThread::sleep(2);
    QVERIFY(eqtest::startPostgres());
    ++figures.restarts;
    // This is taken after startPostgres has returned, so only a save finished after the server was
    // back proves a client reconnected.
    const qint64 restarted = QDateTime::currentMSecsSinceEpoch();

    QList<QList<soak::Entry>> journals;
    for (int i = 0; i < clientCount; ++i) {
        QProcess& process = *clients[std::size_t(i)];
        // Each client gets its own timeout of the run length plus 120 s, counted from when waiting
        // for that client begins. The waits are not one shared deadline.
        const bool ended = process.waitForFinished((seconds + 120) * 1000);
        if (!ended)
            process.kill();
        // A timeout that led to the kill, a crash or a non-zero exit code all count as crashed,
        // and the message carries the tail of that client's error file.
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ++figures.crashed;
            figures.problems.append(u"client %1 ended with %2: %3"_s.arg(i)
                                        .arg(process.exitCode())
                                        .arg(tail(dir.filePath(u"client%1.err"_s.arg(i)))));
        }
        int unreadable = 0;
        // The journal is read even for a crashed client, because every save it logged before dying
        // must still be in the database.
        journals.append(soak::readJournal(dir.filePath(u"client%1.journal"_s.arg(i)), &unreadable));
        figures.unreadableLines += unreadable;
        // Each client found the server again after the restart.
        const bool workedAfter =
            std::any_of(journals.last().cbegin(), journals.last().cend(), [&](const auto& e) {
                return e.outcome == soak::Outcome::Saved && e.at > restarted;
            });
        if (!workedAfter)
            figures.problems.append(u"client %1 saved nothing after the restart"_s.arg(i));
    }
    // The set-up's session went with the restart; the check reads through a new one.
    db::Connection check;
    // The new session uses the same settings as the set-up connection.
    EQ_NO_DB_ERROR(check.open(c->settings()));
    EQ_NO_DB_ERROR(soak::checkDatabase(check, journals, figures));
    qInfo("soak: %s", qPrintable(soak::summary(figures)));
    QVERIFY2(figures.problems.isEmpty(), qPrintable(figures.problems.join(u'\n')));
    // A single line that readJournal could not split fails the run even when there are no other
    // problems. The floor after this check asks for at least 20 saves per client, which is 120 at
    // the default 6 clients.
    QCOMPARE(figures.unreadableLines, 0);
    // A run that did next to nothing proves nothing.
    QVERIFY2(figures.saved >= clientCount * 20, qPrintable(soak::summary(figures)));
}
