/*
 * Turns the argument list into a Request and checks the command, its file argument, its options
 * and its dates before anything connects. It also maps the request to the right code of the window
 * command that does the same work. parseCommandLine returns either a request or a text with its
 * exit code. Help and version stop parsing early with Done, and every refusal is built by
 * usageError with BadUsage.
 */
#include "adminrequest.h"

#include "aboutbox.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMap>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// Built once, on the first call, and shared after that; lookups match whole names exactly, with
// case.
const QMap<QString, Command>& commandNames()
{
    static const QMap<QString, Command> names{
        {u"backup"_s, Command::Backup},   {u"restore"_s, Command::Restore},
        {u"compact"_s, Command::Compact}, {u"check"_s, Command::Check},
        {u"import"_s, Command::Import},   {u"export"_s, Command::Export}};
    return names;
}

const QMap<QString, ExportList>& listNames()
{
    static const QMap<QString, ExportList> names{{u"main"_s, ExportList::Main},
                                                 {u"maintenance"_s, ExportList::Maintenance},
                                                 {u"transfer"_s, ExportList::Transfer},
                                                 {u"acceptance"_s, ExportList::Acceptance}};
    return names;
}

ParsedCommandLine usageError(const QString& text)
{
    return {std::nullopt, BadUsage, u"eqadmin: "_s + text + u"（eqadmin --help 显示用法）"_s};
}

// The options each command takes besides --config and --operator.
QStringList optionsOf(Command command)
{
    switch (command) {
    case Command::Backup: return {u"folder"_s};
    case Command::Import: return {u"sheet"_s, u"allow-duplicate-codes"_s};
    case Command::Export: return {u"list"_s, u"from"_s, u"to"_s};
    default: return {};
    }
}

// These commands need exactly one positional argument after the command name.
bool takesFile(Command command)
{
    return command == Command::Restore || command == Command::Import || command == Command::Export;
}

} // namespace

QString helpText()
{
    return u"用法：eqadmin 命令 [参数] [选项]\n"
           "登记数据库的命令行管理，读取与主程序相同的 Config.ini。\n"
           "\n"
           "命令：\n"
           "  backup [--folder 目录]        备份数据库到备份目录（dp年月日.back），\n"
           "                                新文件完整写好后才替换当天的文件\n"
           "  restore 文件                  从备份文件恢复数据库；不是本登记库的完好备份则拒绝\n"
           "  compact                       压缩数据库\n"
           "  check                         检查数据库及登记数据，有问题时退出码为 1\n"
           "  import 文件 [--sheet 表名]    从 Excel 工作表导入设备资料（全部导入或全不导入）\n"
           "         [--allow-duplicate-codes]  设备编号已存在或重复时仍然导入\n"
           "  export 文件.xlsx [--list main|maintenance|transfer|acceptance]\n"
           "         [--from 日期] [--to 日期]   导出设备列表（在用设备）或记录列表，日期为 "
           "yyyy-MM-dd\n"
           "\n"
           "选项：\n"
           "  --config 路径                 使用的 Config.ini（默认：eqadmin 所在目录）\n"
           "  --operator 名称               操作员；密码取自环境变量 EQ_PASSWORD（可为空），\n"
           "                                未设置时在终端上输入\n"
           "  --help                        显示本帮助\n"
           "  --version                     显示版本\n"
           "\n"
           "退出码：0 完成，1 失败（数据库未改动），2 用法错误。\n"_s;
}

