#pragma once
// The sales entry screen of the family (sales order now; quotation and
// transfer are members by their SalesFamily row): the head, the stock list
// with its typing filters, the customer pick with the stop and credit
// checks, the lines list, and the buttons of the document pattern. The
// DocumentSession reserves the number and holds the lock; each action calls
// one SalesDocumentOps operation; closing saves first and releases last.
// Without a reserved number the screen does no document work.

#include "core/common/Decimal.h"
#include "masterdata/PartyOps.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/ValueListConsumer.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesFamily.h"
#include "sales/SalesStockTarget.h"
#include "toolkit/DocumentSession.h"

#include <QDialog>
#include <functional>

class ListGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
struct SalesScreenKind;

class SalesEntryScreen : public QDialog, public ValueListConsumer, public CustomerTarget, public SalesStockTarget {
    Q_OBJECT
public:
    SalesEntryScreen(const SalesFamily &family, QWidget *parent = nullptr);
    ~SalesEntryScreen() override;

    const SalesFamily &family() const { return m_family; }
    const SalesScreenKind &kind() const { return m_kind; }
    QString number() const { return m_session.number(); }
    // The head state the screen last saw ("0" after a reservation).
    QString knownState() const { return m_state; }
    SalesHead head() const;
    Decimal linesTotal() const;
    bool hasLines() const;
    QString paymentFlag() const { return m_paymentFlag; }
    Decimal taxRate() const { return m_taxRate; }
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // What 查询, a chosen row of the upper list and 修改配件 open: the part
    // search and the line dialogs over stock; the return chooses sold lines.
    virtual void partSearch();
    virtual void addLine();
    virtual void editLine();
    // A line dialog of a member saved the head: the state it left.
    void setKnownState(const QString &state) { m_state = state; }

private:
    void build();
    void gate();
    void loadLists(bool selectDefaults);
    void selectFlagged(QComboBox *box, const QString &name, const QString &flag);
    void showTakenOver();
    SalesDocumentRef ref() const;
    bool ready() const;
    bool stockRowsShown() const;
    void closeDocumentAndRelease();
    void searchCustomers();
    void pickCustomer();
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
    void exportLines();
    void customerArchive();
    void valueLists();
    void newCustomer();

    const SalesFamily &m_family;
    const SalesScreenKind &m_kind;
    DocumentSession m_session;
    QString m_state = QStringLiteral("0");
    PartyPick m_pick;
    QString m_paymentFlag;
    Decimal m_taxRate;
    bool m_firstShow = true;
    bool m_closed = false;
    bool m_costShown = false;
    QList<QPair<QKeySequence, std::function<void()>>> m_keys;

public:
    // Controls by their object names (tests reach them by name too).
    QLineEdit *ywdh, *khmc, *zdy, *bz, *pjbm, *pjmc;
    QDateEdit *ywrq, *hkrq;
    QCheckBox *hkrq_bs;
    QComboBox *fkfs, *fplx, *ywy, *ysfs, *bzfs, *cx;
    QComboBox *thyy; // return reason, shown on the return only
    ListGrid *GridEh_kc, *GridEh_xsd_mx, *GridEh_kh;
    QLabel *L_qkze, *L_scdj, *L_cbjs;
    QPushButton *Btn_kd, *Btn_1, *Btn_2, *Btn_3, *Btn_4, *Btn_5, *Btn_6, *Btn_7, *Btn_8, *Btn_9, *Btn_10, *Btn_11,
        *But_add, *LbB_qc;
    QMenu *PopupMenu_kc;
    QAction *NP_1, *NP_2, *NP_3, *NP_4;
};
