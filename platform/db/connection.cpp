/*
 * Wraps one database connection over SQLite, PostgreSQL or SQL Server through a uniquely named
 * QSqlDatabase and a Backend_ built for that backend. A statement is translated by the dialect,
 * its named parameters are rewritten to "?" or "$n", its values are picked from Params by
 * lower-case name, and it then runs inside onBackend. onBackend revives the connection first and
 * labels errors with the statement. m_inTransaction is shared by begin, commit and rollback, and
 * onBackend clears it when a failure lost the connection. On PostgreSQL, insertRows sends rows in
 * multi-row inserts cached in m_rowBatches. open must succeed before any statement.
 */
#include "connection.h"
#include "backend_p.h"
#include "dberror.h"
#include "dblog.h"
#include "sqlitelockguard.h"
#include "sqltext.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace db {

// "srv:5433" gives host "srv" and port 5433; "(local)" or an empty text gives localhost and port
// 0; ":5433" has its colon at 0, so the whole text is the host and the port is 0; a port that is
// not a number also gives 0.
void splitPostgresServer(const QString& server, QString& host, int& port)
{
    const QString text = server.trimmed();
    const qsizetype colon = text.lastIndexOf(u':');
    host = colon > 0 ? text.left(colon) : text;
    if (host.isEmpty() || host.compare(u"(local)", Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    port = colon > 0 ? text.mid(colon + 1).toInt() : 0;
}

// A QDate yields "yyyy-MM-dd". Anything else goes through toDateTime, and a time of exactly
// midnight also drops the time part.
QByteArray dateTimeText(const QVariant& value)
{
    QDateTime dt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    dt = value.toDateTime();
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
}

// "yyyy-MM-ddT00:00:00.000" has its 'T' replaced in buffer, then its time starts with " 00:00:00"
// followed by ".000", all zeros, so only the first 10 characters are returned. A tail of ".5", or
// "1" without a dot, keeps the text whole. A returned view may point into buffer, so the caller
// must keep buffer alive as long as the view.
QByteArrayView normalizedDateText(QByteArrayView text, QByteArray& buffer)
{
    if (text.size() <= 10)
        return text;
    if (text[10] == 'T') {
        buffer = text.toByteArray();
        buffer[10] = ' ';
        text = buffer;
    }
    const QByteArrayView time = text.sliced(10);
    static constexpr QByteArrayView midnight(" 00:00:00");
    if (time.startsWith(midnight)) {
        const QByteArrayView rest = time.sliced(midnight.size());
        bool onlyZeros = rest.isEmpty() || rest[0] == '.';
        for (qsizetype i = 1; onlyZeros && i < rest.size(); ++i)
            onlyZeros = rest[i] == '0';
        if (onlyZeros)
            return text.first(10);
    }
    return text;
}

// The name holds the object's address, so several Connections can sit in Qt's registry of named
// databases at once. The SQLite dialect stands until open picks the real one.
Connection::Connection(QObject* parent)
    : QObject(parent),
      m_dialect(Dialect::create(Backend::Sqlite)),
      m_qtName(QStringLiteral("eq-connection-%1").arg(quintptr(this)))
{}

Connection::~Connection()
{
    close();
}

// Closing first frees the Qt name, so open can be called again on the same object.
void Connection::open(const ConnectionSettings& settings)
{
    close();
    m_settings = settings;
    m_dialect = Dialect::create(settings.backend);

    // SQL Server goes through ODBC, with a FreeTDS connection string built below.
    const char* driver = settings.backend == Backend::Sqlite     ? "QSQLITE"
                         : settings.backend == Backend::Postgres ? "QPSQL"
                                                                 : "QODBC";
    QSqlDatabase qdb = QSqlDatabase::addDatabase(QString::fromLatin1(driver), m_qtName);
    if (!qdb.isValid())
        throw DbError(QStringLiteral("the database driver %1 is not installed")
                          .arg(QString::fromLatin1(driver)));

    switch (settings.backend) {
    case Backend::Sqlite:
        // Opening a missing file would create an empty database; a missing file is a failure.
        if (settings.database.trimmed().isEmpty() || !QFileInfo(settings.database).isFile())
            throw DbError(QStringLiteral("database file not found: ") + settings.database);
        guardSqliteLocks();
        qdb.setDatabaseName(settings.database);
        // Waits up to 10000 ms for a lock another client holds before a statement fails.
        qdb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case Backend::Postgres: {
        QString host;
        int port = 0;
        splitPostgresServer(settings.server, host, port);
        qdb.setHostName(host);
        if (port > 0)
            qdb.setPort(port);
        qdb.setDatabaseName(settings.database);
        qdb.setUserName(settings.user);
        qdb.setPassword(settings.password);
        qdb.setConnectOptions(QStringLiteral("connect_timeout=5"));
        break;
    }
    case Backend::SqlServer: {
        // Braces keep a ';' or '}' in a value from ending the keyword early.
        auto braced = [](QString v) { return u'{' + v.replace(u'}', QStringLiteral("}}")) + u'}'; };
        QString server = settings.server.trimmed();
        QString port;
        // A colon at 0 is not a port separator; the port goes into its own PORT keyword rather
        // than the server value.
        if (const qsizetype colon = server.lastIndexOf(u':'); colon > 0) {
            port = server.mid(colon + 1);
            server = server.left(colon);
        }
        QString cs = QStringLiteral("DRIVER={FreeTDS};SERVER=") + braced(server)
                     + QStringLiteral(";DATABASE=") + braced(settings.database)
                     + QStringLiteral(";UID=") + braced(settings.user) + QStringLiteral(";PWD=")
                     + braced(settings.password)
                     + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
        if (!port.isEmpty())
            cs += QStringLiteral(";PORT=") + port;
        qdb.setDatabaseName(cs);
        break;
    }
    }

    if (!qdb.open()) {
        const QString error = qdb.lastError().text();
        // The handle is dropped before removeDatabase, which expects no copies of the connection
        // to be alive.
        qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
        throw DbError(error.isEmpty() ? QStringLiteral("cannot open the database") : error);
    }
    // When the backend or the probe fails, close undoes everything, so isOpen stays false and the
    // error still reaches the caller.
    try {
        switch (settings.backend) {
        case Backend::Sqlite: m_impl = makeSqliteBackend(qdb); break;
        case Backend::Postgres: m_impl = makePostgresBackend(qdb); break;
        case Backend::SqlServer: m_impl = makeQtBackend(qdb); break;
        }
        if (settings.backend == Backend::Sqlite) {
            // An existing file that is not a database fails here rather than at the first list.
            RowStore probe;
            m_impl->fetch(QStringLiteral("select count(*) from sqlite_master"), {}, probe);
        }
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    m_impl.reset();
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_qtName)) {
        {
            QSqlDatabase qdb = QSqlDatabase::database(m_qtName, false);
            qdb.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
    }
}

bool Connection::isOpen() const
{
    return m_impl != nullptr;
}

QString Connection::backendText(const QString& sql, QStringList& names) const
{
    // Throws while closed. Without named parameters, the translated text comes back as it is and
    // names stays empty.
    if (!m_impl)
        throw DbError(QStringLiteral("the database is not connected"), sql);
    const QString translated = m_dialect->translate(sql);
    const auto style = m_settings.backend == Backend::Postgres
                           ? sqltext::PlaceholderStyle::DollarNumber
                           : sqltext::PlaceholderStyle::QuestionMark;
    sqltext::ParameterScan scan = sqltext::scanParameters(translated, style);
    if (scan.names.isEmpty())
        return translated;
    names = std::move(scan.names);
    return sqltext::applyEdits(translated, scan.edits);
}

namespace {

QStringList lowered(const QStringList& names)
{
    QStringList lower;
    lower.reserve(names.size());
    for (const QString& name : names)
        lower.append(name.toLower());
    return lower;
}

// Parameter names match without case; a missing one throws with the statement attached.
const QVariant& valueOf(const Params& row, const QString& lowerName, const QString& sql)
{
    const QVariant* value = row.findLowered(lowerName);
    if (!value)
        throw DbError(QStringLiteral("no value for parameter :") + lowerName, sql);
    return *value;
}

/// The values of one row in the order of `lowerNames`.
QVariantList valuesInOrder(const Params& row, const QStringList& lowerNames, const QString& sql)
{
    QVariantList values;
    values.reserve(lowerNames.size());
    for (const QString& name : lowerNames)
        values.append(valueOf(row, name, sql));
    return values;
}

} // namespace

// values follows the order in which the backend text expects its placeholders.
QString Connection::prepare(const QString& sql, const Params& params, QVariantList& values) const
{
    QStringList names;
    const QString text = backendText(sql, names);
    values = valuesInOrder(params, lowered(names), sql);
    return text;
}

// alive tells a failure inside ensureAlive from a failure of the statement; lostConnection is
// asked only for the latter. throw; rethrows the same object, so the statement set here reaches
// the caller.
template <typename Call> auto Connection::onBackend(const QString& sql, Call&& call)
{
    bool alive = false;
    try {
        m_impl->ensureAlive();
        alive = true;
        return call();
    } catch (DbError& e) {
        if (alive && m_impl->lostConnection())
            m_inTransaction = false;
        if (e.statement().isEmpty())
            e.setStatement(sql);
        throw;
    }
}

qint64 Connection::exec(const QString& sql, const Params& params)
{
    QVariantList values;
    const QString text = prepare(sql, params, values);
    return onBackend(sql, [&] { return m_impl->exec(text, values); });
}

// valuesOf(run) must return the values of that run in the order the placeholders appear.
void Connection::execEach(const QString& sql, int runs,
                          const std::function<QVariantList(int run)>& valuesOf)
{
    // The values come from valuesOf in the order the parameters appear, so their names are not
    // needed here.
    QStringList names;
    const QString text = backendText(sql, names);
    onBackend(sql, [&] { m_impl->execEach(text, runs, valuesOf); });
}

namespace {

/// The insert with its values tuple written `rows` times, the parameters of row r renamed to
/// "name__r" so that each row has its own.
QString multiRowInsert(const QString& sql, int rows)
{
    // For rows 2, "insert into t(a,b) values (:a,:b)" becomes "... values
    // (:a__0,:b__0),(:a__1,:b__1)". The tuple runs from the parenthesis after "values" to the last
    // ')' in the text, and what follows that is kept unchanged.
    const QList<sqltext::Piece> pieces = sqltext::split(sql);
    const QString masked = sqltext::maskedCode(sql, pieces);
    static const QRegularExpression values(QStringLiteral(R"(\bvalues\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = values.match(masked);
    const qsizetype open = m.hasMatch() ? m.capturedEnd(0) - 1 : -1;
    const qsizetype close = masked.lastIndexOf(u')');
    if (open < 0 || close < open)
        throw DbError(QStringLiteral("not an insert with one values tuple"), sql);
    // The tuple is copied from sql, not from the masked text, so the statement's own literals are
    // kept.
    const QString tuple = sql.mid(open, close + 1 - open);
    const sqltext::ParameterScan scan =
        sqltext::scanParameters(tuple, sqltext::PlaceholderStyle::QuestionMark);
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QList<sqltext::Edit> edits = scan.edits;
        for (int i = 0; i < edits.size(); ++i)
            edits[i].text = u':' + scan.names[i] + QStringLiteral("__") + QString::number(r);
        tuples.append(sqltext::applyEdits(tuple, edits));
    }
    return sql.left(open) + tuples.join(u',') + sql.mid(close + 1);
}

} // namespace

// The key joins the statement and the row count with a unit separator, since the text differs per
// count. The cache holds at most 32 entries and is emptied all at once when full. The returned
// reference holds only until the next call that adds an entry.
const Connection::RowBatch& Connection::rowBatch(const QString& sql, int rows)
{
    const QString key = sql + u'\x1f' + QString::number(rows);
    const auto known = m_rowBatches.constFind(key);
    if (known != m_rowBatches.cend())
        return *known;
    if (m_rowBatches.size() >= 32)
        m_rowBatches.clear();
    RowBatch batch;
    QStringList names;
    batch.text = backendText(multiRowInsert(sql, rows), names);
    batch.slots.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        // The last "__" splits "a__1" into row 1 and name "a", so a parameter whose own name
        // contains "__" still splits correctly.
        const qsizetype cut = name.lastIndexOf(QStringLiteral("__"));
        batch.slots.append({name.mid(cut + 2).toInt(), name.left(cut).toLower()});
    }
    return *m_rowBatches.insert(key, std::move(batch));
}

void Connection::insertRows(const QString& sql, const QList<Params>& rows)
{
    // No rows, no statement.
    if (rows.isEmpty())
        return;
    // Other backends run the single-row insert once per row through execEach.
    if (m_settings.backend != Backend::Postgres) {
        QStringList names;
        const QString text = backendText(sql, names);
        const QStringList lowerNames = lowered(names);
        onBackend(sql, [&] {
            m_impl->execEach(text, int(rows.size()),
                             [&](int i) { return valuesInOrder(rows[i], lowerNames, sql); });
        });
        return;
    }
    // PostgreSQL takes at most 65535 parameters in one statement.
    const qsizetype perRow = std::max<qsizetype>(
        1, sqltext::scanParameters(sql, sqltext::PlaceholderStyle::QuestionMark).names.size());
    const int batchRows = int(std::clamp<qsizetype>(30000 / perRow, 1, 1000));
    for (qsizetype first = 0; first < rows.size(); first += batchRows) {
        const int count = int(std::min<qsizetype>(batchRows, rows.size() - first));
        const RowBatch& batch = rowBatch(sql, count);
        QVariantList values;
        values.reserve(batch.slots.size());
        for (const auto& [row, name] : batch.slots)
            values.append(valueOf(rows[first + row], name, sql));
        // Full batches repeat, within this call and across calls; the last one is of any size.
        onBackend(sql, [&] {
            // Only full batches use execRepeated. The tail, such as 300 of 2300 rows with 1000 per
            // batch, runs as a plain exec.
            return count == batchRows ? m_impl->execRepeated(batch.text, values)
                                      : m_impl->exec(batch.text, values);
        });
    }
}

void Connection::fetch(const QString& sql, const Params& params, RowStore& rows)
{
    QVariantList values;
    const QString text = prepare(sql, params, values);
    onBackend(sql, [&] { m_impl->fetch(text, values, rows); });
}

// The id is read from the first cell, whatever its type; a text cell is trimmed and parsed.
qint64 Connection::lastInsertId()
{
    // Each backend keeps the value per session: @@IDENTITY rather than SCOPE_IDENTITY(), because
    // every statement through ODBC is a scope of its own.
    QString sql = QStringLiteral("select @@IDENTITY");
    if (m_settings.backend == Backend::Sqlite)
        sql = QStringLiteral("select last_insert_rowid()");
    else if (m_settings.backend == Backend::Postgres)
        sql = QStringLiteral("select lastval()");
    RowStore rows;
    fetch(sql, {}, rows);
    qint64 id = 0;
    if (rows.rowCount() > 0 && rows.columnCount() > 0) {
        switch (rows.type(0, 0)) {
        case CellType::Integer: id = rows.integer(0, 0); break;
        case CellType::Float: id = qRound64(rows.real(0, 0)); break;
        case CellType::Text: id = QString::fromUtf8(rows.bytes(0, 0)).trimmed().toLongLong(); break;
        default: break;
        }
    }
    // SQLite answers 0 when the connection has inserted nothing.
    if (id <= 0)
        throw DbError(QStringLiteral("no row was inserted on this connection"));
    return id;
}

void Connection::begin()
{
    // Transactions do not nest: a second begin throws, and the flag is set only after the begin
    // succeeded.
    if (m_inTransaction)
        throw DbError(QStringLiteral("a transaction is already open"));
    if (m_settings.backend == Backend::SqlServer) {
        if (!m_impl)
            throw DbError(QStringLiteral("the database is not connected"));
        QSqlDatabase qdb = QSqlDatabase::database(m_qtName, false);
        if (!qdb.transaction())
            throw DbError(qdb.lastError().text());
    } else {
        // SQLite takes the write lock at once, so two clients never deadlock on an upgrade.
        exec(m_settings.backend == Backend::Sqlite ? QStringLiteral("begin immediate")
                                                   : QStringLiteral("begin"));
    }
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("no transaction is open"));
    // The flag is cleared before the commit runs, so the connection counts as having no
    // transaction whether or not the commit succeeds.
    m_inTransaction = false;
    // A commit the database refused may leave its transaction open there; it is ended here, so
    // the next begin on this connection is not refused.
    if (m_settings.backend == Backend::SqlServer) {
        QSqlDatabase qdb = QSqlDatabase::database(m_qtName, false);
        if (!qdb.commit()) {
            const DbError error(qdb.lastError().text());
            qdb.rollback();
            throw error;
        }
        return;
    }
    try {
        exec(QStringLiteral("commit"));
    } catch (const DbError&) {
        try {
            exec(QStringLiteral("rollback"));
        } catch (const DbError& e) {
            // Nothing was left open (a lost connection took the transaction with it).
            logError(lcDb(), e, u"rolling back after a refused commit", QtInfoMsg);
        }
        // Rethrows the refused commit's error, not the rollback's.
        throw;
    }
}

void Connection::rollback()
{
    // Without an open transaction this does nothing. After a failed statement it does not throw on
    // SQLite or PostgreSQL.
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_settings.backend == Backend::SqlServer) {
        QSqlDatabase::database(m_qtName, false).rollback();
        return;
    }
    try {
        exec(QStringLiteral("rollback"));
    } catch (const DbError& e) {
        // A rollback that fails leaves nothing to undo: the server dropped the transaction.
        logError(lcDb(), e, u"rolling back", QtInfoMsg);
    }
}

sqlite3* Connection::sqliteHandle() const
{
    // Null while the connection is closed.
    return m_impl ? m_impl->sqliteHandle() : nullptr;
}

pg_conn* Connection::postgresHandle() const
{
    return m_impl ? m_impl->postgresHandle() : nullptr;
}

} // namespace db
