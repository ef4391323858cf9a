#pragma once
// A date with a tick box, as the list filters use them: unticked, the date
// sets no limit. The box carries the object name the screen gives it
// ("rq1", "rq2"); its parts are checkBox() and dateEdit().

#include <QDate>
#include <optional>
#include <QWidget>

class QCheckBox;
class QDateEdit;

class DateCheckEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateCheckEdit(QWidget *parent = nullptr);
    DateCheckEdit(const QString &objectName, QWidget *parent);

    bool isChecked() const;
    void setChecked(bool on);
    QDate date() const;
    void setDate(const QDate &d);
    // "yyyy-MM-dd", as dates are stored.
    QString dateText() const { return date().toString(QStringLiteral("yyyy-MM-dd")); }
    // The date when ticked, else nothing.
    std::optional<QDate> limit() const;

    QCheckBox *checkBox() const { return m_box; }
    QDateEdit *dateEdit() const { return m_edit; }

signals:
    void changed();

private:
    QCheckBox *m_box;
    QDateEdit *m_edit;
};
