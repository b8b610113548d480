#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace data {
class TdmData;
}
namespace reg {
class TFrmMain;
class TfrmSETedit;
} // namespace reg

// The equipment editor and the equipment commands of the main window over a small register:
// validation, what a save writes and where the list returns to, the link key under concurrent
// inserts, the delete cascade, the bulk changes, blank rows, bad input and a lost server.
class TstEquipmentEditor : public QObject
{
    Q_OBJECT
public:
    TstEquipmentEditor();
    ~TstEquipmentEditor() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void validation_data();
    void validation();
    void storesTextsExactly_data();
    void storesTextsExactly();
    void datesRoundTrip();
    void totals();
    void copyNeedsNewCode();
    void editKeepsOwnCode();
    void continuousAdd();
    void firstKeyOnEmptyTable();
    void navigatorThenSave();
    void pickListsAndTreePick();
    void pickerMode();
    void keys();
    void editAndCopyOnEmptyList();
    void deleteCascade_data();
    void deleteCascade();
    void concurrentEditors();
    void lostUpdateRefused();
    void predictedKeyTakenMeanwhile();
    void bulkChange_data();
    void bulkChange();
    void bulkChangeNoSelection();
    void bulkChangeFailingRow();
    void removeBlankRows();
    void tooLongText_data();
    void tooLongText();
    void serverGoneDuringSave();

private:
    qint64 addEquipment(const QString& code, const QString& name, const QVariant& link = {});
    void addDetails(qint64 accessoryKey, qint64 pictureKey, const QString& tag);
    qint64 count(const QString& sql);
    QString text(const QString& sql);
    std::unique_ptr<reg::TFrmMain> showWindow();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
