/*
 * Routes showing and clearing through one setControl, which chooses the setter by the control's
 * kind, so both agree on what an empty control is. A null field means that kind's empty value. A
 * control of another kind trips an assertion.
 */
#include "fieldcontrols.h"

#include "dataset.h"
#include "numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace data {

namespace {

/// Sets one control from a field, or empties it when `field` is null.
void setControl(QWidget* control, const db::Field* field)
{
    // The number edit is tested first because a line edit test would also take it.
    if (auto* number = qobject_cast<widgets::NumberEdit*>(control))
        number->setValue(field ? field->asFloat() : 0);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(field ? field->asString() : QString());
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setEditText(field ? field->asString() : QString());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(field ? field->asString() : QString());
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(field && field->asBool());
    else
        Q_ASSERT_X(false, "data::showFields", "a control of a kind without a rule");
}

} // namespace

void showFields(const db::Dataset& row, const QList<FieldControl>& controls)
{
    for (const auto& [control, name] : controls) {
        // The field is held in a local so the pointer handed to setControl stays valid during the
        // call.
        const db::Field field = row.field(name);
        setControl(control, &field);
    }
}

void clearControls(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        setControl(control, nullptr);
}

} // namespace data
