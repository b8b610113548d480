#pragma once
// A fresh, seeded register on the run's backend, installed as dmData, with Config.ini and a
// folder for backup files in a temporary folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace corva {
class ScriptedMessages;
}
namespace data {
class TdmData;
}

namespace eqtest {

class MaintenanceDb
{
public:
    MaintenanceDb();
    ~MaintenanceDb();
    MaintenanceDb(const MaintenanceDb&) = delete;
    MaintenanceDb& operator=(const MaintenanceDb&) = delete;

    bool isValid() const { return m_valid; }
    data::TdmData& dm() { return *m_dm; }
    /// The temporary folder, without a trailing separator.
    QString root() const { return m_dir.path(); }
    /// A path inside the temporary folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    /// Puts the temporary folder in the place of every "@" of the text.
    QString resolve(QString text) const { return text.replace(u'@', root()); }
    /// An empty file in the temporary folder; false when it cannot be written.
    bool makeFile(const QString& name) const;

    /// One piece of equipment with an accessory and a picture of these bytes; its F_ID.
    qint64 addEquipment(const QString& code, const QString& name, const QByteArray& picture);
    /// Runs a statement on the program's connection.
    void exec(const QString& sql);
    /// Every row of the equipment, accessory and picture tables, the picture bytes as a digest.
    QStringList snapshot();
    /// The number of rows of a table.
    qint64 count(const QString& table);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<data::TdmData> m_dm;
    bool m_valid = false;
};

/// "kind:text" of every message shown.
QStringList shown(const corva::ScriptedMessages& messages);

/// Picture bytes holding every byte value, so a round trip that changes any byte shows.
QByteArray samplePicture(int seed);

} // namespace eqtest
