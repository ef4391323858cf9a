#pragma once
// The purchase entry screen of the family (goods receipt, transfer in,
// purchase order, return to supplier): a head, the lines grid, the supplier
// popup and the buttons of the document pattern. The member differences
// (prefix, captions, permission codes, buttons and keys, dialog modes, how
// lines are entered) come from its PurchaseFamily: typed members have the
// line boxes and the part popup, the return a source list of the supplier's
// received lines and the return-line dialogs.
//
// The document pattern (docs/screens/documents.md, "how to add a document
// screen"): the head, the number and its lock, the closing steps and the
// keys are the DocumentEntryFrame's, which the sales screens share; each
// action calls one PurchaseDocumentOps operation.

#include "core/common/Decimal.h"
#include "masterdata/DocumentEntryFrame.h"
#include "masterdata/PartNameTarget.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/StockLineOpener.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseFamily.h"
#include "purchasing/PurchasePrint.h"

#include <QHash>

class CurrencyEdit;
class ListGrid;
struct ListSource;
class QGridLayout;
class QVBoxLayout;
class QPushButton;

class PurchaseEntryScreen : public DocumentEntryFrame, public PartNameTarget, public SupplierTarget, public StockLineOpener {
    Q_OBJECT
public:
    PurchaseEntryScreen(const PurchaseFamily &family, QWidget *parent = nullptr);
    ~PurchaseEntryScreen() override;

    const PurchaseFamily &family() const { return m_family; }
    // The head as the boxes and the held supplier values show it.
    PurchaseHead head() const;
    // The document's lines (GridEh_rkd; the return's GridEh_rkd_mx) and the
    // return's source list of received lines (GridEh_rkd; null otherwise).
    ListGrid *linesList() const { return m_lines; }
    ListGrid *receivedList() const { return m_received; }
    // The received-line query put its result into the source list.
    void showReceived(const ListSource &source);
    // A return-line dialog stored a line: the lines reloaded and the head
    // saved, the focus back in the source list.
    void returnLineSaved();
    // The lines' total (SumJe).
    Decimal linesTotal() const { return m_sumJe; }
    using DocumentEntryFrame::hasLines;
    QString supplierPhone() const { return m_pick.dh; }
    // The print request of the shown document with the settlement's values.
    PurchasePrintRequest printRequest(const Decimal &freight, const Decimal &writeOff, bool vat) const;

    // Public routines the companion dialogs call.
    void refreshValueLists() override;     // rk_sjzd_fresh
    void startNewDocument();               // rk_stock_new
    void releaseLock();                    // rk_temptable_del
    void reloadLines();
    void clearLineBoxes();
    // After settling: release the lock, new document, clear the line boxes,
    // the recall button back to "旧单转入".
    void afterSettlement();
    // Reopens a parked (or, for approvers, an awaiting) document of the
    // family for the recall dialogs: the shown document is closed as on
    // closing the screen, the old number's lock is taken (refused when
    // another workstation holds it: false, nothing changes on screen), the
    // head and lines are shown and the recall button reads "取消转入".
    bool loadDocument(const QString &number);
    // After an order transfer: the order's supplier, payment method, invoice
    // type (with their flags), salesman and remark are shown, the lines
    // reloaded (earlier lines stay) and the recall button reads "取消转入".
    // The screen keeps its own number and lock.
    void takeOrder(const OrderHeadValues &order);
    // After an import: the lines reloaded, the supplier popup hidden and the
    // recall button reading "取消转入".
    void linesImported();
    // Writes a supplier into the box and the held values (popup pick, the
    // supplier dialog).
    void takeSupplier(const PartyPick &s);
    void receiveSupplier(const PartyPick &supplier) override { takeSupplier(supplier); }

    // The line dialog stored the current line: reload the lines and the total.
    void stockLineSaved(qint64 id) override;

    QLineEdit *partNameEdit() override;
    void hideStockMatchGrid() override;

protected:
    // Opens the settlement dialog of the family; the receipt's is
    // TForm_jhgl_rkd_js.
    virtual void openSettlement() = 0;
    // The dialogs of a member whose lines come from received lines: the
    // query that fills the source list, the add dialog for the chosen
    // received line and the edit dialog for the current line. Typed members
    // edit a line in the stock-line dialog of their mode.
    virtual void openReceivedQuery() {}
    virtual void openReturnLine() {}
    virtual void openLineEditor();
    QPushButton *button(PurchaseFamily::Action action) const { return m_buttons.value(int(action)); }
    void gate() override;
    void loadLists(bool selectDefaults) override;
    QString firstBoxMode() const override;
    void saveShown() override;
    void pickParty() override;

private:
    void build();
    void buildTypedLineBoxes(QVBoxLayout *root);
    void buildReceivedList(QVBoxLayout *root);
    void buildButtons(QGridLayout *head, QVBoxLayout *root);
    void buildKeys();
    void run(PurchaseFamily::Action action);
    // Named boxes the line is read from.
    QLineEdit *lineEdit(const char *name);
    QComboBox *lineCombo(const char *name, bool editable);
    CurrencyEdit *amount(const char *name);
    PurchaseLine line() const;
    PurchaseDocumentRef ref() const;
    bool typed() const { return !m_family.fromReceived(); }

    void addLine();
    void settle();
    void newDocument();
    void park();
    void voidDocument();
    void editLine();
    void deleteLine();
    void recall();
    void supplierArchive();
    void valueLists();
    void history();
    void receiptHistory();
    void queryReceived();
    void chooseReceived();
    void addSupplier();

    void searchParts(QLineEdit *from);
    void pickPart(bool byDoubleClick);
    void priceChanged();

    const PurchaseFamily &m_family;
    Decimal m_sumJe;
    QHash<QString, QWidget *> m_boxes;
    QHash<int, QPushButton *> m_buttons;

    QLineEdit *gysmc;
    QComboBox *ysfs = nullptr, *bzfs = nullptr, *thyy = nullptr; // the return's head
    // Typed members: the line boxes (pjbm, pjmc in the frame) and the part popup.
    QComboBox *ck = nullptr;
    ListGrid *GridEh_cxkc = nullptr;
    bool m_partsFromCatalogue = false;
    ListGrid *m_lines = nullptr, *m_received = nullptr, *GridEh_gys = nullptr;
};
