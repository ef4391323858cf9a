#pragma once
// A document screen that receives a customer or supplier just added in the
// archive dialog it opened (Ctrl+A): the sales order, the sales transfer and
// the quotation receive customers; the goods receipt, the transfer in and
// the purchase order receive suppliers. The dialog saves the party and
// hands it over through this interface instead of writing into whatever
// screen happens to be open.

#include "masterdata/PartyOps.h"

class ListGrid;
class QWidget;

class CustomerTarget {
public:
    virtual ~CustomerTarget() = default;
    // Called once after the customer was stored; the dialog closes afterwards.
    virtual void receiveCustomer(const PartyPick &customer) = 0;
};

class SupplierTarget {
public:
    virtual ~SupplierTarget() = default;
    // Called once after the supplier was stored; the dialog closes afterwards.
    virtual void receiveSupplier(const PartyPick &supplier) = 0;
};

// What a receiving screen usually does with its own controls: writes the
// name into its name box `nameBox` ("khmc" on sales screens, "gysmc" on
// purchase screens) and hides its pick grid `pickGrid` ("GridEh_kh",
// "GridEh_gys"). A control the form lacks is skipped. The screen keeps the
// other values of the pick (code, initials, contact, telephone) itself.
void WritePartyIntoScreen(QWidget *form, const QString &nameBox, const QString &pickGrid, const PartyPick &party);

// The pick grid under a document screen's customer or supplier box: the
// shop's parties (`table` KHGL001 or KHGL002) whose name, name initials or
// code contain `typed`, by name, with the pick's columns and `extraColumns`
// (e.g. the customer's stop and credit fields). An empty text hides the grid;
// so does a search that finds nobody.
void SearchParties(ListGrid *grid, const QString &table, const QString &typed, const QString &extraColumns = QString());
// The party on the grid's current row.
PartyPick PartyPickFromGrid(const ListGrid *grid);
// The party a document head stores for the name typed in its box: the pick
// itself while the box still shows the picked name; otherwise the typed name
// with its own initials and no code, contact or telephone.
PartyPick PartyForTypedName(const PartyPick &pick, const QString &typed);
