#pragma once
// The frame of the purchase and sales entry screens: what a document entry
// screen with a party (supplier or customer) does whatever its family.
//
// - The head boxes every member has, under their object names: ywdh (the
//   number, read only), ywrq, the party's name box with its pick list,
//   fkfs and fplx (pick only, carrying the payment flag and the tax rate),
//   zdy, ywy and bz. The screen makes them in its own order (the order is
//   the Enter order) with edit(), combo() and date(), and gives the frame
//   the pointers.
// - The number and its lock (DocumentSession) with the closing steps: save
//   first, release last, once, whether the screen is closed or freed.
// - The first showing: rights, clerk and date, the lists, the first box.
// - The keys: keys that run an action (a button's key presses it only while
//   it is enabled and not hidden), the pick lists under a box (Down enters, Enter picks, Esc
//   hides, leaving hides), Home/PageUp/PageDown to the party box, the upper
//   list and the lines, keys of one list (Enter on a row), keypad 0 on a
//   list, and Enter/Left through the boxes.
//
// What differs (captions, columns, lines, operations, rights codes) stays
// with the family's screen and its family table.

#include "core/common/Decimal.h"
#include "core/data/DocumentNumbers.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/ValueListConsumer.h"
#include "toolkit/DocumentSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <functional>

class ListGrid;
class QPushButton;

class DocumentEntryFrame : public QDialog, public ValueListConsumer {
    Q_OBJECT
public:
    // The party of the family: the name box and its pick list by object
    // name, the pick list's captions, the party table and the columns the
    // pick needs besides the party's own.
    struct Party {
        const char *box;        // "gysmc", "khmc"
        const char *list;       // "GridEh_gys", "GridEh_kh"
        QString name;           // "供应商名称", "客户名称"
        QString codeCaption;    // the pick list's code column
        QString table;          // "KHGL002", "KHGL001"
        QString extraColumns;
    };

    QString number() const { return m_session.number(); }
    QString paymentFlag() const { return m_paymentFlag; }
    Decimal taxRate() const { return m_taxRate; }

    // Fills an invoice-type, payment-method or warehouse list from the value
    // list `kind`, each entry carrying its flag (bs) as item data. A new
    // document (`selectDefaults`) takes the default entry (mc_mr "1", the
    // last one read), else the first; a reload keeps the choice while it is
    // still there. Warehouses are those of kind "0"; without a default none
    // is chosen and a reload keeps a typed name.
    static void fillFlaggedList(QComboBox *box, const QString &kind, bool warehouses, bool selectDefaults);
    // Selects `name` in an invoice-type or payment list; a name no longer in
    // the list is added with the stored flag.
    static void selectFlagged(QComboBox *box, const QString &name, const QString &flag);

protected:
    DocumentEntryFrame(const QString &screen, const QString &caption, DocumentNumbers::HeadTable table,
                       const QString &prefix, const Party &party, QWidget *parent);
    ~DocumentEntryFrame() override;

    // Named controls.
    QLineEdit *edit(const char *name);
    QComboBox *combo(const char *name, bool editable);
    QDateEdit *date(const char *name);
    // The party's name box and its pick list (hidden, under the head).
    QLineEdit *makePartyBox();
    ListGrid *makePartyList();

    // After the screen built its controls: the party box searches as it is
    // typed in, the pick list picks, the flagged lists keep their flags; then
    // the first number is reserved and locked and the keys are listened to.
    // The screen calls it last in its constructor.
    void open();
    // The screen's destructor calls it: the closing steps when the screen was
    // never closed.
    void leave();
    // Saves the shown document (saveShown) and releases its lock.
    void saveAndRelease();

    // What the screen does, called by the frame.
    virtual void gate() = 0;                           // rights and companions
    virtual void prepareFirstShow() {}                 // after clerk and date, before the lists
    virtual void loadLists(bool selectDefaults) = 0;
    virtual QString firstBoxMode() const { return QString(); } // "B" code box, "M" name box, else the party
    virtual void saveShown() = 0;                      // on closing, with the number held
    virtual void pickParty() = 0;                      // a row of the party list chosen
    virtual void clearForNewDocument() {}              // startNewDocument: the screen's own boxes
    // The tax rate of the chosen invoice type, the flag of the chosen
    // payment method (each list's change takes its own).
    void invoiceTypeChanged();
    void paymentMethodChanged();
    // The invoice types and payment methods filled, their flags taken.
    void fillPaymentLists(bool selectDefaults);

