/*
 * Builds the named boxes of the line dialogs and checks what was entered in them. The readers and
 * the stock check return false after a message or a question answered No, so a caller can chain
 * them and stop at the first false. Quantity reading builds on amount reading, and both stock
 * checks go through one helper that turns a check result into a message, a question or silence.
 */
#include "repair/RepairLineForms.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Drops typed characters and Delete on a list box whose value comes only
// from its list.
class ChoiceOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Returning true swallows the key. Keys whose text is empty or only white space, such
            // as the arrows, Tab and Enter, pass on, so the list can still be worked from the
            // keyboard.
            if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace || !k->text().trimmed().isEmpty())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Refuses or asks; true when the save may go on.
bool settle(StockCheck check, const QString &refusal, const QString &question, QWidget *box)
{
    if (check == StockCheck::Pass)
        return true;
    // The question is shown only for Ask; for Refuse goOn is false without asking, and the message
    // follows.
    const bool goOn = check == StockCheck::Ask && ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo);
    if (check == StockCheck::Refuse)
        ShowMessageBox(refusal);
    if (!goOn && box)
        box->setFocus();
    return goOn;
}

} // namespace

QLineEdit *RepairLineForms::lineBox(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QComboBox *RepairLineForms::listBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Text typed by the user stays in the edit field and is not added to the list on Enter.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QComboBox *RepairLineForms::claimBox(QWidget *parent, const char *name, bool withFree)
{
    using namespace RepairOrder;
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Adding to an empty combo box makes its first item current, so kClaimCustomer must stay first
    // to remain the default.
    c->addItems({kClaimCustomer, kClaimInsurer, kClaimWarranty, kClaimHalf});
    if (withFree)
        c->addItem(kClaimFree);
    choiceOnly(c);
    return c;
}

void RepairLineForms::choiceOnly(QComboBox *box)
{
    // The box owns its filter, so the two are destroyed together.
    box->installEventFilter(new ChoiceOnly(box));
}

bool RepairLineForms::readAmount(CurrencyEdit *box, const QString &caption, Decimal &out)
{
    const std::optional<Decimal> v = box->value();
    // A missing value alone does not tell a blank box from unreadable text, so the text decides:
    // blanks give 0, while "abc" without a value is refused and leaves out unchanged.
    if (!v && !box->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("无效的") + caption + QStringLiteral(",请重新输入!"));
        box->setFocus();
        return false;
    }
    out = v.value_or(Decimal());
    return true;
}

bool RepairLineForms::readQuantity(CurrencyEdit *box, const QString &caption, Decimal &out)
{
    if (!readAmount(box, caption, out))
        return false;
    // The amount is already in out when the sign is tested: 0 and -2 are both refused with their
    // own message, yet out holds them.
    if (out > Decimal())
        return true;
    ShowMessageBox(QStringLiteral("[") + caption + (out.isZero() ? QStringLiteral("]不能为零!") : QStringLiteral("]不能小于零!")));
    box->setFocus();
    return false;
}

bool RepairLineForms::confirmStockChecks(const Decimal &toIssue, const Decimal &price, const StockLevel &stock,
                                         QWidget *quantityBox, QWidget *priceBox)
{
    const SystemParametersData &p = SystemParameters();
    // The price is checked only once the quantity has passed or its question was answered Yes, so
    // a line can bring up two questions but never two refusals.
    return settle(QuantityCheck(toIssue, stock.sl, p.ckslsz), QStringLiteral("出库数量大于库存数量,不能出库!"),
                  QStringLiteral("出库数量大于库存数量，你确定要添加此配件吗？"), quantityBox)
        && settle(PriceCheck(price, stock.jhdj, p.ckjgsz), QStringLiteral("销售单价低于成本价,不能出库!"),
                  QStringLiteral("销售单价低于成本价，你确定要添加此配件吗？"), priceBox);
}
