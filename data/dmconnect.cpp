// The data module's creation: the connection step of the start-up.
#include "dmdata.h"

#include "appvalues.h"
#include "corva.h"
#include "datalog.h"
#include "dbconnsettings.h"
#include "dberror.h"
#include "dblog.h"
#include "endrequest.h"
#include "frmsplash.h"
#include "inifile.h"
#include "launcher.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace data {

std::optional<app::DbConnSettings> ReadConnectionSettings(const app::IniFile& config)
{
    // A missing file is no error; its keys read as their defaults.
    if (config.exists()) {
        QFile file(config.path());
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
    }
    app::DbConnSettings settings = app::DbConnSettings::read(config);
    // A blank driver key counts as a missing one: the embedded default.
    const QString driver = settings.driver.trimmed().isEmpty()
                               ? app::DbConnSettings().driver
                               : app::DbConnSettings::normalizedDriver(settings.driver);
    if (driver.isEmpty())
        return std::nullopt;
    settings.driver = driver;
    return settings;
}

void TdmData::upgradeRegister()
{
    try {
        upgradeSchema(ADOcnn);
    } catch (const db::DbError& e) {
        // The register works as it is; only the seeded layouts keep their earlier look.
        db::logError(lcData(), e, u"the register could not be upgraded");
    }
}

void TdmData::DataModuleCreate()
{
    const std::optional<app::DbConnSettings> settings = ReadConnectionSettings(app::ConfigFile());
    if (!settings) {
        corva::ShowMess(QStringLiteral("配置文件不存在或出错，请先配置系统！"), corva::Warning);
        app::RequestEnd();
        return;
    }
    app::DatabaseName = settings->database;
    if (app::frmSplash)
        app::frmSplash->Label1->repaint();

    ADOcnn.close();
    IsConnected = false;
    if (!settings->database.trimmed().isEmpty()) {
        app::ShowSplashText(QStringLiteral("正在连接数据库 ....."));
        try {
            ADOcnn.open(settings->connectionSettings(app::ProgramFolder()));
            IsConnected = true;
        } catch (const db::DbError& e) {
            // The provider's own text is not shown; every failure asks the same question.
            db::logError(lcData(), e, u"connecting to the database");
        }
    }
    if (IsConnected) {
        upgradeRegister();
        app::ShowSplashText(QStringLiteral("连接成功，正在登录 ..."));
        return;
    }

    app::CloseSplash();
    if (corva::ShowMess(QStringLiteral("数据连接失败，是否要安装配置数据库？"), corva::Question)
        == corva::Yes)
        app::StartProgram(QStringLiteral("dbprep"));
    app::RequestEnd();
}

} // namespace data
