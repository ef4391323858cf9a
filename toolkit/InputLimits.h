#pragma once
// Limits on what can be typed or pasted, for every screen at once.
//
// Qt lets a line edit hold 32,767 characters; the program's names, codes and
// remarks are far shorter, and a text of that size cannot even be indexed on
// PostgreSQL. Once installed, every line edit (also the one inside an
// editable drop-down box) that still has Qt's default limit gets
// kDefaultLength, and NUL characters typed or pasted into it are removed at
// once. A screen that wants a tighter or wider limit sets its own maxLength,
// which is kept. The limit is the same on both engines, and a search text
// of that length stays far inside SQLite's LIKE limit. The data layer
// removes NUL characters from every bound value as well (Sql::boundValue).

class QLineEdit;

namespace InputLimits {

inline constexpr int kDefaultLength = 200;

// Installs the application-wide filter (once; later calls do nothing).
void install();
// Applies the limit and the NUL removal to one line edit now.
void apply(QLineEdit *edit);

} // namespace InputLimits
