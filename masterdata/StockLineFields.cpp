/*
 * Builds and runs the entry controls of one stock line from a single table, kControls, which pairs
 * a control name with a member of StockLine. The constructor, show() and read() walk that table,
 * so a row added there is created, filled and read back without further code. Two signal handlers
 * sit on top: the name box writes both initials boxes, and the cost box writes the selling prices
 * through costChanged(). m_showing holds the cost handler back while show() fills the boxes.
 */
#include "masterdata/StockLineFields.h"

#include "core/common/ShortCodes.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"
#include "toolkit/FormParts.h"

#include <QLineEdit>
#include <QWidget>

namespace {
enum class Kind { Line, Combo, Amount };
// A row sets either text or amount, and kind tells which: Line and Combo use text, Amount uses
// amount. Initialisers are positional, so an Amount row has to give nullptr for text first.
struct Control {
    const char *name;
    const char *caption;
    Kind kind;
    QString StockLine::*text = nullptr;
    Decimal StockLine::*amount = nullptr;
};
const Control kControls[] = {
    {"pjbm", "配件编码:", Kind::Line, &StockLine::pjbm},
    {"pjmc", "配件名称:", Kind::Line, &StockLine::pjmc},
    {"pjmc_jm", "配件简码:", Kind::Line, &StockLine::pjmc_jm},
    {"pjmc_wbjm", "五笔简码:", Kind::Line, &StockLine::pjmc_wbjm},
    {"cx", "车型:", Kind::Combo, &StockLine::cx},
    {"tycx", "通用车型:", Kind::Line, &StockLine::tycx},
    {"cd", "产地:", Kind::Combo, &StockLine::cd},
    {"dw", "单位:", Kind::Combo, &StockLine::dw},
    {"pjfl", "配件分类:", Kind::Combo, &StockLine::pjfl},
    {"gg", "规格:", Kind::Line, &StockLine::gg},
    {"ycbm", "原厂编码:", Kind::Line, &StockLine::ycbm},
    {"hhm", "互换码:", Kind::Line, &StockLine::hhm},
    {"ck", "仓库:", Kind::Combo, &StockLine::ck},
    {"hw", "货位:", Kind::Combo, &StockLine::hw},
    {"kcsx", "库存上限:", Kind::Amount, nullptr, &StockLine::kcsx},
    {"kcxx", "库存下限:", Kind::Amount, nullptr, &StockLine::kcxx},
    {"sl", "数量:", Kind::Amount, nullptr, &StockLine::sl},
    {"jhdj", "进货单价:", Kind::Amount, nullptr, &StockLine::jhdj},
    {"xsdj", "销售单价:", Kind::Amount, nullptr, &StockLine::xsdj},
    {"ycdj", "原厂单价:", Kind::Amount, nullptr, &StockLine::ycdj},
    {"pfdj", "批发单价:", Kind::Amount, nullptr, &StockLine::pfdj},
    {"dbdj", "调拨单价:", Kind::Amount, nullptr, &StockLine::dbdj},
    {"wbdj", "外币单价:", Kind::Amount, nullptr, &StockLine::wbdj},
    {"bz", "备注:", Kind::Line, &StockLine::bz},
};
} // namespace

StockLineFields::StockLineFields(QWidget *form) : m_fields(std::make_unique<FormFields>(form, 4))
{
    for (const Control &c : kControls) {
        const QString name = QString::fromLatin1(c.name), caption = QString::fromUtf8(c.caption);
        switch (c.kind) {
        case Kind::Line:
            m_fields->line(name, caption);
            break;
        case Kind::Combo:
            m_fields->combo(name, caption);
            break;
        case Kind::Amount:
            m_fields->amount(name, caption);
            break;
        }
    }
    // The part name keeps the width of a long name beside the other boxes.
    KeepWidthFor(partName(), BoxSample::partName);
    // The handler below uses both pointers unchecked, so these two names must stay Line rows in
    // kControls.
    auto *jm = qobject_cast<QLineEdit *>(control(QStringLiteral("pjmc_jm")));
    auto *wbjm = qobject_cast<QLineEdit *>(control(QStringLiteral("pjmc_wbjm")));
    QObject::connect(partName(), &QLineEdit::textChanged, form, [jm, wbjm](const QString &t) {
        jm->setText(PinyinInitials(t));
        wbjm->setText(WubiInitials(t));
    });
    QObject::connect(m_fields->amountBox(QStringLiteral("jhdj")), &QLineEdit::textChanged, form, [this] { costChanged(); });
}

// Defined here because the header only forward-declares FormFields, and unique_ptr needs the
// complete type to delete it.
StockLineFields::~StockLineFields() = default;

QWidget *StockLineFields::control(const QString &name) const { return m_fields->control(name); }
QLineEdit *StockLineFields::partName() const { return qobject_cast<QLineEdit *>(control(QStringLiteral("pjmc"))); }

void StockLineFields::fillCombos()
{
    // The names must match the Combo rows of kControls; a new Combo row needs its pair here too,
    // or this call leaves it unfilled.
    m_fields->fillFromValueLists(
        {{"cx", "车型"}, {"cd", "产地"}, {"dw", "单位"}, {"pjfl", "配件分类"}, {"ck", "仓库"}, {"hw", "货位"}});
}

// Runs on each text change of the cost box, so a selling price typed by hand is replaced when the
// cost changes again. A cost without a value leaves the five prices as they are.
void StockLineFields::costChanged()
{
    if (m_showing)
        return;
    const std::optional<Decimal> cost = m_fields->amountBox(QStringLiteral("jhdj"))->value();
    if (!cost)
        return;
    const SellingPrices p = SellingPricesFor(*cost);
    const std::pair<const char *, Decimal> prices[] = {
        {"xsdj", p.xsdj}, {"ycdj", p.ycdj}, {"pfdj", p.pfdj}, {"dbdj", p.dbdj}, {"wbdj", p.wbdj}};
    for (const auto &[name, value] : prices)
        m_fields->amountBox(QString::fromLatin1(name))->setValue(value);
}

// Setting the name fires the initials handler, which m_showing does not stop; that is why both
// initials are written again after the loop, whatever the order of the table.
void StockLineFields::show(const StockLine &l)
{
    m_showing = true;
    for (const Control &c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        if (c.kind == Kind::Amount)
            m_fields->amountBox(name)->setValue(l.*(c.amount));
        else
            m_fields->setText(name, l.*(c.text));
    }
    // The stored initials win over those the name box just wrote.
    m_fields->setText(QStringLiteral("pjmc_jm"), l.pjmc_jm);
    m_fields->setText(QStringLiteral("pjmc_wbjm"), l.pjmc_wbjm);
    m_showing = false;
}

// Writes into l as it goes: when sl is no number, the members from pjbm to kcxx have already been
// replaced. Members without a row in kControls keep their values, so a caller can pass a loaded
// line.
bool StockLineFields::read(StockLine &l) const
{
    for (const Control &c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        if (c.kind == Kind::Amount) {
            if (!m_fields->readAmount(name, l.*(c.amount)))
                return false;
        } else {
            l.*(c.text) = m_fields->text(name);
        }
    }
    return true;
}
