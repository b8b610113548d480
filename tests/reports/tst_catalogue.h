#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}

// The report catalogue over a demo register: every shipped template prepared through the
// command that runs it, the "frxDM" binding rule, the checks, the silent misses, the manager.
class TstCatalogue : public QObject
{
    Q_OBJECT
public:
    TstCatalogue();
    ~TstCatalogue() override;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyTemplateLoadsWhole();
    void mainWindowPrints_data();
    void mainWindowPrints();
    void formsShowTheCurrentEquipmentsRecords_data();
    void formsShowTheCurrentEquipmentsRecords();
    void windowTemplates_data();
    void windowTemplates();
    void bindingEndsWithItsWindow();
    void missingTemplateAndMemoAreSilent();
    void emptyListPrintsNothing();
    void reportManager();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
