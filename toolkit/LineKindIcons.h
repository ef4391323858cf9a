#pragma once
// The small pictures of the repair line kinds that grids show instead of the
// stored flag: `xz_bs` of labour lines ("0" real, "1" on the face document
// only) and `dd_bs` of part lines ("0" normal, "1" replacement, "2" on the
// face document only, "3" urgent part). Every grid with such a column draws
// them (ListGrid installs the delegate); the meaning shows as a tooltip.

#include <QIcon>
#include <QString>
#include <optional>

class QAbstractItemDelegate;
class QObject;

namespace LineKindIcons {

enum class Column { Labour, Part };

// The kind column a grid field is, if any ("xz_bs", "dd_bs", any case).
std::optional<Column> columnFor(const QString &field);
// What a value means ("实际项目", "急件", ...); empty for a value of no kind.
QString meaning(Column column, const QString &value);
// The picture of a value; a null icon for a value of no kind.
QIcon icon(Column column, const QString &value);
// A delegate drawing the picture of the cell's value centred (an unknown
// value as its text) with the meaning as the cell's tooltip.
QAbstractItemDelegate *delegate(Column column, QObject *parent);
// True for a delegate made by delegate().
bool isOurs(const QAbstractItemDelegate *d);

} // namespace LineKindIcons
