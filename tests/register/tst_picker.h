#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}

// The equipment picker over a small register: its statement texts, what it lists for the
// filters and the tree, when it lists, how it closes and what it returns, adding a record.
class TstPicker : public QObject
{
    Q_OBJECT
public:
    TstPicker();
    ~TstPicker() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void statementText_data();
    void statementText();
    void listing_data();
    void listing();
    void triggers();
    void closing_data();
    void closing();
    void noRowsGiveStartValue_data();
    void noRowsGiveStartValue();
    void gridShowsEmptyDates();
    void addRecord();

private:
    void addEquipment(const QString& code, const QString& name, const QString& type,
                      const QVariant& host, const QVariant& stopped,
                      const QString& buildDate = QString());

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
