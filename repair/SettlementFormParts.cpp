/*
 * Builds the rows, columns and claim groups of a settlement dialog and checks what was entered in
 * them. The functions keep no state: the widgets are created under the dialog, which owns them
 * through Qt's parent chain. addColumns installs the dialog's root layout, which addClaimGroups
 * can then extend with its two groups. amountsRead and needPayment are the checks to run before
 * the entries are used, and both stop at the box concerned.
 */
#include "repair/SettlementFormParts.h"

#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/WhereKept.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Key of the dynamic property that addAmount writes and amountsRead reads; both must use the same
// one, or a refusal loses its caption.
const char *const kCaption = "amountCaption";
}

CurrencyEdit *SettlementFormParts::addAmount(QWidget *dialog, QFormLayout *form, const char *name, const char *caption,
                                             bool editable)
{
    auto *e = new CurrencyEdit(QLatin1String(name), dialog);
    e->setReadOnly(!editable);
    form->addRow(QString::fromUtf8(caption), e);
    // The caption without blanks and colon names the box in a refusal.
    e->setProperty(kCaption, QString::fromUtf8(caption).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
    return e;
}

bool SettlementFormParts::amountsRead(QWidget *dialog)
{
    // findChildren searches recursively, so boxes inside group boxes are tested too. The parsed
    // value is dropped, so the caller has to read the box again.
    for (CurrencyEdit *box : dialog->findChildren<CurrencyEdit *>()) {
        Decimal ignored;
        if (!box->isReadOnly() && !ReadAmountOrRefuse(box, box->property(kCaption).toString(), ignored))
            return false;
    }
    return true;
}

QComboBox *SettlementFormParts::addList(QWidget *dialog, QFormLayout *form, const char *name, const char *caption, bool editable)
{
    auto *c = new QComboBox(dialog);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    form->addRow(QString::fromUtf8(caption), c);
    return c;
}

QDateEdit *SettlementFormParts::addDate(QWidget *dialog, QFormLayout *form, const char *caption)
{
    auto *d = new QDateEdit(dialog);
    d->setObjectName(QStringLiteral("jsrq"));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QString::fromUtf8(caption), d);
    return d;
}

QPlainTextEdit *SettlementFormParts::addNote(QWidget *dialog, QFormLayout *form, const char *caption)
{
    auto *e = new QPlainTextEdit(dialog);
    e->setObjectName(QStringLiteral("bz"));
    form->addRow(QString::fromUtf8(caption), e);
    return e;
}

SettlementFormParts::Columns SettlementFormParts::addColumns(QWidget *dialog, int count)
{
    // This becomes the dialog's layout at once, so the dialog must not have one yet.
    Columns c{new QVBoxLayout(dialog), {}, {}};
    auto *row = new QHBoxLayout;
    c.root->addLayout(row);
    for (int i = 0; i < count; ++i) {
        c.column << new QVBoxLayout;
        c.form << new QFormLayout;
        c.column.last()->addLayout(c.form.last());
        row->addLayout(c.column.last());
    }
    return c;
}

SettlementFormParts::ClaimBoxes SettlementFormParts::addClaimGroups(QWidget *dialog, QVBoxLayout *root)
{
    ClaimBoxes c{};
    auto *insurer = new QGroupBox(QStringLiteral("保险公司结算"), dialog);
    auto *fi = new QFormLayout(insurer);
    root->addWidget(insurer);
    c.bxgs = addList(dialog, fi, "bxgs", "保险公司:", true);
    // Read-only, so amountsRead skips it, as it does sbjs_je below.
    c.bxjs_je = addAmount(dialog, fi, "bxjs_je", "保险金额:", false);
    c.spy = addList(dialog, fi, "spy", "索赔员:", true);
    auto *maker = new QGroupBox(QStringLiteral("三包厂商结算"), dialog);
    auto *fm = new QFormLayout(maker);
    root->addWidget(maker);
    c.sbcs = addList(dialog, fm, "sbcs", "三包厂商:", true);
    c.sbjs_je = addAmount(dialog, fm, "sbjs_je", "三包金额:", false);
    return c;
}

void SettlementFormParts::fillClaimLists(const ClaimBoxes &c, QComboBox *skr)
{
    // Kept before the lists are filled and put back afterwards with setEditText, which also
    // accepts a name that is not in the list. The texts of skr and spy are not put back.
    const QString insurer = c.bxgs->currentText(), maker = c.sbcs->currentText();
    FillComboFromTable(skr, ComboSource::staffWithRole(QStringLiteral("结算/出纳")));
    FillComboFromTable(c.spy, ComboSource::staffWithRole(QStringLiteral("索赔员")));
    FillComboFromTable(c.bxgs, ComboSource::repairList(QStringLiteral("保险公司")));
    FillComboFromTable(c.sbcs, ComboSource::repairList(QStringLiteral("三包厂商")));
    c.bxgs->setEditText(insurer);
    c.sbcs->setEditText(maker);
}

QString SettlementFormParts::paymentFlag(const QComboBox *fkfs)
{
    // Looked up by the shown text, not by the current index, because in an editable box the two
    // can differ. A text matching no item gives -1 and so an empty flag.
    const int i = fkfs->findText(fkfs->currentText());
    return i >= 0 ? fkfs->itemData(i).toString() : QString();
}

bool SettlementFormParts::needPayment(QComboBox *fkfs)
{
    // A text of blanks alone counts as empty.
    if (!fkfs->currentText().trimmed().isEmpty())
        return true;
    WhereKept::refuseEmpty(fkfs, QStringLiteral("付款方式"), QStringLiteral("[付款方式]不能为空!"));
    return false;
}
