#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

#include "rowversion.h"

namespace data {
class TdmData;
}

// The register's stores without any window: the equipment insert with its link key, the update,
// the delete with what is filed under the record, the accessory, document and picture writes,
// and writes that fail half-way and leave the database as it was.
class TstStores : public QObject
{
    Q_OBJECT
public:
    TstStores();
    ~TstStores() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void insertKeepsLinkKey_data();
    void insertKeepsLinkKey();
    void updateEquipment();
    void deleteCascade_data();
    void deleteCascade();
    void failedDeleteRollsBack();
    void detailRows();
    void failedDetailSaveWritesNothing();
    void bulkChangeStopsAtFailure();

private:
    qint64 addEquipment(const QString& code, qint64 linkKey);
    void addDetails(qint64 owner, qint64 pictureOwner);
    int count(const QString& table, const QString& where = QString());
    /// The equipment row as it is now.
    db::RowStamp stampOf(qint64 id);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
