#pragma once
// One page of a recall dialog ("旧单转入" of the purchase and sales screens):
// a row of filters (party name, document number, the two dates, ticked
// yesterday and today as the recall dialogs open) followed by the page's own
// choices and buttons, and the list of documents below with the columns
// party, number, date and clerk.
//
//   RecallPage p = RecallPage::make(this, {"供应商名称:", "gysmc", "gysmc", "ywdh", "rq1", "rq2", "GridEh_zc"});
//   p.addToFilters({R_zc, R_wsh, Btn_cx});

#include "toolkit/GridColumn.h"

#include <QList>
#include <QString>

class DateRangeFilter;
class ListGrid;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

struct RecallPageSpec {
    QString partyLabel;  // "客户名称:", "供应商名称:"
    QString partyField;  // the head column of the party: khmc, gysmc
    QString partyName, numberName, date1Name, date2Name, gridName; // object names
    QString stateField;  // a conversion state column shown first as ○/◐ (empty: none)
};

struct RecallPage {
    QWidget *page = nullptr;
    QLineEdit *party = nullptr, *number = nullptr;
    DateRangeFilter *dates = nullptr;
    ListGrid *grid = nullptr;
    QHBoxLayout *filters = nullptr;
    QVBoxLayout *layout = nullptr;

    static RecallPage make(QWidget *parent, const RecallPageSpec &spec);
    // Appends widgets (choices, buttons) to the filter row.
    void addToFilters(const QList<QWidget *> &widgets) const;
};
