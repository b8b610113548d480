/*
 * Lists the selection's properties in a two-column table and turns edits back into document
 * changes. reload rebuilds every row from scratch, on each change and each selection change of the
 * document. It picks fixed page rows, a band's name and height plus its kind's rows, or an
 * object's name, position and size plus its kind's rows. commit checks an edited value against its
 * property type; it then either restores the table or queues a setValue, and the document's
 * changed signal reloads the table. m_rows holds each row's definition in row order.
 */
#include "propertytable.h"

#include "modalrunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reportui {

using namespace Qt::StringLiterals;
using report::PropertyDef;
using report::PropertyType;

namespace {

// Builds a row definition with only a key, a label and a type; the last two members are left
// value-initialised.
PropertyDef def(const QString& key, const QString& label, PropertyType type)
{
    return {key, label, type, {}, {}};
}

QList<PropertyDef> pageRows()
{
    return {def(u"paperWidth"_s, u"纸宽(mm)"_s, PropertyType::Number),
            def(u"paperHeight"_s, u"纸高(mm)"_s, PropertyType::Number),
            def(u"landscape"_s, u"横向"_s, PropertyType::Flag),
            def(u"leftMargin"_s, u"左边距(mm)"_s, PropertyType::Number),
            def(u"topMargin"_s, u"上边距(mm)"_s, PropertyType::Number),
            def(u"rightMargin"_s, u"右边距(mm)"_s, PropertyType::Number),
            def(u"bottomMargin"_s, u"下边距(mm)"_s, PropertyType::Number)};
}

// Numbers show up to 10 significant digits in the shortest form, so 12.5 shows as 12.5 and 1/3 as
// 0.3333333333.
QString shown(const QVariant& value, PropertyType type)
{
    if (type == PropertyType::Number)
        return QString::number(value.toDouble(), 'g', 10);
    return value.toString();
}

} // namespace

PropertyTable::PropertyTable(DesignDocument& doc, QWidget* parent)
    : QTableWidget(0, 2, parent),
      m_doc(doc)
{
    setObjectName(u"tblProperties"_s);
    setHorizontalHeaderLabels({u"属性"_s, u"值"_s});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&doc, &DesignDocument::changed, this, &PropertyTable::reload);
    connect(&doc, &DesignDocument::selectionChanged, this, &PropertyTable::reload);
    connect(this, &QTableWidget::itemChanged, this, &PropertyTable::commit);
    // Only value cells of multi-line rows react to a double click. Those cells are not editable in
    // place, so this dialog is the only way to change them.
    connect(this, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        if (item->column() == 1 && item->row() < m_rows.size()
            && m_rows.at(item->row()).type == PropertyType::MultiLineText)
            editMultiLine(item->row());
    });
    // Filling the table at construction shows the current selection before any signal arrives.
    reload();
}

int PropertyTable::rowOf(const QString& key) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).key == key)
            return row;
    }
    return -1;
}

void PropertyTable::addRow(const PropertyDef& property)
{
    const int row = rowCount();
    insertRow(row);
    // Table rows and m_rows are appended together, because commit and the double-click handler
    // find a row's definition by its index.
    m_rows.append(property);
    auto* label = new QTableWidgetItem(property.label);
    // The label cell is enabled but neither editable nor selectable.
    label->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, label);
    const QVariant value = m_doc.value(m_doc.selection(), property.key);
    auto* item = new QTableWidgetItem;
    if (property.type == PropertyType::Flag) {
        // Without ItemIsEditable a flag can only be toggled. The new check state raises
        // itemChanged, and commit reads it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setText(shown(value, property.type));
        // Choice cells stay free text: the tooltip lists the allowed values, and commit rejects
        // anything else.
        if (property.type == PropertyType::Choice)
            item->setToolTip(property.choices.join(u" / "_s));
        if (property.type == PropertyType::MultiLineText) {
            // Edited in its own dialog, so a line break can be typed.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setToolTip(u"双击编辑文本"_s);
        }
    }
    setItem(row, 1, item);
}

void PropertyTable::reload()
{
    // While this is set, commit ignores the itemChanged signals raised by filling in rows.
    m_loading = true;
    setRowCount(0);
    m_rows.clear();
    const Selection at = m_doc.selection();
    const report::KindRegistry& kinds = report::KindRegistry::standard();
    if (at.isPage()) {
        for (const PropertyDef& row : pageRows())
            addRow(row);
    } else if (at.isBand()) {
        addRow(def(u"name"_s, u"名称"_s, PropertyType::Text));
        addRow(def(u"height"_s, u"高度(mm)"_s, PropertyType::Number));
        for (const PropertyDef& row : kinds.bandKind(m_doc.selectedBand()->kind).properties)
            addRow(row);
    } else {
        addRow(def(u"name"_s, u"名称"_s, PropertyType::Text));
        addRow(def(u"x"_s, u"左(mm)"_s, PropertyType::Number));
        addRow(def(u"y"_s, u"上(mm)"_s, PropertyType::Number));
        addRow(def(u"width"_s, u"宽(mm)"_s, PropertyType::Number));
        addRow(def(u"height"_s, u"高(mm)"_s, PropertyType::Number));
        // An object whose kind the registry does not know shows only its name, position and size.
        if (const report::ObjectKind* kind = kinds.objectKind(m_doc.selectedObject()->kind)) {
            for (const PropertyDef& row : kind->properties)
                addRow(row);
        }
    }
    m_loading = false;
}

void PropertyTable::editMultiLine(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The definition and the selection are copied before the dialog runs. The text is therefore
    // written to the item that was selected when the dialog opened.
    const PropertyDef property = m_rows.at(row);
    const Selection at = m_doc.selection();
    QDialog dialog(this);
    dialog.setObjectName(u"MemoTextDialog"_s);
    dialog.setWindowTitle(property.label);
    auto* editor = new QPlainTextEdit(m_doc.value(at, property.key).toString(), &dialog);
    editor->setObjectName(u"memoText"_s);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(editor);
    layout->addWidget(buttons);
    dialog.resize(420, 260);
    // Cancel leaves the document untouched; OK passes the text to setValue.
    if (widgets::execModal(dialog) == QDialog::Accepted)
        m_doc.setValue(at, property.key, editor->toPlainText());
}

void PropertyTable::commit(QTableWidgetItem* item)
{
    // Skips signals raised during reload, label cells, and rows that have no definition.
    if (m_loading || item->column() != 1 || item->row() >= m_rows.size())
        return;
    const PropertyDef property = m_rows.at(item->row());
    QVariant value;
    switch (property.type) {
    case PropertyType::Flag: value = item->checkState() == Qt::Checked; break;
    case PropertyType::Number: {
        bool ok = false;
        value = item->text().toDouble(&ok);
        if (!ok) {
            reload(); // not a number: the old value comes back
            return;
        }
        break;
    }
    case PropertyType::Choice:
        // The text must match one of the listed choices exactly; otherwise reload brings back the
        // stored value.
        if (!property.choices.contains(item->text())) {
            reload();
            return;
        }
        value = item->text();
        break;
    default: value = item->text(); break;
    }
    // A blank name is refused the same way, by reloading the stored value.
    if (property.key == u"name" && value.toString().trimmed().isEmpty()) {
        reload();
        return;
    }
    // Committing rebuilds the table, so it runs after this item's signal has returned.
    const Selection at = m_doc.selection();
    QMetaObject::invokeMethod(
        this, [this, at, key = property.key, value] { m_doc.setValue(at, key, value); },
        Qt::QueuedConnection);
}

} // namespace reportui
