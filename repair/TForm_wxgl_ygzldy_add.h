#pragma once
// The staff entry dialog "员工资料[新增]": one person of the workshop staff
// with the eight role boxes. Opened by the staff list (new or chosen row)
// and by the dispatch dialog to add a mechanic, whose list of mechanics it
// refreshes after the save.

#include "repair/StaffOps.h"

#include <QDialog>
#include <QHash>

class CurrencyEdit;
class MechanicListTarget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_wxgl_ygzldy_add : public QDialog {
    Q_OBJECT
public:
    enum class Opener {
        List,     // the staff list: it refreshes itself on saved()
        Dispatch, // the dispatch dialog ("PGD"): "修理工" ticked, its mechanics refreshed, then closed
    };

    explicit TForm_wxgl_ygzldy_add(QWidget *parent = nullptr);

    // The person to change (0 for a new one); a stored row is shown at once.
    // Raises DbError.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_id; }
    // Dispatch mode needs the dialog whose mechanics list to refresh.
    void setOpener(Opener opener, MechanicListTarget *target = nullptr);
    Opener opener() const { return m_opener; }

    // Fills the list of repair teams (keeping the shown team).
    void FormShow();
    void Btn_cxClick(); // 保存[&S]

    StaffRow rowFromControls() const;
    void showRow(const StaffRow &row);

signals:
    // A row opened from the list was stored.
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *addLine(const char *name);
    void setTeamRatio(int index);
    // Reads an amount or ratio box; false (after telling the user and
    // focusing the box) for a text that is not a number.
    bool readNumber(QLineEdit *box, const QString &what, Decimal &out) const;

    qint64 m_id = 0;
    Opener m_opener = Opener::List;
    MechanicListTarget *m_target = nullptr;

    QHash<QString, QLineEdit *> m_lines;
    QComboBox *m_xb = nullptr;
    QComboBox *m_wxbz = nullptr;
    QLineEdit *m_tcbl = nullptr;
    CurrencyEdit *m_dx = nullptr;
    CurrencyEdit *m_jt = nullptr;
    QPlainTextEdit *m_bz = nullptr;
    QList<QCheckBox *> m_roles;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
