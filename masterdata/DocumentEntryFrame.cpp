/*
 * Runs the common life of a document entry dialog: it reserves a number, fills the lists at the
 * first showing, routes the keys, and at the end saves and unlocks. The screen builds its controls
 * first and calls open() last, since open() connects them; its destructor calls leave(). Keys come
 * through an application-wide event filter that consults the tables filled by addKey(),
 * addPopup(), addListKey() and setLines(). The invoice type's tax rate and the payment method's
 * flag are held in members that must follow every change of their boxes.
 */
#include "masterdata/DocumentEntryFrame.h"

#include "core/common/EntryChecks.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "masterdata/PartyTarget.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/ValueListOps.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

DocumentEntryFrame::DocumentEntryFrame(const QString &screen, const QString &caption, DocumentNumbers::HeadTable table,
                                       const QString &prefix, const Party &party, QWidget *parent)
    : QDialog(parent), m_session(table, prefix), m_party(party)
{
    setObjectName(screen);
    setWindowTitle(caption);
}

// Removing an event filter twice is harmless in Qt, so this can follow leave().
DocumentEntryFrame::~DocumentEntryFrame() { qApp->removeEventFilter(this); }

void DocumentEntryFrame::open()
{
    // textEdited comes only from the user's typing, so setText() and clear() in code neither start
    // a search nor drop the pick.
    connect(partyBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A typed name that is not the picked party drops what the pick
        // remembered (code, contact, telephone, initials).
        if (text != m_pick.mc)
            m_pick = PartyPick{};
        RunAction([this, text] { searchParty(text); });
    });
    connect(partyList, &ListGrid::rowActivated, this, [this] { RunAction([this] { pickParty(); }); });
    connect(fplx, &QComboBox::currentIndexChanged, this, [this] { invoiceTypeChanged(); });
    connect(fkfs, &QComboBox::currentIndexChanged, this, [this] { paymentMethodChanged(); });
    // Opening: the first number is reserved and locked.
    RunAction([this] {
        if (m_session.openFirst(m_party.name + QStringLiteral(":")))
            ywdh->setText(m_session.number());
    });
    // Installed on the application because a key press goes to the focused child; here it is seen
    // before that child gets it.
    qApp->installEventFilter(this);
}

// Has to run from the screen's own destructor: saveShown() is virtual, and by the time the base
// destructor runs the screen's override and members are gone.
void DocumentEntryFrame::leave()
{
    qApp->removeEventFilter(this);
    // Freed without being closed: the closing steps still run.
    if (!m_closed)
        finish();
}

void DocumentEntryFrame::finish()
{
    // Set before saving, so that a further close or the destructor does not save and release a
    // second time.
    m_closed = true;
    saveAndRelease();
}

void DocumentEntryFrame::saveAndRelease()
{
    // Save first, release the lock last: no other workstation can open the
    // document while it is still being written.
    if (m_session.hasNumber())
        RunAction([this] { saveShown(); });
    // A separate RunAction, so that an error shown while saving does not keep the lock from being
    // released.
    RunAction([this] { m_session.release(); });
}

void DocumentEntryFrame::closeEvent(QCloseEvent *event)
{
    if (!m_closed)
        finish();
    QDialog::closeEvent(event);
}

void DocumentEntryFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again when the dialog is hidden and shown; repeating the setup would
    // overwrite the date and reload the lists under a document being entered.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    gate();
    zdy->setText(LoginContext().OperatorName);
    ywrq->setDate(Clock::today());
    prepareFirstShow();
    RunAction([this] {
        // Both fills share one RunAction: if the lists fail, the salesmen are not read, but the
        // first box still gets the focus.
        loadLists(true);
        FillComboFromTable(ywy, ComboSource::staffWithRole(QStringLiteral("业务员")));
    });
    firstBox()->setFocus();
}

QWidget *DocumentEntryFrame::firstBox() const
{
    const QString m = firstBoxMode();
    if (m == QLatin1String("B"))
        return pjbm;
    if (m == QLatin1String("M"))
        return pjmc;
    return partyBox;
}

// Controls ----------------------------------------------------------------

QLineEdit *DocumentEntryFrame::edit(const char *name)
{
    // The dialog is the parent and deletes the control; the screen only has to lay it out.
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox *DocumentEntryFrame::combo(const char *name, bool editable)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    return c;
}

