/*
 * Builds the bulk repricing dialog and runs it. The row ids are copied at construction, so the
 * change covers that list however the calling screen moves on. A click on the apply button goes
 * through RunAction into apply(), which checks the three inputs from left to right, asks for
 * confirmation and passes the choice to StockMaintenanceOps. The dialog closes as accepted after
 * that call returns; a refused input or a declined question leaves it open with the entries
 * intact.
 */
#include "stock/TForm_kcgl_kcxg_tj.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "stock/StockMaintenanceOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/NumberKeys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_kcgl_kcxg_tj::TForm_kcgl_kcxg_tj(const QList<qint64> &listed, QWidget *parent) : QDialog(parent), m_ids(listed)
{
    setObjectName(QStringLiteral("TForm_kcgl_kcxg_tj"));
    setWindowTitle(QStringLiteral("整批调价"));
    m_price = new QComboBox(this);
    m_price->setObjectName(QStringLiteral("jg"));
    for (const StockMaintenanceOps::PriceColumn &p : StockMaintenanceOps::offeredPrices())
        m_price->addItem(p.caption, p.column);
    // No price is preselected, and neither is an operator below, so both must be chosen
    // deliberately; apply() refuses the blank state.
    m_price->setCurrentIndex(-1);
    m_op = new QComboBox(this);
    m_op->setObjectName(QStringLiteral("fz"));
    m_op->addItems({QStringLiteral("+"), QStringLiteral("*")});
    m_op->setCurrentIndex(-1);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("je"));
    new NumberKeys(m_value, false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_price);
    row->addWidget(new QLabel(QStringLiteral("＝ 进货单价"), this));
    row->addWidget(m_op);
    row->addWidget(m_value);
    auto *apply = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("调价[&S]"));
    auto *close = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("关闭[Esc]"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("调价将对你查询出的所有配件进行统一调价,调价之前请慎重操作!"), this));
    layout->addLayout(MakeButtonRow({apply, close}));
    // The local button pointer named apply hides the method, hence this->apply(). An error thrown
    // by the price change leaves apply() before accept().
    connect(apply, &QPushButton::clicked, this, [this] { RunAction([this] { this->apply(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm_kcgl_kcxg_tj::apply()
{
    auto refuse = [](QWidget *box, const QString &message) {
        ShowMessageBox(message);
        box->setFocus();
        return false;
    };
    if (m_price->currentText().trimmed().isEmpty())
        return refuse(m_price, QStringLiteral("无效的价格,请重新选择!"));
    if (m_op->currentIndex() < 0)
        return refuse(m_op, QStringLiteral("无效的运算符,请重新选择!"));
    try {
        // Called just for its check: the result is dropped and a DbError becomes the refusal text.
        StockMaintenanceOps::bulkValue(m_value->text());
    } catch (const DbError &e) {
        return refuse(m_value, e.text());
    }
    if (!ShowMessageBox(QStringLiteral("您确认要整批调整库存中的 ") + m_price->currentText() + QStringLiteral(" 吗?"), MsgIcon::Question,
                        MsgButtons::YesNo))
        return false;
    // With a cost of 10 and a value of 1.2, "+" gives 11.2 and "*" gives 12.
    StockMaintenanceOps::changePrices({m_price->currentData().toString(), m_price->currentText(), m_op->currentText(), m_value->text()},
                                      m_ids);
    accept();
    return true;
}
