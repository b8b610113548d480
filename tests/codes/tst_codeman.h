#pragma once

#include "treefixture.h"

#include <QObject>

// The code-list window: its pages and statements, the commands per list type, the batch with
// its refusals and failures, cancel and refresh, keys, and opening it.
class TstCodeMan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void form();
    void perListType_data();
    void perListType();
    void storedExactly_data();
    void storedExactly();
    void emptyList_data();
    void emptyList();
    void deleteAnsweredNo();
    void cancelRestores();
    void saveStampsType();
    void refusals_data();
    void refusals();
    void accepted_data();
    void accepted();
    void conflicts_data();
    void conflicts();
    void failedDeleteStaysPending();
    void failedSaveIsLogged();
    void keys_data();
    void keys();
    void typingInTheGrid();
    void pageLockedWhileEditing();
    void refreshShowsOtherClients();
    void manageCodeLists();

private:
    eqtest::TreeDatabase m_db;
};
