#pragma once

#include <QObject>

#include <memory>

namespace eqtest {
class TreeDatabase;
}

// The organisation window: loading and saving the organisation row with its unseen backup
// folder, the folder question, a save that does not fit, the e-mail check and the addresses
// opened from the window.
class TstUserInfo : public QObject
{
    Q_OBJECT
public:
    TstUserInfo();
    ~TstUserInfo() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void loadsRow();
    void saveStoresTrimmedValues();
    void missingBackupFolder_data();
    void missingBackupFolder();
    void refillThenSaveClears();
    void failedSaveWritesNothing_data();
    void failedSaveWritesNothing();
    void validEmail_data();
    void validEmail();
    void openedAddresses_data();
    void openedAddresses();
    void updateStatement();

private:
    std::unique_ptr<eqtest::TreeDatabase> m_db;
    QString m_folder; // an existing backup folder
};
