#pragma once
// The workstation's main-window picture and background texture: the chosen
// image is copied into the data folder's Picture folder under "QJTP" (picture)
// or "BJTP" (background) followed by its own file name, and recorded in
// FZ002 for the workstation; the newest row of a kind wins.

#include <QString>

namespace PictureOps {

enum class Kind { Picture, Background };

// The data folder's Picture folder (made when missing).
QString pictureFolder();
// True for a plain file name that stays inside the picture folder: not
// empty, no folder separator, not "." or "..".
bool isPlainFileName(const QString &name);
// The file in the picture folder that a stored name of that kind stands for,
// or empty for a name that is not plain.
QString storedFile(Kind kind, const QString &name);

// Copies `sourcePath` into the picture folder (a file of that name already
// there is kept, not overwritten) and inserts the workstation's FZ002 row
// with the file's name and, for a picture, the style "1" ... "5". Raises
// DbError, with nothing inserted, when the file cannot be copied or the
// insert fails. Returns the stored name.
QString savePicture(Kind kind, const QString &sourcePath, const QString &style = QString());

// The style procedure: the workstation's newest picture row (bs "1") takes
// the style. Returns the rows changed (0 when the workstation has no picture).
int P_FZ002_update(const QString &zt);

} // namespace PictureOps
