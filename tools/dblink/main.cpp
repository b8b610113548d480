// dblink: writes the connection keys (DBconn) of Config.ini.
//   dblink                       the dialog, on Config.ini beside the program
//   dblink --config PATH         the dialog, on that file
//   dblink --driver postgres --server ... [--config PATH]
//                                writes the given keys (the others keep their values)
//                                and prints what the file then holds
#include "appvalues.h"
#include "dbconnsettings.h"
#include "dblinkdialog.h"

#include "corva.h"
#include "inifile.h"
#include "qttranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// The command's options, kept in one place so the parser and anyConnectionKey test the same
// objects.
struct Options
{
    QCommandLineOption driver{QStringLiteral("driver"),
                              QStringLiteral("Database type: sqlite, postgres or sqlserver."),
                              QStringLiteral("name")};
    QCommandLineOption server{QStringLiteral("server"),
                              QStringLiteral("Database server (host or instance)."),
                              QStringLiteral("server")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("Database name; with sqlite the file name."),
                                QStringLiteral("name")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Login name."),
                            QStringLiteral("name")};
    QCommandLineOption password{QStringLiteral("password"),
                                QStringLiteral("Password (stored encoded)."),
                                QStringLiteral("text")};
    QCommandLineOption config{QStringLiteral("config"),
                              QStringLiteral("The Config.ini to write (default: beside dblink)."),
                              QStringLiteral("path")};

    // True when any connection key is given; --config alone is not one, so dblink --config PATH
    // still opens the dialog.
    bool anyConnectionKey(const QCommandLineParser& parser) const
    {
        return parser.isSet(driver) || parser.isSet(server) || parser.isSet(database)
               || parser.isSet(user) || parser.isSet(password);
    }
};

// Starts from the file's current settings, replaces only the keys given, writes them back and
// prints the section. Returns 2 on an unknown driver before anything is written, 1 when writing
// fails, and 0 otherwise.
int writeFromOptions(const QCommandLineParser& parser, const Options& options,
                     const QString& configPath)
{
    // Results go to standard output and errors to standard error, so the printed section can be
    // captured apart from messages.
    QTextStream out(stdout);
    QTextStream err(stderr);

    app::IniFile config(configPath);
    app::DbConnSettings settings = app::DbConnSettings::read(config);
    if (parser.isSet(options.driver)) {
        const QString wanted = parser.value(options.driver);
        settings.driver = app::DbConnSettings::normalizedDriver(wanted);
        // normalizedDriver gives an empty string for a name it does not know; the message lists
        // the accepted names.
        if (settings.driver.isEmpty()) {
            err << QStringLiteral("dblink: unknown driver \"%1\" (use %2)\n")
                       .arg(wanted, app::DbConnSettings::drivers().join(QStringLiteral(", ")));
            return 2;
        }
    }
    if (parser.isSet(options.server))
        settings.server = parser.value(options.server);
    if (parser.isSet(options.database))
        settings.database = parser.value(options.database);
    if (parser.isSet(options.user))
        settings.user = parser.value(options.user);
    if (parser.isSet(options.password))
        settings.password = parser.value(options.password);

    if (!settings.write(config)) {
        err << QStringLiteral("dblink: cannot write %1\n")
                   .arg(QDir::toNativeSeparators(configPath));
        return 1;
    }
    // Read back what the file now holds; the password only in its stored, encoded form.
    const QString section = QStringLiteral("DBconn");
    out << QDir::toNativeSeparators(configPath) << u'\n';
    out << u'[' << section << u']' << u'\n';
    for (const QString& key :
         {QStringLiteral("driver"), QStringLiteral("server"), QStringLiteral("Database"),
          QStringLiteral("user"), QStringLiteral("password")})
        out << key << u'=' << config.readString(section, key) << u'\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Converted by hand because the parser runs before the program knows which application object
    // to create.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the DBconn keys of Config.ini."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({options.driver, options.server, options.database, options.user,
                       options.password, options.config});
    // parse, not process, so errors and help are handled below under the chosen application
    // instead of ending the program at once.
    const bool parsed = parser.parse(arguments);

    // The command line needs no display, so only the dialog starts the widget application.
    if (!parsed || parser.isSet(help) || options.anyConnectionKey(parser)) {
        // QCoreApplication is enough for writing keys and printing, and it needs no display.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("dblink"));
        if (!parsed) {
            // A parse error is printed and exits with 2, the same code as an unknown driver.
            std::fprintf(stderr, "dblink: %s\n", qUtf8Printable(parser.errorText()));
            return 2;
        }
        if (parser.isSet(help))
            parser.showHelp(0);
        const QString configPath =
            parser.isSet(options.config) ? parser.value(options.config) : app::ConfigPath();
        return writeFromOptions(parser, options, configPath);
    }

    QApplication app(argc, argv);
    app::InstallQtTranslations();
    QCoreApplication::setApplicationName(QStringLiteral("dblink"));
    const QString caption = QStringLiteral("连接网络数据库");
    corva::SetMessageTitle(caption);
    const QString configPath =
        parser.isSet(options.config) ? parser.value(options.config) : app::ConfigPath();
    // The dialog reads the file itself on construction; exec returns once OK has saved or the
    // dialog is cancelled.
    dblink::DbLinkDialog dialog(configPath);
    corva::DispFormPos(&dialog, 0);
    // The exit code is 0 whether the dialog was accepted or cancelled.
    dialog.exec();
    return 0;
}
