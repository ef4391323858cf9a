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
// screen"): the DocumentSession reserves the number and holds the lock; each
// action calls one PurchaseDocumentOps operation; closing saves first and
// releases the lock last.

#include "core/common/Decimal.h"
#include "masterdata/PartNameTarget.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/StockLineOpener.h"
#include "masterdata/ValueListConsumer.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseFamily.h"
#include "purchasing/PurchasePrint.h"
#include "toolkit/DocumentSession.h"

#include <QDialog>
#include <QHash>

class CurrencyEdit;
class ListGrid;
struct ListSource;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QVBoxLayout;
class QLineEdit;
class QPushButton;

class PurchaseEntryScreen : public QDialog, public ValueListConsumer, public PartNameTarget, public SupplierTarget,
                            public StockLineOpener {
    Q_OBJECT
public:
    PurchaseEntryScreen(const PurchaseFamily &family, QWidget *parent = nullptr);
    ~PurchaseEntryScreen() override;

    const PurchaseFamily &family() const { return m_family; }
    QString number() const { return m_session.number(); }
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
    bool hasLines() const;
    QString paymentFlag() const { return m_paymentFlag; }
    Decimal taxRate() const { return m_taxRate; }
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildTypedLineBoxes(QVBoxLayout *root);
    void buildReceivedList(QVBoxLayout *root);
    void buildButtons(QGridLayout *head, QVBoxLayout *root);
    // Fills the drop-down lists; `selectDefaults` chooses the default
    // invoice type, payment method and warehouse (a new document).
    void loadLists(bool selectDefaults);
    void gateButtons();
    void run(PurchaseFamily::Action action);
    QLineEdit *edit(const char *name);
    QComboBox *combo(const char *name, bool editable);
    CurrencyEdit *amount(const char *name);
    PurchaseLine line() const;
    PurchaseDocumentRef ref() const;
    void focusFirstBox();
    void closeDocumentAndRelease();
    bool typed() const { return !m_family.fromReceived(); }
    void setRecallCaption(const QString &caption);

    void addLine();
    void settle();
    void newDocument();
    void park();
    void voidDocument();
    void editLine();
    void deleteLine();
    void recall();
    void exportLines();
    void supplierArchive();
    void valueLists();
    void history();
    void receiptHistory();
    void queryReceived();
    void chooseReceived();
    void addSupplier();

    void searchSuppliers();
    void pickSupplier();
    void searchParts(QLineEdit *from);
    void pickPart(bool byDoubleClick);
    void priceChanged();
    void invoiceTypeChanged();
    void paymentMethodChanged();

    const PurchaseFamily &m_family;
    DocumentSession m_session;
    PartyPick m_pick;
    QString m_paymentFlag;
    Decimal m_taxRate;
    Decimal m_sumJe;
    bool m_firstShow = true;
    bool m_closed = false;
    QHash<QString, QWidget *> m_boxes;
    QHash<int, QPushButton *> m_buttons;
    QList<QPair<QKeySequence, QPushButton *>> m_keys;

    QLineEdit *gysmc, *zdy, *ywdh, *bz;
    QComboBox *fkfs, *fplx, *ywy;
    QComboBox *ysfs = nullptr, *bzfs = nullptr, *thyy = nullptr; // the return's head
    QDateEdit *ywrq;
    // Typed members: the line boxes and the part popup.
    QLineEdit *pjbm = nullptr, *pjmc = nullptr;
    QComboBox *ck = nullptr;
    ListGrid *GridEh_cxkc = nullptr;
    bool m_partsFromCatalogue = false;
    ListGrid *m_lines = nullptr, *m_received = nullptr, *GridEh_gys = nullptr;
};