ParsedCommandLine parseCommandLine(const QStringList& arguments, const QString& programFolder)
{
    QCommandLineParser parser;
    // With this mode a word after a single dash, such as -config, is read as the long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({u"h"_s, u"help"_s}, QString());
    const QCommandLineOption version({u"v"_s, u"version"_s}, QString());
    const QCommandLineOption config(u"config"_s, QString(), u"path"_s);
    const QCommandLineOption operatorName(u"operator"_s, QString(), u"name"_s);
    const QCommandLineOption folder(u"folder"_s, QString(), u"dir"_s);
    const QCommandLineOption sheet(u"sheet"_s, QString(), u"name"_s);
    const QCommandLineOption duplicates(u"allow-duplicate-codes"_s, QString());
    const QCommandLineOption list(u"list"_s, QString(), u"list"_s);
    const QCommandLineOption from(u"from"_s, QString(), u"date"_s);
    const QCommandLineOption to(u"to"_s, QString(), u"date"_s);
    parser.addOptions(
        {help, version, config, operatorName, folder, sheet, duplicates, list, from, to});
    // Unknown options and options missing their value fail here, before the command is looked at.
    if (!parser.parse(arguments))
        return usageError(u"命令行有误：%1"_s.arg(parser.errorText()));
    // Help is checked before version, and either one ignores the command and any other arguments.
    if (parser.isSet(help))
        return {std::nullopt, Done, helpText()};
    if (parser.isSet(version))
        return {std::nullopt, Done, u"eqadmin "_s + app::BuildVersion()};

    // The program name is not among these, so "eqadmin export out.xlsx" gives ["export",
    // "out.xlsx"].
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(u"没有给出命令"_s);
    const auto known = commandNames().constFind(positional.first());
    if (known == commandNames().cend())
        return usageError(u"未知的命令“%1”"_s.arg(positional.first()));

    Request request;
    request.command = *known;
    // For example, "restore a.back b.back" expects 2 and gets 3, so "b.back" is reported as extra.
    const int expected = takesFile(request.command) ? 2 : 1;
    if (positional.size() < expected)
        return usageError(u"命令 %1 需要一个文件名"_s.arg(positional.first()));
    if (positional.size() > expected)
        return usageError(u"多余的参数“%1”"_s.arg(positional.at(expected)));
    if (expected == 2)
        request.file = positional.at(1);

    const QStringList allowed =
        optionsOf(request.command) + QStringList{u"config"_s, u"operator"_s};
    // Options are checked per command, so an option that parsed cleanly can still be refused for
    // this command.
    for (const QString& name : parser.optionNames()) {
        if (!allowed.contains(name))
            return usageError(u"命令 %1 不接受选项 --%2"_s.arg(positional.first(), name));
    }

    // A relative --config is resolved against the current directory, while the default Config.ini
    // sits in the program's folder.
    request.configPath = parser.isSet(config)
                             ? QDir::current().absoluteFilePath(parser.value(config))
                             : QDir(programFolder).filePath(u"Config.ini"_s);
    request.operatorName = parser.value(operatorName).trimmed();
    // A --folder made only of spaces leaves folder empty, and the check near the end refuses it
    // instead of falling back to the stored folder.
    if (!parser.value(folder).trimmed().isEmpty())
        request.folder = QDir::current().absoluteFilePath(parser.value(folder).trimmed());
    request.sheet = parser.value(sheet);
    request.allowDuplicateCodes = parser.isSet(duplicates);
    if (parser.isSet(list)) {
        const auto chosen = listNames().constFind(parser.value(list));
        if (chosen == listNames().cend())
            return usageError(u"--list 只能是 main、maintenance、transfer 或 acceptance"_s);
        request.list = *chosen;
    }
    // Each pair points at the option and at the field it fills, so one validation serves both
    // dates.
    for (const auto& [option, date] :
         {std::pair{&from, &request.from}, std::pair{&to, &request.to}}) {
        if (!parser.isSet(*option))
            continue;
        const QDate day = QDate::fromString(parser.value(*option), u"yyyy-MM-dd"_s);
        // Text that is not a real day in this exact format is refused.
        if (!day.isValid())
            return usageError(u"--%1 的日期“%2”不是 yyyy-MM-dd 格式"_s.arg(
                option->names().constFirst(), parser.value(*option)));
        *date = day;
    }
    // list stays Main unless --list is given, so a date range needs an event register to be
    // chosen.
    if (request.list == ExportList::Main && (request.from || request.to))
        return usageError(u"设备列表没有日期范围，--from 和 --to 只用于记录列表"_s);
    // Equal dates pass, which gives a range of one day.
    if (request.from && request.to && *request.from > *request.to)
        return usageError(u"--from 的日期晚于 --to 的日期"_s);
    // The case-insensitive check accepts OUT.XLSX as well.
    if (request.command == Command::Export
        && !request.file.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return usageError(u"导出文件的名称须以 .xlsx 结尾"_s);
    if (parser.isSet(folder) && request.folder.isEmpty())
        return usageError(u"--folder 的目录为空"_s);
    return {request, Done, QString()};
}

// Export depends on the chosen list, and each other command maps to a fixed code.
QString requiredRight(const Request& request)
{
    switch (request.command) {
    case Command::Backup:
    case Command::Restore: return u"503"_s; // 数据备份恢复
    case Command::Compact:
    case Command::Check: return u"504"_s;  // 压缩修复数据库
    case Command::Import: return u"501"_s; // 导入设备资料
    case Command::Export:
        switch (request.list) {
        case ExportList::Main: return u"301"_s;        // 导出
        case ExportList::Maintenance: return u"208"_s; // 设备维修
        case ExportList::Transfer: return u"209"_s;    // 设备调拨
        case ExportList::Acceptance: return u"210"_s;  // 设备验收
        }
    }
    // Reached only for an enum value outside the ones listed.
    return QString();
}

} // namespace admin
