/*
 * Defines the fixed data of the four sales document kinds and the rule that moves a head from one
 * state to the next. Each kind is built on first use and lives until the program ends, so
 * references and pointers to it stay valid and can be compared by address. A document number leads
 * back to its kind through its prefix.
 */
#include "sales/SalesFamily.h"

const SalesFamily &SalesFamily::order()
{
    static const SalesFamily f{QStringLiteral("XS"), QStringLiteral("销售单"), QStringLiteral("TForm_xsgl_xsd"),
                               QStringLiteral("VIEW_XSGL001_XSGL002_SCXSDJ"), QStringLiteral("销售单据"),
                               StockEffect::Out, true};
    return f;
}

const SalesFamily &SalesFamily::quotation()
{
    static const SalesFamily f{QStringLiteral("BJ"), QStringLiteral("报价单"), QStringLiteral("TForm_xsgl_bjd"),
                               QStringLiteral("VIEW_XSGL001_XSGL002_SCBJDJ"), QStringLiteral("报价单据"),
                               StockEffect::None, false};
    return f;
}

const SalesFamily &SalesFamily::transfer()
{
    static const SalesFamily f{QStringLiteral("DB"), QStringLiteral("调拨单"), QStringLiteral("TForm_xsgl_dbd"),
                               QStringLiteral("VIEW_XSGL001_XSGL002_SCDBDJ"), QStringLiteral("调拨单据"),
                               StockEffect::Out, true};
    return f;
}

const SalesFamily &SalesFamily::returnIn()
{
    static const SalesFamily f{QStringLiteral("TH"), QStringLiteral("销售退货单"), QStringLiteral("TForm_xsgl_thd"),
                               QString(), QStringLiteral("销售退货单据"), StockEffect::In, true};
    return f;
}

// The test is case-sensitive and needs the whole prefix: "TH0001" gives returnIn(), while "th0001"
// or an empty number gives nullptr, so check the result before use.
const SalesFamily *SalesFamily::ofNumber(const QString &number)
{
    for (const SalesFamily *f : {&order(), &quotation(), &transfer(), &returnIn()})
        if (number.startsWith(f->prefix))
            return f;
    return nullptr;
}

QString SalesStates::next(Action action, const QString &from)
{
    const bool done = from == QLatin1String("2") || from == QLatin1String("4");
    const bool waiting = from == QLatin1String("3");
    switch (action) {
    case Action::LineChange:
        // A head awaiting approval stays "3" when its lines change; from "0", "1", "2" or "4" the
        // result is "1".
        return waiting ? QStringLiteral("3") : QStringLiteral("1");
    case Action::Park:
        return (done || waiting) ? from : QStringLiteral("1");
    case Action::Settle:
        return QStringLiteral("2");
    case Action::SettleForApproval:
        return QStringLiteral("3");
    case Action::Approve:
        return waiting ? QStringLiteral("4") : QString();
    }
    return QString();
}
