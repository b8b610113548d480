#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}
namespace db {
class Connection;
class Dataset;
} // namespace db

// Two clients on one database, each with its own connection, write the same equipment record,
// accessory or document through the stores: the second save or delete of a row the first
// changed or deleted meanwhile is refused, and the first's values stay.
class TstConcurrentEdits : public QObject
{
    Q_OBJECT
public:
    TstConcurrentEdits();
    ~TstConcurrentEdits() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void secondSaveRefused_data();
    void secondSaveRefused();
    void deleteOfChangedRowRefused_data();
    void deleteOfChangedRowRefused();
    void writesToDeletedRowRefused_data();
    void writesToDeletedRowRefused();
    void bulkChangeMovesVersion();

private:
    QString valueOf(const QString& sql);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
    std::unique_ptr<db::Connection> m_other;
    std::unique_ptr<db::Dataset> m_otherQuery;
    qint64 m_equipment = 0;
};
