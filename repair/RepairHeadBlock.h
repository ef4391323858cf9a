#pragma once
// The head block of the repair order screens that take a vehicle in (the
// quick order and the reception sheet): number, paper number, dates, plate,
// customer code and name with their look-up lists, the vehicle fields, the
// repair lists, mileage, fuel, expected completion, statement and fault
// diagnosis, the debt and last-visit labels. It keeps the plate and name
// initials of a picked or imported vehicle and writes them with the head.
//
// Every control carries its column's object name, so screens and tests
// find them with findChild on the screen.

#include "masterdata/VehicleOps.h"
#include "repair/AppointmentOps.h"
#include "repair/QuickOrderOps.h"

#include <QHash>
#include <QWidget>

class DateCheckEdit;
class ListGrid;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTimeEdit;
class TypingPause;

class RepairHeadBlock : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        QuickOrder, // with next service, follow-up and collection dates; keeps the insurer and warranty maker
        Reception,  // a plate pick shows "欠款总金额:" before the debt; the maker in a disabled drop-down
    };
    // The captions of the boxes by object name ("ylb" the fuel gauge, "khcs"
    // the statement): each screen hands the block its own.
    using Captions = QHash<QString, QString>;
    RepairHeadBlock(Kind kind, const Captions &captions, QWidget *parent = nullptr);

    QLineEdit *box(const QString &name) const { return m_edits.value(name); }
    QComboBox *choice(const QString &name) const { return m_lists.value(name); }
    // A widget shown beside the plate (the new-vehicle button).
    void placeBesidePlate(QWidget *w);

    void setNumber(const QString &number);
    // The repair lists and the receivers; the boxes left empty. Raises DbError.
    void fillLists();
    // Focus by wxjdsz: "MC" the name, "DM" the code, anything else the plate.
    void focusFirst();
    // A new document: the typed fields, kept initials, fuel, labels emptied;
    // dates today, time now, the operator as maker.
    void clear();
    RepairHead head() const;
    // A recalled head (the number is set apart).
    void showHead(const RepairHead &h);

    QString plate() const;        // trimmed
    QString customerName() const; // trimmed
    QString statement() const;    // trimmed

    // Hides the visible look-up list (plate, code, name) and focuses its
    // box; false when none was visible.
    bool hidePickLists();
    // A vehicle saved in the vehicle dialog (focus on wxlb).
    void receiveVehicle(const VehicleRow &vehicle);
    // A booking taken over: plate, name, initials, telephone, contact, statement.
    void receiveAppointment(const AppointmentTake &booking);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lists the vehicles for the box's text. Typing asks for it only after
    // a pause (TypingPause); Down runs a waiting search first.
    void searchVehicles(QLineEdit *box);
    void placePickList(ListGrid *list, const QLineEdit *box);
    void pickVehicle(ListGrid *list);
    void nextService();
    ListGrid *listOf(const QObject *box) const;
    void setMaker(const QString &name); // 制单员

    Kind m_kind;
    QString m_cphmJm, m_khmcJm, m_bxgs, m_sbcs;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QComboBox *> m_lists;
    QComboBox *m_zdyChoice = nullptr; // the reception sheet's maker
    QList<QRadioButton *> m_fuel;
    QGridLayout *m_grid;
    QDateEdit *jcrq, *ywgr;
    QTimeEdit *ywsj;
    DateCheckEdit *hfrq = nullptr, *hkrq = nullptr;
    QPlainTextEdit *khcs, *gzzd;
    QLabel *L_sqzje, *L_lc;
    ListGrid *GridEh_cphm, *GridEh_khbh, *GridEh_khmc;
    TypingPause *m_vehiclePause;
    QLineEdit *m_pausedBox = nullptr; // the box whose search waits
};
