#pragma once
// The list statement of the equipment picker, built from the filter values alone so that its
// exact text can be checked without a window.

#include <QString>

namespace reg {

/// What the picker's three text filters and its category tree ask for.
struct PickerFilter
{
    QString code;       // edtCode: codes that begin with the text
    QString name;       // edtName: names that contain the text
    QString hostNumber; // edtAddress: host numbers (F_JScode) that contain the text
    /// The path of the selected category node; empty for the root.
    QString categoryPath;
};

/// The picker's statement over the equipment in use, ordered by code and category. The texts are
/// trimmed; % and _ in them stay wildcards of the match.
QString buildPickerSql(const PickerFilter& filter);

} // namespace reg
