#pragma once
// The password box: a small modal dialog with one masked edit.

#include <QDialog>
#include <QSize>

class QFont;
class QLineEdit;

// Shows the dialog with `caption` and `prompt`, the edit preset with `value`
// (callers never pass a stored secret). On OK: `value` receives the typed
// text and the result is true; on cancel or close `value` is unchanged.
bool InputPassword(const QString &caption, const QString &prompt, QString &value);
// Height and average character width (A-Z, a-z) of a font: the dialog unit base.
QSize GetAverageCharSize(const QFont &font);

class InputPasswordDialog : public QDialog {
    Q_OBJECT
public:
    InputPasswordDialog(const QString &caption, const QString &prompt, const QString &value, QWidget *parent = nullptr);
    QString text() const;
    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};
