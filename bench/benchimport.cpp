/*
 * Times the program's spreadsheet import against floors of bare database inserts. benchImport
 * writes a workbook of `count` rows, reads it back, and runs the program's import (preview fill,
 * then InsertPreviewRows) five times into a new SQLite register; the preview's values then go
 * through one prepared statement of the SQLite C API into a second register. With a PostgreSQL
 * server, the import is repeated into an empty server register, and the floor sends the same rows
 * as one COPY through libpq into another. Each pair of medians is printed.
 */
#include "benchimport.h"

#include "benchserver.h"
#include "benchtiming.h"
#include "connection.h"
#include "importpreview.h"
#include "schema.h"
#include "workbookreader.h"
#include "xlsxwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace bench {

namespace {

QList<maint::ImportField> defaultMapping()
{
    QList<maint::ImportField> fields;
    for (const data::ImportColumn& c : data::importColumns())
        fields.append({c.field, c.title, c.title});
    return fields;
}

// A worksheet laid out like the sample workbook: texts, amounts and dates in every row.
bool writeWorkbook(const QString& path, int count)
{
    sheet::XlsxWriter book(path);
    book.addWorksheet(QStringLiteral("设备资料"));
    const QList<data::ImportColumn>& columns = data::importColumns();
    const sheet::XlsxWriter::Format money = book.numberFormat(QStringLiteral("#,##0.00"));
    const sheet::XlsxWriter::Format day = book.numberFormat(QStringLiteral("yyyy-mm-dd"));
    for (int c = 0; c < columns.size(); ++c)
        book.writeText(0, c, columns[c].title);
    for (int r = 1; r <= count; ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const maint::TargetColumn target =
                maint::targetColumn(QStringLiteral("sets"), columns[c].field);
            if (target.kind == maint::ValueKind::Number)
                book.writeNumber(r, c, 1000.0 + r * 0.25 + c, money);
            else if (target.kind == maint::ValueKind::Date)
                book.writeDateTime(r, c, QDateTime(QDate(2020, 1, 1).addDays(r % 1500), QTime()),
                                   day);
            else
                book.writeText(r, c, columns[c].title + QString::number(r));
        }
    }
    return book.close();
}

// A new SQLite register: the file is made first, since the connection opens only existing ones.
sqlite3* openDatabase(const QString& path, db::Connection& connection)
{
    sqlite3* made = nullptr;
    // Opened and closed at once only to create the file.
    sqlite3_open(path.toUtf8().constData(), &made);
    sqlite3_close(made);
    db::ConnectionSettings settings;
    settings.database = path;
    connection.open(settings);
    data::createSchema(connection);
    data::seedSchema(connection);
    // The raw handle stays owned by the connection and is usable only while that connection is
    // open.
    return connection.sqliteHandle();
}

