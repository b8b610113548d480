#pragma once
#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}

class TstCaptions : public QObject
{
    Q_OBJECT

public:
    TstCaptions();
    ~TstCaptions() override;

private Q_SLOTS:
    void init();
    void cleanup();
    // The window manager gets each window's own title, nothing appended.
    void windowCaptions();
    // A message box carries the application title, wide enough to show it whole.
    void messageBoxCaption();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
