/*
 * Lets the user pick a folder. A combo box lists the roots of the mounted volumes, a
 * QFileSystemModel shown in a tree lists the folders beneath the chosen root, and a label echoes
 * the tree's current entry as the result. ShowFolder selects the drive holding a start folder
 * without firing the combo signal, then re-roots the tree and selects the folder itself.
 * SelectFolder wraps the dialog and returns the label text on OK.
 */
#include "dlgselectpath.h"
#include "ui_dlgselectpath.h"

#include "corva.h"
#include "modalrunner.h"
#include "resources.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

// The roots of the mounted file systems, "/" first: the drives of this machine.
QStringList driveRoots()
{
    // The file system root stays at index 0 and is left out of the sort, so it is also the
    // fallback drive that driveOf returns.
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready are skipped, and a root already listed is not
        // added twice.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

// The drive whose root is the longest prefix of the folder.
int driveOf(const QStringList& roots, const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    int best = 0;
    for (int i = 1; i < roots.size(); ++i) {
        const QString root = roots[i];
        // Matching against the root plus a slash stops "/data" from claiming "/database"; a root
        // that already ends in a slash is used as it is.
        const bool inside =
            path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        // The longest matching root wins: a folder on a volume mounted under "/home" picks that
        // volume rather than "/".
        if (inside && root.size() > roots[best].size())
            best = i;
    }
    return best;
}

} // namespace

TDlgSelectPath::TDlgSelectPath(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TDlgSelectPath>()),
      m_folders(new QFileSystemModel(this))
{
    m_ui->setupUi(this);
    DriveComboBox1 = m_ui->DriveComboBox1;
    DirectoryListBox1 = m_ui->DirectoryListBox1;
    Label3 = m_ui->Label3;
    OKBtn = m_ui->OKBtn;
    CancelBtn = m_ui->CancelBtn;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Only folders appear, because files are filtered out; QDir::Drives keeps drive entries at the
    // top level on platforms that have them.
    m_folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryListBox1->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->setStretchLastSection(true);

    for (const QString& root : driveRoots())
        DriveComboBox1->addItem(resources::icon(u"tree-root"_s), QDir::toNativeSeparators(root),
                                root);

    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            &TDlgSelectPath::DriveComboBox1Change);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                Label3->setText(QDir::toNativeSeparators(m_folders->filePath(current)));
            });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The combo signal was connected after the items were added, so the first drive is applied
    // here explicitly.
    DriveComboBox1Change(0);
}

TDlgSelectPath::~TDlgSelectPath() = default;

void TDlgSelectPath::DriveComboBox1Change(int index)
{
    const QString root = DriveComboBox1->itemData(index).toString();
    if (root.isEmpty())
        return;
    DirectoryListBox1->setRootIndex(m_folders->index(root));
    SelectFolderInList(root);
}

void TDlgSelectPath::SelectFolderInList(const QString& folder)
{
    const QModelIndex at = m_folders->index(QDir::cleanPath(QDir(folder).absolutePath()));
    // An index that is not valid leaves the selection unchanged, as for a path that does not
    // exist.
    if (!at.isValid())
        return;
    DirectoryListBox1->setCurrentIndex(at);
    DirectoryListBox1->expand(at);
    DirectoryListBox1->scrollTo(at);
}

void TDlgSelectPath::ShowFolder(const QString& folder)
{
    const QStringList roots = driveRoots();
    const int drive = folder.trimmed().isEmpty() ? 0 : driveOf(roots, folder);
    {
        // The signal is blocked so that the drive change runs once, in the call below, rather than
        // twice.
        const QSignalBlocker quiet(DriveComboBox1);
        DriveComboBox1->setCurrentIndex(drive);
    }
    DriveComboBox1Change(drive);
    // When the folder is missing, the tree stays on the drive's root, which DriveComboBox1Change
    // has already selected.
    if (!folder.trimmed().isEmpty() && QDir(folder).exists())
        SelectFolderInList(folder);
}

QString TDlgSelectPath::CurrentFolder() const
{
    return Label3->text().trimmed();
}

QString SelectFolder(const QString& start, QWidget* owner)
{
    TDlgSelectPath dialog(owner);
    corva::DispFormPos(&dialog, 1);
    dialog.ShowFolder(start);
    if (widgets::execModal(dialog) == QDialog::Accepted)
        return dialog.CurrentFolder();
    // On cancel, start comes back unchanged, so a caller can compare the result with it to see
    // whether anything was picked.
    return start;
}

} // namespace maint
