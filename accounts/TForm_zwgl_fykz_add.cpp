/*
 * Edits one money book entry, new or existing. setEntry must run before the dialog is shown: it
 * fills the lists and sets m_id, which RzBitBtn1Click later puts into the entry it saves. After a
 * successful save the saved signal lets the calling list refresh, and FinishEntrySave ends the
 * round.
 */
#include "accounts/TForm_zwgl_fykz_add.h"

#include "accounts/MoneyBookOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/FormParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_zwgl_fykz_add::TForm_zwgl_fykz_add(const MoneyBook &book, QWidget *parent) : QDialog(parent), m_book(book)
{
    setObjectName(book.dialogClass);
    setWindowTitle(book.dialogCaption());
    fymc = MakeLineEdit(this, QStringLiteral("fymc"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    zffs = MakeEditableCombo(this, QStringLiteral("zffs"));
    jbr = MakeEditableCombo(this, QStringLiteral("jbr"));
    rq = MakeDateEdit(this, QStringLiteral("rq"));
    bz = MakeLineEdit(this, QStringLiteral("bz"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(book.nameLabel + QStringLiteral(":"), fymc);
    form->addRow(book.amountLabel + QStringLiteral(":"), je);
    form->addRow(QStringLiteral("支付方式:"), zffs);
    form->addRow(QStringLiteral("经 办 人:"), jbr);
    form->addRow(book.dateLabel + QStringLiteral(":"), rq);
    form->addRow(QStringLiteral("备    注:"), bz);
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

void TForm_zwgl_fykz_add::setEntry(qint64 id)
{
    m_id = id;
    // The lists are filled before the edit texts are set, because filling a combo box can change
    // the text it shows.
    FillComboFromTable(zffs, ComboSource::valueList(QStringLiteral("付款方式")));
    FillComboFromTable(jbr, ComboSource::staffWithRole(QStringLiteral("业务员")));
    if (id == 0) {
        zffs->setEditText(QString());
        jbr->setEditText(QString());
        rq->setDate(Clock::today());
        return;
    }
    const MoneyEntry e = MoneyBookOps::load(m_book, id);
    fymc->setText(e.fymc);
    je->setValue(e.je);
    zffs->setEditText(e.zffs);
    jbr->setEditText(e.jbr);
    // QDateEdit ignores an invalid date and would go on showing its former one, so an entry
    // without a date is shown with today's.
    rq->setDate(e.rq.isValid() ? e.rq : Clock::today());
    bz->setText(e.bz);
}

void TForm_zwgl_fykz_add::RzBitBtn1Click()
{
    if (fymc->text().isEmpty()) {
        ShowMessageBox(m_book.emptyNameMessage());
        fymc->setFocus();
        return;
    }
    MoneyEntry e;
    // An amount that cannot be read ends the save here, before anything is written; e.je is filled
    // by the call itself.
    if (!ReadAmountOrRefuse(je, m_book.amountLabel, e.je))
        return;
    // m_id is 0 for a new entry, otherwise the id given to setEntry.
    e.id = m_id;
    e.fymc = fymc->text();
    e.zffs = zffs->currentText();
    e.jbr = jbr->currentText();
    e.rq = rq->date();
    e.bz = bz->text();
    // On failure the dialog stays open with the typed values, and no saved signal is sent.
    if (!RunAction([&] { MoneyBookOps::save(m_book, e); }))
        return;
    emit saved();
    // True means an existing entry was changed, which closes the dialog; false leaves it open for
    // the next new one.
    FinishEntrySave(this, m_id != 0);
}
