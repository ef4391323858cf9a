#pragma once
// The vehicle-insurance manager's tables: the policies bxmain and its own
// lists of car models (cxindex.cxname) and kinds of cover (xzindex.xzname).
// These tables carry no shop code and no operator stamp.
//
// An edit writes only the columns the user changed, and a collection is
// written only while the policy is unpaid, so neither turns back what
// another workstation wrote meanwhile.

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace PolicyOps {

inline const QString kPaid = QStringLiteral("己付");
inline const QString kUnpaid = QStringLiteral("未付");

// One policy as the entry and edit dialogs show it. Texts as typed.
struct Policy {
    qint64 id = 0;
    QString bbxr;        // insured person
    QDate bxrq;          // insurance date
    QString ch, cx;      // plate, car model
    QString sybxdh;      // commercial policy number
    Decimal sybxje;      // its premium
    QString jqxdh;       // compulsory policy number
    Decimal jqxje;       // its premium
    QString tbxz;        // kinds of cover
    QString rykh;        // staff card number
    Decimal kje;         // card amount
    bool paid = false;   // fkfs "己付" / "未付"
    QString skr, fksj;   // payee and collection date, written by the collection
};

// Inserts a new policy (the twelve columns of the entry dialog; payee and
// collection date stay empty) and sets its id. Raises DbError.
void add(Policy &policy);
// The stored policy; id 0 when it is gone. Raises DbError.
Policy load(qint64 id);
// Writes the columns in which `edited` differs from `loaded` (as read when
// the edit began) into the policy's row; payee and collection date are
// never written here. Returns the columns written; empty when nothing
// changed. False in `found` when the policy is gone. Raises DbError.
QStringList update(const Policy &loaded, const Policy &edited, bool *found = nullptr);
// Collects the premium: an unpaid policy becomes "己付" with the payee and
// the date. False (nothing written) when it is paid already or gone.
bool collect(qint64 id, const QString &payee, const QDate &date);
// Deletes the policy; false when it was gone.
bool remove(qint64 id);

// The filter of the combined query.
struct Filter {
    QString sybxdh, ch, jqxdh, bbxr; // each: contains, when not empty
    enum class Payment { All, Paid, Unpaid } payment = Payment::All;
    std::optional<QDate> from, to;   // on bxrq: both a range, only from that day, only to up to it
};
// Every column of the policies plus hjje (both premiums), newest first.
ListSource search(const Filter &filter);

// The kinds of cover a memo text names: every kind whose name occurs
// anywhere in the text, without regard to case, in list order.
QStringList kindsIn(const QString &text, const QStringList &kinds);
// The memo text of the kinds ticked: joined by "," without blanks.
QString kindsText(const QStringList &ticked);

// The manager's two name lists.
enum class NameList { Models, Kinds };
struct NameEntry {
    qint64 id;
    QString name;
};
// The list's names in the order they were entered. Raises DbError.
QList<NameEntry> names(NameList list);
// Every row of the list (id and the name column) for its grid.
ListSource nameSource(NameList list);
// The list's name column: "cxname" or "xzname".
QString nameColumn(NameList list);
// Adds a name as typed (empty and repeated names are allowed); returns the id.
qint64 addName(NameList list, const QString &name);
// Renames / deletes entry `id`; false when it was gone. Policies keep the
// texts they were saved with.
bool renameName(NameList list, qint64 id, const QString &name);
bool removeName(NameList list, qint64 id);

} // namespace PolicyOps
