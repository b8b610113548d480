#pragma once
#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}

class TstPickLists : public QObject
{
    Q_OBJECT

public:
    TstPickLists();
    ~TstPickLists() override;

private Q_SLOTS:
    void init();
    void cleanup();
    // A code list refilled on entry keeps the entry the user clicks in its pop-up.
    void mousePickSurvivesRefill_data();
    void mousePickSurvivesRefill();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
