/*
 * Declares a Qt Test class whose private slots QtTest runs as test functions; each slot ending in
 * _data fills the data rows for the slot of the same name without that suffix. QtTest calls init
 * before and cleanup after every test function, and the functions share the temporary directory
 * and the connection held in the two fields.
 */
#pragma once
#include "connection.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

/// The register's tables on the run's backend, their seed rows, and the set-up program's logic.
class TstSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyTableTakesItsColumns_data();
    void everyTableTakesItsColumns();
    void textWidthEnforced_data();
    void textWidthEnforced();
    void namesAndTextIgnoreCase();
    void listIndexesCreatedAndUpgraded();
    void keysAndDefaults();
    void seedRows();
    void registerTablesDetected();
    void sqliteFileFromConfig_data();
    void sqliteFileFromConfig();
    void existingTablesNeedForce();
    void moneyFormatsSeededAndUpgraded();
    void rowVersionsMoveOnEveryUpdate();
    void upgradeAddsRowVersions();
    void demoRegisterIsConsistent();
    void demoKeysFollowAnAdvancedCounter();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
};
