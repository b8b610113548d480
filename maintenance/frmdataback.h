#pragma once
// The backup window: backup by hand, restore from a backup file and the automatic-backup options.

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Ui {
class TFrmDataBack;
}

namespace maint {

/// "系统备份及恢复". The handlers run without the window being shown, so tests call them directly.
class TFrmDataBack : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDataBack(QWidget* parent = nullptr);
    ~TFrmDataBack() override;

    /// The password that allows a restore.
    static const QString RestorePassword;

    QGroupBox* RadioGroup1;
    QLineEdit* edtBackPath;
    QToolButton* SpeedButton1;
    QPushButton* BackData;
    QPushButton* RecoverData;
    QPushButton* Button1;
    QPushButton* Button2;

    /// The radio group's item index: the automatic-backup mode it shows.
    int ItemIndex() const;
    void SetItemIndex(int index);

    /// The stored backup folder and the automatic-backup mode into the controls.
    void FormShow();

public Q_SLOTS:
    void BackDataClick();
    void RecoverDataClick();
    void Button1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The backup file the user picks, or empty text.
    QString chooseBackupFile();
    /// The restore itself, after the questions; reports its outcome.
    void restoreFrom(const QString& file);
    /// Opens the program's connection afresh; tells the user to start again when that fails.
    void reconnect();

    std::unique_ptr<Ui::TFrmDataBack> m_ui;
    QList<QRadioButton*> m_modes;
    bool m_shown = false;
};

/// "数据备份恢复": creates the backup window, runs it modally and frees it.
void ShowDataBack(QWidget* owner);

} // namespace maint
