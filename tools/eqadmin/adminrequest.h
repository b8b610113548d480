#pragma once
// What the command line of eqadmin asks for, checked before anything touches the database.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace admin {

enum ExitCode { Done = 0, Failed = 1, BadUsage = 2 };

/// How a step ended: the exit code and the line to print (standard output on Done, standard
/// error otherwise), after the lines of what the command found (`report`, standard output) and
/// of what stopped it (`problems`, standard error).
struct Outcome
{
    int code = Done;
    QString text;
    QStringList report;
    QStringList problems;
};

enum class Command { Backup, Restore, Compact, Check, Import, Export };

/// The lists the export writes: the main list of equipment in use, or an event register.
enum class ExportList { Main, Maintenance, Transfer, Acceptance };

struct Request
{
    Command command = Command::Check;
    QString configPath;   // absolute
    QString operatorName; // empty: asked on the terminal
    QString file;         // restore, import, export
    QString folder;       // backup; empty: the stored backup folder
    QString sheet;        // import; empty: the first worksheet
    bool allowDuplicateCodes = false;
    ExportList list = ExportList::Main;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

/// The outcome of reading the command line: a request to run, or a text to print (help,
/// version, a usage error) with the exit code that goes with it.
struct ParsedCommandLine
{
    std::optional<Request> request;
    int code = Done;
    QString text;
};

/// Reads the arguments (the program name first). `programFolder` holds the default Config.ini.
ParsedCommandLine parseCommandLine(const QStringList& arguments, const QString& programFolder);

/// The right code of the windows' command that does the same work.
QString requiredRight(const Request& request);

/// The help text of --help.
QString helpText();

} // namespace admin