QDateEdit *DocumentEntryFrame::date(const char *name)
{
    auto *d = new QDateEdit(this);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *DocumentEntryFrame::makePartyBox()
{
    partyBox = edit(m_party.box);
    return partyBox;
}

ListGrid *DocumentEntryFrame::makePartyList()
{
    partyList = new ListGrid(QString::fromLatin1(m_party.list), this);
    partyList->setColumns({GridColumn::text(QStringLiteral("mc"), m_party.name, 220),
                           GridColumn::text(QStringLiteral("bm"), m_party.codeCaption, 100)});
    partyList->setFixedHeight(120);
    partyList->hide();
    m_lists.append(partyList);
    // Prepended, so the party list is asked first in the popup loops even when the screen added
    // other popups earlier.
    m_popups.prepend(Popup{partyList, {partyBox}, [this] { pickParty(); }, false});
    return partyList;
}

void DocumentEntryFrame::searchParty(const QString &text) { SearchParties(partyList, m_party.table, text, m_party.extraColumns); }

// Lists -------------------------------------------------------------------

void DocumentEntryFrame::fillFlaggedList(QComboBox *box, const QString &kind, bool warehouses, bool selectDefaults)
{
    // The choice is remembered by its text, since its index may shift when the entries are read
    // again.
    const QString keep = box->currentText();
    // Blocked so the change handlers do not run on a half-filled list. The caller has to take the
    // new flag afterwards, as fillPaymentLists() does.
    QSignalBlocker block(box);
    box->clear();
    int def = -1;
    for (const ValueListOps::Entry &e : ValueListOps::entries(kind, warehouses)) {
        box->addItem(e.name, e.flag);
        if (e.mark == QLatin1String("1"))
            def = box->count() - 1;
    }
    // Take a payment list A, B, C with B marked "1" and C chosen before. A reload finds C at index
    // 2 and returns to it; with selectDefaults it goes to B at index 1. If C is no longer listed,
    // the reload goes to B too.
    const int kept = box->findText(keep);
    if (!selectDefaults && kept >= 0)
        box->setCurrentIndex(kept);
    else if (def >= 0)
        box->setCurrentIndex(def);
    else
        box->setCurrentIndex(warehouses || box->count() == 0 ? -1 : 0);
    // Must follow the index change, which rewrites the edit text and would wipe the typed name.
    if (warehouses && !selectDefaults && kept < 0)
        box->setEditText(keep);
}

void DocumentEntryFrame::selectFlagged(QComboBox *box, const QString &name, const QString &flag)
{
    // No change handler runs here either, so the caller sets the rate or payment flag. For a name
    // already listed, the entry keeps its own flag and the argument is not used.
    QSignalBlocker block(box);
    int i = box->findText(name);
    if (i < 0) {
        box->addItem(name, flag);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void DocumentEntryFrame::fillPaymentLists(bool selectDefaults)
{
    fillFlaggedList(fplx, QStringLiteral("发票类型"), false, selectDefaults);
    fillFlaggedList(fkfs, QStringLiteral("付款方式"), false, selectDefaults);
    // The fills blocked the change signals; without these two calls the rate and flag would still
    // belong to the former choice.
    invoiceTypeChanged();
    paymentMethodChanged();
}

void DocumentEntryFrame::invoiceTypeChanged() { m_taxRate = Decimal::fromString(fplx->currentData().toString()); }

// With nothing selected the item data is invalid and the flag becomes an empty text.
void DocumentEntryFrame::paymentMethodChanged() { m_paymentFlag = fkfs->currentData().toString(); }

void DocumentEntryFrame::openValueLists(const QString &mode)
{
    TForm_jcda_jbxxsz lists(this);
    lists.setOpenMode(mode, this);
    Seams::execModal(&lists);
}

// The document --------------------------------------------------------------

void DocumentEntryFrame::startNewHead()
{
    // Comes before the boxes are emptied: if it throws, the old document stays on the screen.
    m_session.startNew(m_party.name + QStringLiteral(":"));
    ywdh->setText(m_session.number());
    ywrq->setDate(Clock::today());
    partyBox->clear();
    bz->clear();
    ywy->setEditText(QString());
    // Clearing the party box in code does not fire textEdited, so the remembered party has to be
    // dropped here, or its code and contact would stay behind.
    m_pick = PartyPick{};
    clearForNewDocument();
    setRecallCaption(QStringLiteral("旧单转入"));
    loadLists(true);
    // Needs setLines() to have been called, as do hasLines(), exportLines() and the PageDown key.
    m_lines->close();
}

bool DocumentEntryFrame::takeOverNumber(const QString &number, const QString &partyName,
                                        const std::function<void()> &closeShown)
{
    if (!m_session.takeOver(number, m_party.name + QStringLiteral(":"), partyName, closeShown))
        return false;
    // Written only after the lock is held, so the box does not show a number the session was
    // refused.
    ywdh->setText(number);
    return true;
}

void DocumentEntryFrame::setRecallCaption(const QString &caption) { m_recall->setText(caption); }

bool DocumentEntryFrame::hasLines() const { return m_lines->hasRows(); }

bool DocumentEntryFrame::headComplete()
{
    // The party is trimmed, so blanks alone count as missing. Checking stops at the first gap,
    // giving one message at a time.
    const QList<QPair<QWidget *, QString>> required = {{partyBox, partyBox->text().trimmed()},
                                                       {fkfs, fkfs->currentText()},
                                                       {fplx, fplx->currentText()}};
    // Runs parallel to the list above by index; an entry added to one needs its partner in the
    // other.
    const QStringList names = {m_party.name, QStringLiteral("付款方式"), QStringLiteral("发票类型")};
    for (int i = 0; i < required.size(); ++i) {
        if (required[i].second.isEmpty()) {
            ShowMessageBox(EntryChecks::emptyText(names[i]));
            required[i].first->setFocus();
            return false;
        }
    }
    return true;
}

// Only asks; the parking itself is up to the caller.
bool DocumentEntryFrame::confirmPark() const
{
    return ShowMessageBox(QStringLiteral("业务单号为【") + m_session.number()
                              + QStringLiteral("】将被暂存,您可以在[旧单转入]中调出继续编辑,确认您的操作吗?"),
                          QStringLiteral("4"), QStringLiteral("2"));
}

bool DocumentEntryFrame::confirmVoid() const
{
    return ShowMessageBox(QStringLiteral("是否作废业务单号为【") + m_session.number() + QStringLiteral("】的单据?"),
                          QStringLiteral("4"), QStringLiteral("2"));
}

void DocumentEntryFrame::exportLines()
{
    // With the lines closed the call does nothing and shows no message.
    if (m_lines->isOpen())
        ExportGridToFile(m_lines);
}

// Keys --------------------------------------------------------------------

void DocumentEntryFrame::addKey(const QKeySequence &key, const std::function<void()> &run) { m_keys.append({key, run}); }

void DocumentEntryFrame::addKey(const QKeySequence &key, QPushButton *button)
{
    // A key does what its button does only while the button is there for
    // the user: enabled and not hidden by the screen (a member that leaves a
    // shared button out leaves its key out too).
    addKey(key, [this, button] {
        // Tested at each press and not when the key is added, so later enabling or hiding of the
        // button counts.
        if (button->isEnabled() && button->isVisibleTo(this))
            button->click();
    });
}

void DocumentEntryFrame::addPopup(ListGrid *popup, const QList<QWidget *> &owners, const std::function<void()> &pick,
                                  bool needsRows)
{
    // A popup goes into both tables: this one drives Down, Enter, Esc and hiding, while m_lists
    // makes it ignore Ctrl+Delete.
    m_popups.append(Popup{popup, owners, pick, needsRows});
    m_lists.append(popup);
}

void DocumentEntryFrame::addListKey(const QList<QWidget *> &where, int key, const std::function<bool()> &run)
{
    m_listKeys.append(ListKey{where, key, run});
}

void DocumentEntryFrame::setKeypadZero(ListGrid *list, QPushButton *button)
{
    // List and button belong together: once the list is set, the filter uses the button without
    // testing it for null.
    m_keypadZeroList = list;
    m_keypadZeroButton = button;
}

void DocumentEntryFrame::setLines(ListGrid *lines)
{
    m_lines = lines;
    m_lists.append(lines);
}

// The decision waits for the next turn of the event loop, when the new focus widget is settled.
// List and owners are captured by copy because the Popup reference need not outlive this call, and
// `this` as context cancels the timer if the frame is destroyed.
void DocumentEntryFrame::hideOnLeaving(QObject *watched, const Popup &p)
{
    // Leaving the box, or the list, hides the list unless the focus went
    // into the list or, from the list, back to its box.
    QTimer::singleShot(0, this, [this, watched, list = p.list, owners = p.owners] {
        QWidget *now = QApplication::focusWidget();
        // Moving from one owner box to another owner of the same list still hides it; only the way
        // back from the list itself is excepted.
        const bool stays = now == list || now == watched || (watched == list && owners.contains(now));
        // No focus widget means the focus left the program's windows, and the list then stays
        // open.
        if (now && !stays)
            list->hide();
    });
}

bool DocumentEntryFrame::popupKey(QWidget *focus, int key)
{
    for (const Popup &p : m_popups) {
        // When a condition fails, Down is not used up here and goes on to the list keys and
        // navigation.
        if (key == Qt::Key_Down && p.owners.contains(focus) && p.list->isVisible() && !(p.needsRows && p.list->isEmpty())) {
            p.list->setFocus();
            return true;
        }
        // Testing Return alone is enough, as the filter has already turned Enter into Return.
        if (key == Qt::Key_Return && focus == p.list) {
            RunAction(p.pick);
            return true;
        }
    }
    return false;
}

// Returning true eats the event. The filter sees events of the whole program, so each step first
// narrows them to its own widgets, and the order of the steps decides which handler wins when
// several would take a key.
bool DocumentEntryFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The pick-only lists swallow typed characters and Delete.
    if ((watched == fkfs || watched == fplx) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Typing would otherwise jump to a matching entry, and a space would open the list. Arrow
        // and function keys have no printable text and pass on.
        if ((!k->text().isEmpty() && k->text().at(0).isPrint()) || k->key() == Qt::Key_Delete)
            return true;
    }
    if (event->type() == QEvent::FocusOut && watched) {
        // The loop does not stop at the first match, since one box may own several popups. The
        // event itself is not eaten.
        for (const Popup &p : m_popups)
            if (watched == p.list || p.owners.contains(watched))
                hideOnLeaving(watched, p);
    }
    QKeyEvent *key = OwnKeyPress(this, watched, event);
    if (!key || !isActiveWindow())
        return QDialog::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    // Without the keypad flag a keypad key counts as unmodified, so its Enter works like the main
    // one.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    // Asks the event's own modifiers, because mods has already lost the keypad flag. The key is
    // eaten even when the button cannot be pressed.
    if (m_keypadZeroList && focus == m_keypadZeroList && key->key() == Qt::Key_0 && (key->modifiers() & Qt::KeypadModifier)) {
        if (m_keypadZeroButton->isEnabled() && m_keypadZeroButton->isVisibleTo(this))
            m_keypadZeroButton->click();
        return true;
    }
    // With keypad keys apart, keypad 1 and the 1 of the top row are different sequences; otherwise
    // both become plain 1 and run the same action.
    const QKeySequence pressed(m_keypadApart ? key->keyCombination() : QKeyCombination(mods, Qt::Key(key->key())));
    // These come before the fixed keys, so a screen can take over Home or Escape. If a sequence
    // was added twice, the first one runs.
    for (const auto &k : m_keys) {
        if (k.first == pressed) {
            k.second();
            return true;
        }
    }
    const bool inList = focus && m_lists.contains(focus);
    // Eaten so that the list never sees it; a registered Ctrl+Delete has already run above.
    if (inList && key->key() == Qt::Key_Delete && mods == Qt::ControlModifier)
        return true;
    // From here on only unmodified keys count, which leaves Shift+Home or Ctrl+Home to the focused
    // control.
    if (mods != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    const int pressedKey = key->key() == Qt::Key_Enter ? int(Qt::Key_Return) : key->key();
    switch (pressedKey) {
    case Qt::Key_Escape:
        // One press hides one visible list; the dialog closes only when none is left to hide.
        for (const Popup &p : m_popups) {
            if (p.list->isVisible()) {
                p.list->hide();
                return true;
            }
        }
        // Leads to closeEvent(), so leaving by Escape also saves and releases.
        close();
        return true;
    case Qt::Key_Home:
        partyBox->setFocus();
        return true;
    case Qt::Key_PageUp:
        // The target may be unset or return null; PageUp is then eaten without moving the focus.
        if (QWidget *up = m_pageUp ? m_pageUp() : nullptr)
            up->setFocus();
        return true;
    case Qt::Key_PageDown:
        m_lines->setFocus();
        return true;
    default:
        break;
    }
    // Has to precede navigation, or Enter on a pick list would move on instead of picking.
    if (popupKey(focus, pressedKey))
        return true;
    // A run() that returns false leaves the key to later entries and then to navigation.
    for (const ListKey &k : m_listKeys)
        if (k.key == pressedKey && k.where.contains(focus) && k.run())
            return true;
    if (HandleNavigationKey(this, key))
        return true;
    return QDialog::eventFilter(watched, event);
}
