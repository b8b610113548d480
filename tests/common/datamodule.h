#pragma once
// The data module most window tests start from.
#include "dmdata.h"

#include <QTemporaryDir>
#include <memory>

namespace eqtest {

/// A data module on a fresh database in `dir` with the register's tables and seed rows, made the
/// program's dmData, with Config.ini in `dir` and "admin" as the current operator.
/// Throws DbError when the database cannot be prepared.
std::unique_ptr<data::TdmData> openDataModule(const QTemporaryDir& dir);

} // namespace eqtest
