/*
 * Builds a data module on a fresh database in dir, points the global dmData at it, creates and
 * seeds the schema and sets the operator; the caller owns the result.
 */
#include "datamodule.h"

#include "appvalues.h"
#include "schema.h"
#include "testdb.h"

namespace eqtest {

std::unique_ptr<data::TdmData> openDataModule(const QTemporaryDir& dir)
{
    app::SetConfigPath(dir.filePath(QStringLiteral("Config.ini")));
    auto dm = std::make_unique<data::TdmData>();
    data::dmData = dm.get();
    dm->ADOcnn.open(freshDatabase(dir));
    data::createSchema(dm->ADOcnn);
    data::seedSchema(dm->ADOcnn);
    dm->IsConnected = true;
    app::CurrentOperator = QStringLiteral("admin");
    return dm;
}

} // namespace eqtest