    // startNewDocument's common part: the next number reserved and locked,
    // the head emptied but for clerk and lists, the recall button reading
    // "旧单转入", the lists reloaded with their defaults and the lines closed.
    void startNewHead();
    // Recall: `number`'s lock taken (refused: false, nothing changes), the
    // shown document closed by `closeShown`, the number shown.
    bool takeOverNumber(const QString &number, const QString &partyName, const std::function<void()> &closeShown);
    bool hasLines() const;
    // The head's checks before settling: the party, payment method and
    // invoice type must be given (the user is told, the box focused).
    bool headComplete();
    // "业务单号为【n】将被暂存..." and "是否作废业务单号为【n】的单据?".
    bool confirmPark() const;
    bool confirmVoid() const;
    void exportLines();
    void openValueLists(const QString &mode);
    void setRecallCaption(const QString &caption);

    // The head common to the families, written into the family's head type
    // (its party fields named by the members given).
    template <class Head>
    void writeHead(Head &h, QString Head::*name, QString Head::*jm, QString Head::*wbjm, QString Head::*code) const
    {
        h.ywrq = ywrq->date().toString(QStringLiteral("yyyy-MM-dd"));
        const PartyPick party = PartyForTypedName(m_pick, partyBox->text());
        h.*name = party.mc;
        h.*jm = party.mc_jm;
        h.*wbjm = party.mc_wbjm;
        h.*code = party.bm;
        h.lxr = party.xm;
        h.lxdh = party.dh;
        h.fkfs = fkfs->currentText();
        h.fkfs_bs = m_paymentFlag;
        h.fplx = fplx->currentText();
        h.taxRate = m_taxRate;
        h.zdy = zdy->text();
        h.ywy = ywy->currentText();
        h.bz = bz->text();
    }
    // A stored or copied head's party, salesman and remark shown.
    template <class Head>
    void showParty(const Head &h, QString Head::*name, QString Head::*jm, QString Head::*wbjm, QString Head::*code)
    {
        m_pick = PartyPick{h.*code, h.*name, h.*jm, h.*wbjm, h.lxr, h.lxdh};
        partyBox->setText(h.*name);
    }

    // Keys. A key that runs `run`; with setKeypadKeysApart the keypad's
    // keys are keys of their own, else the keypad is ignored.
    void addKey(const QKeySequence &key, const std::function<void()> &run);
    void addKey(const QKeySequence &key, QPushButton *button);
    void setKeypadKeysApart(bool apart) { m_keypadApart = apart; }
    // A pick list under `owners`: leaving them hides it, Down in an owner
    // enters it while it is shown (and, `needsRows`, not empty), Enter on it
    // runs `pick`, Esc hides it. The party list is the first.
    void addPopup(ListGrid *popup, const QList<QWidget *> &owners, const std::function<void()> &pick, bool needsRows);
    // An unmodified key (Enter for Return too) with the focus in one of
    // `where`: `run` says whether it used the key.
    void addListKey(const QList<QWidget *> &where, int key, const std::function<bool()> &run);
    // Keypad 0 on `list` presses `button` (when enabled).
    void setKeypadZero(ListGrid *list, QPushButton *button);
    // PageUp's target (the upper list or the line boxes) and the lines
    // (PageDown, export, hasLines); every list of the screen ignores Ctrl+Del.
    void setPageUp(const std::function<QWidget *()> &target) { m_pageUp = target; }
    void setLines(ListGrid *lines);
    void addList(ListGrid *list) { m_lists.append(list); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    DocumentSession m_session;
    PartyPick m_pick;
    QString m_paymentFlag;
    Decimal m_taxRate;

    QLineEdit *ywdh = nullptr, *zdy = nullptr, *bz = nullptr, *partyBox = nullptr;
    QComboBox *fkfs = nullptr, *fplx = nullptr, *ywy = nullptr;
    QDateEdit *ywrq = nullptr;
    ListGrid *partyList = nullptr;
    // The part code and name boxes the first showing may focus.
    QLineEdit *pjbm = nullptr, *pjmc = nullptr;
    QPushButton *m_recall = nullptr;

private:
    struct Popup {
        ListGrid *list;
        QList<QWidget *> owners;
        std::function<void()> pick;
        bool needsRows;
    };
    struct ListKey {
        QList<QWidget *> where;
        int key;
        std::function<bool()> run;
    };
    void finish();
    void searchParty(const QString &text);
    bool popupKey(QWidget *focus, int key);
    void hideOnLeaving(QObject *watched, const Popup &p);
    QWidget *firstBox() const;

    Party m_party;
    bool m_firstShow = true;
    bool m_closed = false;
    bool m_keypadApart = false;
    ListGrid *m_lines = nullptr;
    ListGrid *m_keypadZeroList = nullptr;
    QPushButton *m_keypadZeroButton = nullptr;
    std::function<QWidget *()> m_pageUp;
    QList<QPair<QKeySequence, std::function<void()>>> m_keys;
    QList<Popup> m_popups;
    QList<ListKey> m_listKeys;
    QList<ListGrid *> m_lists;
};
