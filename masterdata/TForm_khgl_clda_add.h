#pragma once
// The vehicle dialog "车辆档案[新增]": a new or an existing vehicle with its
// owner, driver, insurance data and five dated reminders. Opened by the
// vehicle list, and by the reception sheet and the quick repair order to add
// a vehicle and hand it to the open order.

#include "masterdata/VehicleOps.h"

#include <QDialog>
#include <QHash>

class DateCheckEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class CurrencyEdit;
class VehicleTarget;

class TForm_khgl_clda_add : public QDialog {
    Q_OBJECT
public:
    // Who opened the dialog, and so where a saved vehicle goes.
    enum class Opener {
        List,           // the vehicle list: refresh it, tell the user
        ReceptionSheet, // the vehicle reception sheet receives the vehicle
        QuickOrder,     // the quick repair order receives the vehicle
    };

    explicit TForm_khgl_clda_add(QWidget *parent = nullptr);

    // The vehicle to edit (0 for a new one); a stored vehicle is loaded into
    // the controls at once. Raises DbError.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }
    // A repair order screen that receives the saved vehicle; required for
    // the ReceptionSheet and QuickOrder openers.
    void setOpener(Opener opener, VehicleTarget *target = nullptr);
    Opener opener() const { return m_opener; }
    // A new vehicle starts with the plate its opener already holds.
    void setPlate(const QString &plate);

    // What the shown dialog does on every showing: fills the drop-down
    // lists, and gives a new vehicle's dates their defaults, unticked.
    void FormShow();
    void Btn_saveClick();

    // The vehicle as the controls show it.
    VehicleRow vehicleFromControls() const;
    void showVehicle(const VehicleRow &vehicle);

signals:
    // A vehicle opened from the list was stored (the list refreshes itself).
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct ReminderBox {
        DateCheckEdit *date;
        QSpinBox *days;
    };
    QLineEdit *addLine(const char *name);
    QComboBox *addCombo(const char *name);
    DateCheckEdit *addDate(const char *name);
    ReminderBox addReminder(const char *name);
    void setDefaultDates();

    qint64 m_recordId = 0;
    Opener m_opener = Opener::List;
    VehicleTarget *m_target = nullptr;

    QHash<QString, QLineEdit *> m_lines;
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, ReminderBox> m_reminders;
    DateCheckEdit *m_ccrq = nullptr;
    DateCheckEdit *m_gcrq = nullptr;
    CurrencyEdit *m_yck = nullptr;
    CurrencyEdit *m_xyed = nullptr;
    QCheckBox *m_xyed_bs = nullptr;
    QCheckBox *m_tzwl = nullptr;
    QPlainTextEdit *m_clbz = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
