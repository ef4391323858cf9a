#pragma once
// The number and the lock of the document a document screen shows: the
// part of every document screen (purchase, sales, repair order, stocktake)
// that is the same whatever the document.
//
//   DocumentSession s(HeadTable::JHGL001, "RK");
//   s.openFirst();                 // reserve the first number and lock it
//   ... s.number() ...
//   s.startNew();                  // next number after settling, voiding, 新建: reserve and lock it
//   s.takeOver(old, label, party); // reopen an old document: lock first, refuse when held
//   s.release();                   // on closing: after the document is saved, last
//
// The screen's own operations (save the head, delete a head still in state
// "0") run before release(), so no other workstation can open the document
// while it is still being written.

#include "core/data/DocumentLock.h"
#include "core/data/DocumentNumbers.h"

#include <QString>
#include <functional>

class DocumentSession {
public:
    DocumentSession(DocumentNumbers::HeadTable table, const QString &prefix, const QString &headFlag = QStringLiteral("0"));

    // The lock key is the number followed by `suffix` (the reception sheet
    // locks "<number>JCD"); empty by default.
    void setLockSuffix(const QString &suffix) { m_lockSuffix = suffix; }

    const QString &number() const { return m_number; }
    bool hasNumber() const { return !m_number.isEmpty(); }
    bool locked() const { return m_locked; }

    // Opening the screen: reserve the first number and take its lock. When
    // another workstation holds the number the user is told and the screen
    // works on (as every workstation reserves a fresh number, this only
    // happens after a lock was left behind). False when no number could be
    // reserved (the user was told); the screen must not store lines then.
    bool openFirst(const QString &partyLabel = QStringLiteral("供应商名称:"));
    // A new document after settling, voiding, 新建 or leaving a recall:
    // release the shown number's lock, reserve the next number and take its
    // lock, as openFirst does (every number a screen holds is locked). When
    // another workstation holds it the user is told (naming `partyLabel`)
    // and the screen works on. False when no number could be reserved.
    bool startNew(const QString &partyLabel = QStringLiteral("供应商名称:"));
    // Reopens an existing document: the old number's lock is taken first;
    // refused (false, the user told with the holder message naming
    // `partyLabel` and `party`, the shown document untouched) when another
    // workstation holds it. Then `closeShown` saves or discards the shown
    // document, and only then is the shown number's lock released.
    bool takeOver(const QString &number, const QString &partyLabel, const QString &party,
                  const std::function<void()> &closeShown = {});
    // Releases the lock of the shown number (closing, new document, after
    // settlement or voiding). Safe to call twice.
    void release();

    // "供应商名称:" + party + CR CR + "业务单号为:" + number + CR CR +
    // "的单据己经被用户打开,您不能再打开此单据!"
    static QString heldText(const QString &partyLabel, const QString &party, const QString &number);
    // The same, and when the holder is a program that stopped without
    // closing: that it stopped and when the document frees.
    static QString heldText(const QString &partyLabel, const QString &party, const QString &number,
                            const StoppedHolder &holder);

private:
    bool lock(const QString &number);
    QString refusal(const QString &partyLabel, const QString &party, const QString &number) const;

    DocumentNumbers::HeadTable m_table;
    QString m_prefix;
    QString m_headFlag;
    QString m_number;
    QString m_lockSuffix;
    bool m_locked = false;
};
