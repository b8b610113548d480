#pragma once
// The code-list window: maintains the flat lists of t_code behind the drop-down lists.

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;

namespace db {
class Dataset;
}

namespace Ui {
class TFrmCodeMan;
}

namespace codes {

class CodeListTable;

/// One list type of t_code and the page that shows it.
struct CodeListType
{
    QString page;    // the tab sheet's name: "t" + type
    QString caption; // the page caption, also the grid column's title
    QString type;    // t_code.F_type
};

/// The list types in the order of the window's pages.
const QList<CodeListType>& CodeListTypes();

/// One page per list type over a grid of its names. Changes collect in memory and reach the
/// database together on "保存" (a delete is sent at once). The commands are public so they run
/// without the window being shown.
class TFrmCodeMan : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCodeMan(QWidget* parent = nullptr);
    ~TFrmCodeMan() override;

    QToolButton* tbNew;
    QToolButton* tbEdit;
    QToolButton* tbDel;
    QToolButton* tbSave;
    QToolButton* tbCancel;
    QToolButton* tbPrint;
    QToolButton* tbRefresh;
    QToolButton* tbExit;
    QTabWidget* PageControl1;
    QTableView* DBGridEh1;
    QStatusBar* StatusBar1;

    /// The list type of the page shown.
    QString FListType;
    /// Reads the page's rows; the grid shows them through QryTableRows() with the pending batch.
    std::unique_ptr<db::Dataset> QryTable;
    CodeListTable* QryTableRows() const { return m_rows; }

    /// Browse state, the first page, its list opened. Runs when the window is first shown.
    void FormShow();
    /// The page shown: its list type, the column title and the list read again.
    void OpenCodeList();
    /// On: browse state (commands and tabs enabled, save and cancel disabled); off: the reverse.
    void SetBrowseState(bool on);
    bool IsBrowseState() const { return m_browse; }
    /// Gives every row of the list the page's type.
    void StampListType();
    /// The page caption of the page shown.
    QString PageCaption() const;
    /// Position of the grid's current row, -1 when the list is empty.
    int CurrentRow() const;

public Q_SLOTS:
    void tbNewClick();
    void tbEditClick();
    void tbDelClick();
    void tbSaveClick();
    void tbCancelClick();
    void tbPrintClick();
    void tbRefreshClick();
    void tbExitClick();
    void PageControl1Change(int index);
    /// The window's keys; true when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// Sets the grid's current row and makes it visible.
    void setCurrentRow(int position);
    /// Hands the value in the grid's open editor to the list (or drops it), closing the editor.
    void closeGridEditor(bool keepValue);
    void setGridEditable(bool on);
    /// Sends the batch and reads the list again; false after the database's message.
    bool sendBatch();
    void watchKeys();

    std::unique_ptr<Ui::TFrmCodeMan> m_ui;
    CodeListTable* m_rows = nullptr;
    bool m_browse = true;
    bool m_shown = false;
    int m_page = 0;
};

/// Creates the code-list window, runs it modally and frees it.
void ManageCodeLists(QWidget* owner);

} // namespace codes
