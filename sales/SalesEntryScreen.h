#pragma once
// The sales entry screen of the family (sales order now; quotation and
// transfer are members by their SalesFamily row): the head, the stock list
// with its typing filters, the customer pick with the stop and credit
// checks, the lines list, and the buttons of the document pattern. The
// head, the number and its lock, the closing steps and the keys are the
// DocumentEntryFrame's, which the purchase screens share; each action calls
// one SalesDocumentOps operation. Without a reserved number the screen does
// no document work.

#include "core/common/Decimal.h"
#include "masterdata/DocumentEntryFrame.h"
#include "masterdata/PartyOps.h"
#include "masterdata/PartyTarget.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesFamily.h"
#include "sales/SalesStockTarget.h"

class ListGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
struct SalesScreenKind;

class SalesEntryScreen : public DocumentEntryFrame, public CustomerTarget, public SalesStockTarget {
    Q_OBJECT
public:
    SalesEntryScreen(const SalesFamily &family, QWidget *parent = nullptr);
    ~SalesEntryScreen() override;

    const SalesFamily &family() const { return m_family; }
    const SalesScreenKind &kind() const { return m_kind; }
    // The head state the screen last saw ("0" after a reservation).
    QString knownState() const { return m_state; }
    SalesHead head() const;
    Decimal linesTotal() const;
    using DocumentEntryFrame::hasLines;
    // The customer values the screen remembers from the last pick.
    const PartyPick &customerPick() const { return m_pick; }

    // Routines other screens call.
    void refreshValueLists() override; // xs_sjzd_fresh
    void startNewDocument();           // xs_stock_new
    void releaseLock();                // xs_temptable_del
    void reloadLines();
    // After a settlement: the lock released, a new document.
    void afterSettlement();
    // Recall: takes the lock of `number` first (refused, the user told, when
    // another workstation holds it; the shown document stays), then closes
    // the shown document and releases its lock, and shows `number`.
    bool takeOverDocument(const QString &number);
    // After a quotation was converted into the shown document: its head
    // values and the copied lines.
    void takeConverted(const QuotationHead &quotation);

    void receiveCustomer(const PartyPick &customer) override;
    void showStockRows(const SqlCondition &where, const QString &orderBy) override;
    void clearStockSearchBoxes() override;

protected:
    void gate() override;
    void prepareFirstShow() override;
    void loadLists(bool selectDefaults) override;
    QString firstBoxMode() const override;
    void saveShown() override;
    void pickParty() override;
    void clearForNewDocument() override;
    // What 查询, a chosen row of the upper list and 修改配件 open: the part
    // search and the line dialogs over stock; the return chooses sold lines.
    virtual void partSearch();
    virtual void addLine();
    virtual void editLine();
    // A line dialog of a member saved the head: the state it left.
    void setKnownState(const QString &state) { m_state = state; }

private:
    void build();
    void buildKeys();
    void showTakenOver();
    SalesDocumentRef ref() const;
    bool ready() const;
    bool stockRowsShown() const;
    void typingFilter(QLineEdit *from);
    void modelFilter();
    void quickSearch();
    void refreshStock();
    void stockRowChanged();
    void toggleCost();
    void deleteLine();
    void park();
    void voidDocument();
    void settle();
    void recall();
    void urgent();
    void history(bool sales);
    void customerArchive();
    void newCustomer();

    const SalesFamily &m_family;
    const SalesScreenKind &m_kind;
    QString m_state = QStringLiteral("0");
    bool m_costShown = false;

public:
    // Controls by their object names (tests reach them by name too).
    using DocumentEntryFrame::ywdh;
    using DocumentEntryFrame::zdy;
    using DocumentEntryFrame::bz;
    using DocumentEntryFrame::pjbm;
    using DocumentEntryFrame::pjmc;
    using DocumentEntryFrame::ywrq;
    using DocumentEntryFrame::fkfs;
    using DocumentEntryFrame::fplx;
    using DocumentEntryFrame::ywy;
    QLineEdit *khmc;
    QDateEdit *hkrq;
    QCheckBox *hkrq_bs;
    QComboBox *ysfs, *bzfs, *cx;
    QComboBox *thyy; // return reason, shown on the return only
    ListGrid *GridEh_kc, *GridEh_xsd_mx, *GridEh_kh;
    QLabel *L_qkze, *L_scdj, *L_cbjs;
    QPushButton *Btn_kd, *Btn_1, *Btn_2, *Btn_3, *Btn_4, *Btn_5, *Btn_6, *Btn_7, *Btn_8, *Btn_9, *Btn_10, *Btn_11,
        *But_add, *LbB_qc;
    QMenu *PopupMenu_kc;
    QAction *NP_1, *NP_2, *NP_3, *NP_4;
};