// The floor: the rows the preview holds, bound through one prepared statement.
void insertWithCApi(sqlite3* handle, const maint::ImportPreview& preview, const QList<int>& columns,
                    const std::vector<QByteArray>& texts)
{
    QStringList names;
    QStringList marks;
    for (int c : columns) {
        names.append(preview.targetColumn(c).field);
        marks.append(QStringLiteral("?"));
    }
    const QByteArray insert = (QStringLiteral("insert into SETs(") + names.join(u',')
                               + QStringLiteral(") values(") + marks.join(u',') + u')')
                                  .toUtf8();
    // begin immediate takes the write lock at the start, and all rows go in one transaction.
    sqlite3_exec(handle, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, insert.constData(), int(insert.size()), &st, nullptr);
    std::size_t text = 0;
    for (int r = 0; r < preview.rowCount(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant& v = preview.value(r, columns[i]);
            // An invalid value is bound as NULL and a double as a double; every other value takes
            // the next prepared text, so texts must be built row by row, column by column,
            // skipping exactly these two cases.
            if (!v.isValid())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, v.toDouble());
            else {
                const QByteArray& bytes = texts[text++];
                // With SQLITE_STATIC, SQLite does not copy the bytes, so texts must outlive every
                // step; it lives in benchImport across all five runs.
                sqlite3_bind_text(st, i + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            }
        }
        sqlite3_step(st);
        // Reset lets the one statement serve every row; the next row's binds replace these.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The link keys are set after the rows are in, inside the same transaction.
    sqlite3_exec(handle, "update SETs set F_cltID = F_ID where F_cltID=0", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
}

// The PostgreSQL floor: the same rows sent as one COPY (its text made before the clock runs)
// and the link keys set, in one transaction.
void copyWithLibpq(PGconn* conn, const QByteArray& copy, const QByteArray& rows)
{
    PQclear(PQexec(conn, "begin"));
    // COPY FROM STDIN puts the connection into copy-in state; all rows then go in one
    // PQputCopyData.
    PQclear(PQexec(conn, copy.constData()));
    PQputCopyData(conn, rows.constData(), int(rows.size()));
    PQputCopyEnd(conn, nullptr);
    PGresult* result = PQgetResult(conn);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "import floor: COPY failed: %s\n", PQresultErrorMessage(result));
    PQclear(result);
    // libpq hands out results until it returns null, and all must be consumed before the next
    // command on this connection.
    while ((result = PQgetResult(conn)))
        PQclear(result);
    PQclear(PQexec(conn, "update SETs set F_cltID = F_ID where F_cltID=0"));
    PQclear(PQexec(conn, "commit"));
}

// A value in COPY's text format: backslash, tab and line breaks escaped, \N for no value.
void appendCopyValue(QByteArray& rows, const QVariant& value)
{
    if (!value.isValid()) {
        // \N marks a missing value in COPY's text format.
        rows.append("\\N");
        return;
    }
    const QByteArray text = value.typeId() == QMetaType::Double
                                ? QByteArray::number(value.toDouble(), 'g', 17)
                                : value.toString().toUtf8();
    // Escaping keeps the separators unambiguous: a tab inside a text becomes backslash-t, so it is
    // not read as the end of the column.
    for (char c : text) {
        switch (c) {
        case '\\': rows.append("\\\\"); break;
        case '\t': rows.append("\\t"); break;
        case '\n': rows.append("\\n"); break;
        case '\r': rows.append("\\r"); break;
        default: rows.append(c);
        }
    }
}

double copyFloorMs(const db::ConnectionSettings& settings, const maint::ImportPreview& preview,
                   const QList<int>& columns)
{
    QStringList names;
    for (int c : columns)
        names.append(preview.targetColumn(c).field);
    const QByteArray copy =
        (QStringLiteral("copy SETs(") + names.join(u',') + QStringLiteral(") from stdin")).toUtf8();
    QByteArray rows;
    // Values are separated by tabs and rows end in a newline; the whole text is built once, before
    // the clock runs.
    for (int r = 0; r < preview.rowCount(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                rows.append('\t');
            appendCopyValue(rows, preview.value(r, columns[i]));
        }
        rows.append('\n');
    }
    const std::shared_ptr<PGconn> conn = libpqConnection(settings);
    // Without a server connection there is no floor figure and -1 is returned.
    if (!conn)
        return -1;
    // Five COPYs of the same rows go into the same database.
    return medianMs([&] { copyWithLibpq(conn.get(), copy, rows); }, 5);
}

// The import as the program runs it: the preview filled from the worksheet, then inserted with
// the link keys set; the median of five runs into the same register.
double importMs(db::Connection& connection, maint::ImportPreview& preview,
                const sheet::Worksheet& worksheet, int count)
{
    const QList<maint::ImportField> mapping = defaultMapping();
    bool filled = true;
    const double ms = medianMs(
        [&] {
            // Reset on every run so each refills from the worksheet; each run's rows add to the
            // same register.
            preview.reset(QStringLiteral("sets"), mapping);
            // fill is called before the && so it runs on every repeat, and a single failure keeps
            // filled false.
            filled = preview.fill(worksheet).ok && filled;
            maint::InsertPreviewRows(connection, preview);
        },
        5);
    // The row count is checked after the last run only.
    if (!filled || preview.rowCount() != count) {
        std::fprintf(stderr, "import: the preview was not filled\n");
        return -1;
    }
    return ms;
}

QString importLabel(const QString& label, const QString& backend, int count, int columns)
{
    // With label "10k", backend "sqlite" and 10000 rows, the line starts "import 10k sqlite (10000
    // rows x".
    return QStringLiteral("import %1 %2 (%3 rows x %4 columns)")
        .arg(label, backend)
        .arg(count)
        .arg(columns);
}

} // namespace

bool benchImport(int count, const QString& label,
                 const std::optional<db::ConnectionSettings>& server)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("import.xlsx"));
    sheet::WorkbookReader reader;
    sheet::Worksheet worksheet;
    if (!writeWorkbook(book, count) || !reader.open(book)
        || !reader.readSheet(QStringLiteral("设备资料"), worksheet)) {
        std::fprintf(stderr, "import: the worksheet could not be written and read back\n");
        return false;
    }

    db::Connection ours;
    openDatabase(dir.filePath(QStringLiteral("ours.db")), ours);
    maint::ImportPreview preview;
    const double oursMs = importMs(ours, preview, worksheet, count);
    if (oursMs < 0)
        return false;
    // The columns the preview inserts, taken once and used for both floors, so they write the same
    // fields as the program.
    const QList<int> columns = preview.insertColumns();
    std::vector<QByteArray> texts; // the preview's texts as UTF-8, made before the clock runs
    for (int r = 0; r < preview.rowCount(); ++r) {
        for (int c : columns) {
            const QVariant& v = preview.value(r, c);
            // The same conditions as in insertWithCApi, which consumes these texts in this order.
            if (v.isValid() && v.typeId() != QMetaType::Double)
                texts.push_back(v.toString().toUtf8());
        }
    }
    db::Connection floorDb;
    sqlite3* handle = openDatabase(dir.filePath(QStringLiteral("floor.db")), floorDb);
    const double floorMs = medianMs([&] { insertWithCApi(handle, preview, columns, texts); }, 5);
    printLine(importLabel(label, QStringLiteral("sqlite"), count, int(columns.size())), oursMs,
              "ms", floorMs);
    if (!server)
        return true;

    // A count of 0 makes both registers without sample equipment.
    const auto oursPg = postgresRegister(*server, QStringLiteral("eqbench_import"), 0);
    const auto floorPg = postgresRegister(*server, QStringLiteral("eqbench_import_copy"), 0);
    if (!oursPg || !floorPg)
        return false;
    db::Connection connection;
    connection.open(*oursPg);
    // The preview is reused; importMs resets and refills it from the same worksheet before each
    // run.
    const double oursPgMs = importMs(connection, preview, worksheet, count);
    // The COPY floor reads the preview as the PostgreSQL import left it, with the columns taken
    // from the SQLite run.
    const double copyMs = copyFloorMs(*floorPg, preview, columns);
    if (oursPgMs < 0 || copyMs < 0)
        return false;
    printLine(
        importLabel(label, QStringLiteral("postgres against copy"), count, int(columns.size())),
        oursPgMs, "ms", copyMs);
    return true;
}

} // namespace bench
