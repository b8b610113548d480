/*
 * Reads the operator's name and password, from the terminal or the environment, and checks them
 * against the stored operator. A successful check sets app::CurrentOperator, and holdsRight reads
 * that value, so logIn must come before any rights check. Both prompts go through one terminal
 * reader, which can turn echo off and then turn it back on.
 */
#include "adminlogin.h"

#include "appvalues.h"
#include "dmdata.h"
#include "operatorstore.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// One line typed on the terminal, echoed or not; nothing when standard input is no terminal or
// ends first.
std::optional<QString> askOnTerminal(const QString& prompt, bool echo)
{
    // Piped or redirected input gives nothing here, so a scripted run never reads a name or
    // password from the pipe.
    if (isatty(STDIN_FILENO) != 1)
        return std::nullopt;
    std::fputs(qUtf8Printable(prompt), stderr);
    std::fflush(stderr);
    termios saved{};
    // Echo goes off only when it is asked for and the current settings could be read, and quiet
    // also decides whether they are restored afterwards.
    const bool quiet = !echo && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSANOW keeps what was typed ahead of the prompt.
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    bool complete = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        if (c == '\n') {
            complete = true;
            break;
        }
        line.push_back(char(c));
    }
    // The Enter key was not echoed, so the newline is written to stderr by hand.
    if (quiet) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputc('\n', stderr);
    }
    // Input that ends without a newline still returns what was typed. Only an end with nothing
    // typed gives nothing, and Enter alone gives the empty string.
    if (!complete && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace

std::optional<QString> readPassword()
{
    // A set but empty variable is the empty password, and no prompt appears.
    if (qEnvironmentVariableIsSet("EQ_PASSWORD"))
        return qEnvironmentVariable("EQ_PASSWORD");
    return askOnTerminal(u"密码："_s, false);
}

std::optional<QString> askOperatorName()
{
    return askOnTerminal(u"操作员："_s, true);
}

Outcome logIn(data::TdmData& dm, const QString& name, const QString& password)
{
    const QString trimmed = name.trimmed();
    const operators::LoginLookup login = operators::lookUpLogin(dm, trimmed);
    if (login.outcome == operators::LoginLookup::Outcome::Failed)
        return {Failed, u"eqadmin: 无法读取操作员，请检查数据库连接"_s, {}, {}};
    if (login.outcome == operators::LoginLookup::Outcome::NoOperator)
        return {Failed, u"eqadmin: 操作员“%1”不存在"_s.arg(trimmed), {}, {}};
    // A stored password that cannot be decoded matches nothing, the empty text included.
    if (!login.password || *login.password != password) {
        // Clearing makes sure no earlier operator stays logged in after a failed attempt.
        app::CurrentOperator.clear();
        dm.WriteLog(u"登录失败！"_s);
        return {Failed, u"eqadmin: 用户名或密码不正确"_s, {}, {}};
    }
    app::CurrentOperator = trimmed;
    return {};
}

bool holdsRight(data::TdmData& dm, const QString& code)
{
    return operators::isBuiltInOperator(app::CurrentOperator) || dm.HasRight(code);
}

} // namespace admin
