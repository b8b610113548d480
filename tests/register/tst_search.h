#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}

// The advanced search over a small register: the exact statement texts for a table of criteria,
// what those statements list, the dialog's controls, keys, tree buttons and closing, and the main
// window's button running the real dialog.
class TstSearch : public QObject
{
    Q_OBJECT
public:
    TstSearch();
    ~TstSearch() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void statementText_data();
    void statementText();
    void listing_data();
    void listing();
    void startState();
    void statementFromControls();
    void closing_data();
    void closing();
    void treeButtons();
    void pickListsOnEntry();
    void tabOrder();
    void mainWindowButton();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
