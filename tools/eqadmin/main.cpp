// eqadmin: the register's administration from the command line.
//   eqadmin backup|restore|compact|check|import|export ... [--config PATH] [--operator NAME]
// Exit codes: 0 done, 1 failed (the database unchanged), 2 wrong usage.
#include "admincommands.h"
#include "adminlogin.h"
#include "adminrequest.h"

#include "aboutbox.h"
#include "appvalues.h"
#include "corva.h"
#include "datalog.h"
#include "dberror.h"
#include "dblog.h"
#include "dmdata.h"
#include "inifile.h"
#include "logfile.h"
#include "qttranslations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void printLine(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qUtf8Printable(text));
}

int finish(const admin::Outcome& outcome)
{
    for (const QString& line : outcome.report)
        printLine(stdout, line);
    std::fflush(stdout);
    for (const QString& line : outcome.problems)
        printLine(stderr, line);
    if (!outcome.text.isEmpty())
        printLine(outcome.code == admin::Done ? stdout : stderr, outcome.text);
    return outcome.code;
}

// Log lines go to the log file only; the terminal gets the one line of the outcome.
void quietHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

// Connects the data module to the database Config.ini names; a SQLite database lies beside
// that file.
admin::Outcome connect(data::TdmData& dm, const QString& configPath)
{
    if (!QFileInfo(configPath).isFile())
        return {admin::Failed, u"eqadmin: 配置文件 %1 不存在"_s.arg(configPath), {}, {}};
    app::SetConfigPath(configPath);
    const std::optional<app::DbConnSettings> settings =
        data::ReadConnectionSettings(app::ConfigFile());
    if (!settings)
        return {admin::Failed,
                u"eqadmin: 配置文件 %1 无法读取或数据库类型有误"_s.arg(configPath),
                {},
                {}};
    app::DatabaseName = settings->database;
    try {
        dm.ADOcnn.open(settings->connectionSettings(QFileInfo(configPath).absolutePath()));
    } catch (const db::DbError& e) {
        db::logError(data::lcData(), e, u"connecting to the database");
        return {admin::Failed,
                u"eqadmin: 数据库连接失败：%1"_s.arg(e.message().simplified().left(300)),
                {},
                {}};
    }
    dm.IsConnected = true;
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"eqadmin"_s);
    qInstallMessageHandler(quietHandler);
    app::InstallLogFile();
    // Qt's own texts, such as the command-line parser's, in Chinese too.
    app::InstallQtTranslations();
    // The data services report failures through message boxes; here they become lines on
    // standard error, and a question is answered no.
    corva::SetMessageHandler([](const QString& text, int kind) {
        printLine(stderr, u"eqadmin: "_s + QString(text).replace(u'\r', u' '));
        return kind == corva::Question ? int(corva::No) : 0;
    });

    const admin::ParsedCommandLine parsed = admin::parseCommandLine(
        QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    if (!parsed.request)
        return finish({parsed.code, parsed.text, {}, {}});
    const admin::Request& request = *parsed.request;
    qCInfo(app::lcApp, "eqadmin %s: %s", qUtf8Printable(app::BuildVersion()),
           qUtf8Printable(QCoreApplication::arguments().join(u' ')));

    QString operatorName = request.operatorName;
    if (operatorName.isEmpty()) {
        const std::optional<QString> typed = admin::askOperatorName();
        if (!typed || typed->trimmed().isEmpty())
            return finish({admin::BadUsage, u"eqadmin: 请用 --operator 给出操作员"_s, {}, {}});
        operatorName = typed->trimmed();
    }
    const std::optional<QString> password = admin::readPassword();
    if (!password) {
        return finish({admin::BadUsage,
                       u"eqadmin: 没有得到密码：请在终端上输入，或用环境变量 EQ_PASSWORD 给出"_s,
                       {},
                       {}});
    }

    data::TdmData dm;
    data::dmData = &dm;
    if (const admin::Outcome connected = connect(dm, request.configPath); connected.code != 0)
        return finish(connected);
    if (const admin::Outcome login = admin::logIn(dm, operatorName, *password); login.code != 0)
        return finish(login);
    if (!admin::holdsRight(dm, admin::requiredRight(request))) {
        return finish({admin::Failed,
                       u"eqadmin: 操作员“%1”没有执行此命令的权限"_s.arg(app::CurrentOperator),
                       {},
                       {}});
    }
    const int code = finish(admin::runCommand(dm, request));
    data::dmData = nullptr;
    return code;
}
