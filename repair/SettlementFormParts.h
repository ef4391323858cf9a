#pragma once
// What the two settlement dialogs (staged TForm_wxgl_kxkd_js, quick
// TForm_wxgl_kxkd_js_jdb) build the same way: amount and list rows, the
// settlement date and note, the insurer and warranty maker groups with their
// lists, the payment way's flag and the refusal of an empty payment way.

#include <QList>
#include <QString>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace SettlementFormParts {

// A row of `form`: an amount box (read-only unless `editable`).
CurrencyEdit *addAmount(QWidget *dialog, QFormLayout *form, const char *name, const char *caption, bool editable);
// True when every amount box of `dialog` that takes typing (added by
// addAmount) reads as an amount; otherwise the first that does not is
// refused with its caption, focused, and false comes back.
bool amountsRead(QWidget *dialog);
// A row of `form`: a drop-down (typing allowed when `editable`).
QComboBox *addList(QWidget *dialog, QFormLayout *form, const char *name, const char *caption, bool editable);
// The settlement date jsrq and the note bz as rows of `form`.
QDateEdit *addDate(QWidget *dialog, QFormLayout *form, const char *caption);
QPlainTextEdit *addNote(QWidget *dialog, QFormLayout *form, const char *caption);

// Side-by-side columns, so a settlement dialog stays low on a 1366x768
// desktop: `dialog`'s root layout (what follows goes below the columns) and
// the columns, left to right, each with its form on top.
struct Columns {
    QVBoxLayout *root;
    QList<QVBoxLayout *> column;
    QList<QFormLayout *> form;
};
Columns addColumns(QWidget *dialog, int count);

struct ClaimBoxes {
    QComboBox *bxgs, *spy, *sbcs;
    CurrencyEdit *bxjs_je, *sbjs_je;
};
// The groups "保险公司结算" (insurer, amount, claims clerk) and "三包厂商结算"
// (maker, amount) added to `root`.
ClaimBoxes addClaimGroups(QWidget *dialog, QVBoxLayout *root);
// Fills the cashiers `skr` and the claim lists; the insurer and maker the
// opener set stay. Raises DbError.
void fillClaimLists(const ClaimBoxes &c, QComboBox *skr);

// The flag of the chosen payment way ("1": paid at once); empty for none.
QString paymentFlag(const QComboBox *fkfs);
// False, the user told where the list is kept, when no payment way is chosen.
bool needPayment(QComboBox *fkfs);

} // namespace SettlementFormParts
