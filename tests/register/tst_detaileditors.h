#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}
namespace reg {
class TFrmMain;
}

// The accessory and document editors and the detail-page commands of the main window: adding,
// continuous adding, editing with the navigator, deleting, the summary, the storage place, keys,
// saves that fail and saves whose list cannot be re-read.
class TstDetailEditors : public QObject
{
    Q_OBJECT
public:
    TstDetailEditors();
    ~TstDetailEditors() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void summary_data();
    void summary();
    void summaryText();
    void addAccessory();
    void continuousAccessories();
    void continuousDocuments();
    void editAccessoryWithNavigator();
    void editDocument();
    void deleteRow_data();
    void deleteRow();
    void emptyLists_data();
    void emptyLists();
    void otherPages();
    void unlinkedEquipment();
    void failedSave_data();
    void failedSave();
    void refreshFailsAfterCommit_data();
    void refreshFailsAfterCommit();
    void storagePlace();
    void keys();

private:
    qint64 addEquipment(const QString& code, const QString& name, const QString& buildDate);
    qint64 addAccessoryRow(qint64 mainId, const QString& code, const QString& name, double price,
                           double amount, double total);
    qint64 addDocumentRow(qint64 mainId, const QString& date, const QString& name);
    std::unique_ptr<reg::TFrmMain> showWindow(int page);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
    qint64 m_pump = 0;  // F_ID of the first equipment (its F_cltID too)
    qint64 m_valve = 0; // the second one
};
