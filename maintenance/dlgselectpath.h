#pragma once
// The folder chooser of the backup window: a drive box over a folder tree.

#include <QDialog>

#include <memory>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace Ui {
class TDlgSelectPath;
}

namespace maint {

/// "选择文件路径": the drive box picks the tree's root, the tree the folder shown under "路径名：".
class TDlgSelectPath : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgSelectPath(QWidget* parent = nullptr);
    ~TDlgSelectPath() override;

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QLabel* Label3;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    /// Selects the drive holding the folder and, when the folder exists, opens the tree on it.
    void ShowFolder(const QString& folder);
    /// Makes the folder the tree's current one.
    void SelectFolderInList(const QString& folder);
    /// The folder the tree shows as current, as the label reads it.
    QString CurrentFolder() const;

private:
    void DriveComboBox1Change(int index);

    std::unique_ptr<Ui::TDlgSelectPath> m_ui;
    QFileSystemModel* m_folders;
};

/// Runs the chooser starting at `start`: the chosen folder, or `start` when cancelled.
QString SelectFolder(const QString& start, QWidget* owner);

} // namespace maint
