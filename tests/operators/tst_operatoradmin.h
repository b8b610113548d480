#pragma once

#include <QObject>

#include <memory>

namespace eqtest {
class OperatorsDb;
}

// The operator list and the operator editor: saving operators with their rights, the refusals
// of the editor, deleting, the built-in administrator, disabled operators, renames and saves of
// one operator from two clients.
class TstOperatorAdmin : public QObject
{
    Q_OBJECT
public:
    TstOperatorAdmin();
    ~TstOperatorAdmin() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void addOperators_data();
    void addOperators();
    void editorRefusals_data();
    void editorRefusals();
    void editLoadsAndReplacesRights();
    void unreadablePasswordKeptOrReplaced_data();
    void unreadablePasswordKeptOrReplaced();
    void renameMovesRights();
    void failedSaveWritesNothing();
    void lastSaveWinsWithItsRights();
    void builtInOperatorRefused_data();
    void builtInOperatorRefused();
    void deleteTakesRights();
    void deleteOnEmptyListDoesNothing();
    void disabledOperatorsHidden();
    void operatorWithoutRights();
    void statements();

private:
    std::unique_ptr<eqtest::OperatorsDb> m_db;
};

// The password window: the exact old password, the trimmed comparison of the new one, its
// untrimmed storage, and a failure that leaves the password as it was.
class TstPasswordChange : public QObject
{
    Q_OBJECT
public:
    TstPasswordChange();
    ~TstPasswordChange() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void change_data();
    void change();
    void failureKeepsPassword();
    void unreadableStoredPassword_data();
    void unreadableStoredPassword();
    void window();

private:
    std::unique_ptr<eqtest::OperatorsDb> m_db;
};
