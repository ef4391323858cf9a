/*
 * Runs the dialog that settles one opening balance item, with the side choosing the captions, the
 * column names and the question. setRecordId loads the item and fills the amounts, and FormShow
 * sets the date and the person when the dialog appears. A change of the discount recomputes the
 * settled amount. Saving passes the record id, discount, date and person to
 * OpeningBalanceOps::settle, and the dialog is accepted only when the answer is Saved.
 */
#include "masterdata/OpeningBalanceSettle.h"

#include "masterdata/OpeningBalanceTexts.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QShowEvent>

OpeningBalanceSettle::OpeningBalanceSettle(BalanceSide side, QWidget *parent)
    : QDialog(parent), m_side(side), m_fields(std::make_unique<FormFields>(this, 1))
{
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(side);
    const BalanceColumns &c = BalanceColumns::of(side);
    setObjectName(t.settleDialog);
    setWindowTitle(t.settleTitle);
    FormFields &f = *m_fields;
    m_amount = f.amount(c.amount, t.amountCaption + QLatin1Char(':'));
    m_amount->setReadOnly(true);
    m_discount = f.amount(QStringLiteral("yhje"), QStringLiteral("优惠金额:"));
    m_settled = f.amount(c.settled, t.settledCaption + QLatin1Char(':'));
    m_settled->setReadOnly(true);
    m_date = new QDateEdit(this);
    m_date->setObjectName(c.settleDate);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    f.place(m_date, t.dateCaption + QLatin1Char(':'));
    QString person = t.personCaption;
    // The first insert moves the rest along by one, so the second gap lies at index 3, not 2. This
    // relies on a caption of three characters.
    person.insert(1, QLatin1Char(' ')); // "收 款 人:"
    person.insert(3, QLatin1Char(' '));
    f.combo(c.settledBy, person + QLatin1Char(':'));
    QPushButton *save =
        f.finishDialog(this, QStringLiteral("Btn_save"), t.settleButton + QStringLiteral("[&S]"), QStringLiteral("Btn_close"));
    connect(save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] { discountChanged(); });
}

OpeningBalanceSettle::~OpeningBalanceSettle() = default;

void OpeningBalanceSettle::setRecordId(qint64 id)
{
    m_recordId = id;
    const OpeningBalance item = OpeningBalanceOps::load(m_side, id);
    // A missing item comes back with id 0 and is turned into an exception before the amount boxes
    // are touched.
    if (item.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    m_amount->setValue(item.amount);
    m_discount->setValue(Decimal());
    // Set here as well because textChanged stays silent when the discount text was already the
    // same, and discountChanged would then not run.
    m_settled->setValue(item.amount);
}

void OpeningBalanceSettle::discountChanged()
{
    // An amount of 1000 with a discount of 50 shows 950 as settled.
    m_settled->setValue(m_amount->valueOrZero() - m_discount->valueOrZero());
}

void OpeningBalanceSettle::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Running FormShow for them would overwrite the date and person already entered.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void OpeningBalanceSettle::FormShow()
{
    m_date->setDate(Clock::today());
    auto *person = qobject_cast<QComboBox *>(m_fields->control(BalanceColumns::of(m_side).settledBy));
    FillComboFromTable(person, ComboSource::activeUsers());
    person->setEditText(LoginContext().OperatorName);
    m_discount->setFocus();
}

void OpeningBalanceSettle::Btn_saveClick()
{
    Decimal discount;
    if (!m_fields->readAmount(QStringLiteral("yhje"), discount))
        return;
    if (!ShowMessageBox(OpeningBalanceTexts::of(m_side).settleQuestion, MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        // The settled amount is not passed on; only the discount is, so the box on screen is for
        // display.
        const OpeningBalanceOps::Result result = OpeningBalanceOps::settle(
            m_side, m_recordId, discount, m_date->date(), m_fields->text(BalanceColumns::of(m_side).settledBy));
        if (result != OpeningBalanceOps::Result::Saved) {
            ShowMessageBox(OpeningBalanceOps::messageFor(m_side, result));
            return;
        }
        emit settled(m_recordId);
        accept();
    });
}
