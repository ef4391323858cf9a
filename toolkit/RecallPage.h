#pragma once
// One page of a recall dialog ("旧单转入" of the purchase and sales screens):
// a row of filters (party name, document number, the two dates, ticked
// yesterday and today as the recall dialogs open) followed by the page's own
// choices and buttons, and the list of documents below with the columns
// party, number, date and clerk.
//
//   RecallPage p = RecallPage::make(this, {"供应商名称:", "gysmc", "gysmc", "ywdh", "rq1", "rq2", "GridEh_zc"});
//   p.addToFilters({R_zc, R_wsh, Btn_cx});
//
// A page may also be given its choices (radio buttons), its buttons (the
// first the page's query) with their actions, the action of a double click,
// a tooltip and a legend under the list: RecallDialog lays its pages out so.
// What the page lists comes from the module's list sources, built from the
// typed values of filter() by RecallHeadsSource.

#include "toolkit/GridColumn.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class DateRangeFilter;
class ListGrid;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

// A choice or button of a recall page: object name, caption and, for a
// button, what a press runs (through RunAction).
struct RecallControl {
    QString name, caption;
    std::function<void()> action = {};
};

struct RecallPageSpec {
    QString partyLabel;  // "客户名称:", "供应商名称:"
    QString partyField;  // the head column of the party: khmc, gysmc
    QString partyName, numberName, date1Name, date2Name, gridName; // object names
    QString stateField;  // a conversion state column shown first as ○/◐ (empty: none)
    QList<RecallControl> choices = {}; // radio buttons after the filters, the first one ticked
    QList<RecallControl> buttons = {}; // push buttons after the choices, the page's query [F1] first
    std::function<void()> chosen = {}; // a double click on a listed document
    QString hint = {};                 // the list's tooltip
    QString legend = {};               // a line under the list

    // A page whose boxes are named after the party column and "ywdh",
    // "rq1", "rq2", each followed by `suffix` ("", "_dd", "_bj").
    static RecallPageSpec named(const QString &partyLabel, const QString &partyField, const QString &suffix,
                                const QString &gridName, const QString &stateField = {});
};

// The typed filter values of a recall page: texts the party and number
// contain (trimmed; empty adds no term) and the ticked dates.
struct RecallPageFilter {
    QString party, number;
    std::optional<QDate> from, to;
};

struct RecallPage {
    QWidget *page = nullptr;
    QLineEdit *party = nullptr, *number = nullptr;
    DateRangeFilter *dates = nullptr;
    ListGrid *grid = nullptr;
    QHBoxLayout *filters = nullptr;
    QVBoxLayout *layout = nullptr;
    QList<QRadioButton *> choices; // as spec.choices
    QList<QPushButton *> buttons;  // as spec.buttons

    static RecallPage make(QWidget *parent, const RecallPageSpec &spec);
    // Appends widgets (choices, buttons) to the filter row.
    void addToFilters(const QList<QWidget *> &widgets) const;
    // The filters as typed.
    RecallPageFilter filter() const;
    // The page's query button (the first), nullptr without buttons.
    QPushButton *query() const { return buttons.value(0); }
};

// What a recall page lists: the heads of `table` of the login's shop whose
// number starts with `prefix`, in `state`, newest first, with the columns
// id, the party, ywdh, ywrq, zdy and `markColumn`. The list sources of the
// modules fill it in; the filter adds its terms on the party, ywdh and ywrq.
struct RecallHeads {
    QString table, partyColumn, markColumn, prefix;
    SqlCondition state;
    bool ownOnly = false; // only the operator's own documents when the login keeps to them
};
ListSource RecallHeadsSource(const RecallHeads &heads, const RecallPageFilter &filter);
