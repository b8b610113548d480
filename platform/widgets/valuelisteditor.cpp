/*
 * A two-column table of keys and values: keys are never editable, values are unless
 * setValuesReadOnly says otherwise. A row's pick list is kept on its value item under a private
 * role, and the delegate of column 1 reads that role to offer a combo box instead of the text
 * editor. Clicks, double clicks and keyboard moves of the current row come out as rowClicked or
 * rowDoubleClicked with the row index, so callers need not track columns.
 */
#include "valuelisteditor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace widgets {

namespace {

// Holds a QStringList on value items; an invalid QVariant means the row has no pick list.
constexpr int PickListRole = Qt::UserRole + 1;

// Gives rows with a pick list a drop-down editor; other rows keep the plain text editor.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // An absent role converts to an empty list, so rows without a pick list get the default
        // text editor.
        const QStringList texts = index.data(PickListRole).toStringList();
        if (texts.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(texts);
        // A choice is taken at once, as the user expects from a drop-down list.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<PickListDelegate*>(this);
            Q_EMIT self->commitData(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a value not in the list, which leaves the combo with no
            // selection; setModelData then writes nothing.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value that is not in the list stays as it was until the user picks one.
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// Starts with no rows and two columns, key and value.
ValueListEditor::ValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Parented to the table, so it lives as long as the table; only the value column gets
    // drop-downs.
    setItemDelegateForColumn(1, new PickListDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    // Empty titles keep the header from showing its default section numbers.
    setTitles(QString(), QString());

    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int) { Q_EMIT rowClicked(row); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Q_EMIT rowDoubleClicked(row); });
}

void ValueListEditor::setTitles(const QString& keyTitle, const QString& valueTitle)
{
    setHorizontalHeaderLabels({keyTitle, valueTitle});
}

void ValueListEditor::setKeyColumnWidth(int width)
{
    setColumnWidth(0, width);
}

void ValueListEditor::setValueColumnWidth(int width)
{
    // A stretched last column ignores the width it is given.
    horizontalHeader()->setStretchLastSection(false);
    setColumnWidth(1, width);
}

void ValueListEditor::clear()
{
    // Removes the rows only; unlike QTableWidget::clear it keeps the header labels.
    setRowCount(0);
}

int ValueListEditor::addRow(const QString& key, const QString& value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    // No ItemIsEditable, so keys stay fixed whatever setValuesReadOnly says.
    keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, 0, keyItem);
    auto* item = new QTableWidgetItem(value);
    // Takes the read-only state in force now; setValuesReadOnly re-applies it to every row later.
    applyValueFlags(item);
    setItem(row, 1, item);
    return row;
}

QString ValueListEditor::key(int row) const
{
    const QTableWidgetItem* keyItem = item(row, 0);
    // A row out of range has no item, so the result is an empty string; the other accessors
    // likewise do nothing there.
    return keyItem != nullptr ? keyItem->text() : QString();
}

QString ValueListEditor::value(int row) const
{
    const QTableWidgetItem* item = valueItem(row);
    return item != nullptr ? item->text() : QString();
}

void ValueListEditor::setKey(int row, const QString& key)
{
    if (QTableWidgetItem* keyItem = item(row, 0))
        keyItem->setText(key);
}

void ValueListEditor::setValue(int row, const QString& value)
{
    if (QTableWidgetItem* item = valueItem(row))
        item->setText(value);
}

void ValueListEditor::setCurrentRow(int row)
{
    // Any row outside 0 .. rowCount() - 1 clears the current cell; a valid row makes the value
    // cell current.
    if (row < 0 || row >= rowCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(row, 1);
}

void ValueListEditor::setValuesReadOnly(bool readOnly)
{
    m_valuesReadOnly = readOnly;
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* item = valueItem(row))
            applyValueFlags(item);
    }
}

void ValueListEditor::setPickList(int row, const QStringList& texts)
{
    if (QTableWidgetItem* item = valueItem(row))
        item->setData(PickListRole, texts.isEmpty() ? QVariant() : QVariant(texts));
}

QStringList ValueListEditor::pickList(int row) const
{
    const QTableWidgetItem* item = valueItem(row);
    return item != nullptr ? item->data(PickListRole).toStringList() : QStringList();
}

void ValueListEditor::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    const int after = currentRow();
    // Only a change of row counts: a move within the row, or to no row at all (-1, as in an empty
    // table), emits nothing.
    if (after != before && after >= 0)
        Q_EMIT rowClicked(after);
}

QTableWidgetItem* ValueListEditor::valueItem(int row) const
{
    return item(row, 1);
}

void ValueListEditor::applyValueFlags(QTableWidgetItem* item) const
{
    // Read-only values stay selectable, so their rows can still be made current.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_valuesReadOnly)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

} // namespace widgets
