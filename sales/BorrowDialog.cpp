/*
 * Collects one borrowing or lending and has BorrowLendOps record it. The opener sets OwnRow and,
 * if wanted, reload, then calls load, which fills the shop box and lists the first shop's rows of
 * the same part; choosing another shop lists that shop's rows. Saving takes the current grid row
 * as the partner row, and the dialog closes only after the record has been written.
 */
#include "sales/BorrowDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
} // namespace

BorrowDialog::BorrowDialog(BorrowDirection direction, QWidget *parent) : QDialog(parent), m_direction(direction)
{
    const bool in = direction == BorrowDirection::In;
    setWindowTitle(in ? S("配件借入") : S("配件借出"));
    zfdm = MakeEditableCombo(this, QStringLiteral("zfdm"));
    // The helper makes an editable box; here a shop can only be picked from the list, so
    // partnerRows gets a name that otherShops returned.
    zfdm->setEditable(false);
    GridEh_qtkc = new ListGrid(QStringLiteral("GridEh_qtkc"), this);
    GridEh_qtkc->setColumns({GridColumn::text(QStringLiteral("pjbm"), S("配件编码"), 100),
                             GridColumn::text(QStringLiteral("pjmc"), S("配件名称"), 130),
                             GridColumn::text(QStringLiteral("cx"), S("车型"), 80),
                             GridColumn::text(QStringLiteral("cd"), S("产地"), 70),
                             GridColumn::number(QStringLiteral("sl"), S("数量"), QStringLiteral("0.##"), 60),
                             GridColumn::number(QStringLiteral("xsdj"), S("销售单价"), QStringLiteral("0.00"), 80),
                             GridColumn::text(QStringLiteral("ck"), S("仓库"), 70)});
    sl = new CurrencyEdit(QStringLiteral("sl"), this);
    jrcdj = new CurrencyEdit(QStringLiteral("jrcdj"), this);
    rq = MakeDateEdit(this, QStringLiteral("rq"), Clock::today());
    czy = MakeLineEdit(this, QStringLiteral("czy"));
    czy->setReadOnly(true);
    czy->setText(LoginContext().OperatorName);
    Btn_save = MakeButton(this, QStringLiteral("Btn_save"), in ? S("借入[F1]") : S("借出[F1]"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), S("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(S("企业名称:"), zfdm);
    form->addRow(GridEh_qtkc);
    form->addRow(in ? S("借入数量:") : S("借出数量:"), sl);
    form->addRow(in ? S("借入价格:") : S("借出价格:"), jrcdj);
    form->addRow(in ? S("借入时间:") : S("借出时间:"), rq);
    form->addRow(S("操作员:"), czy);
    form->addRow(new QLabel(in ? S("- 借入价格　为空时默认为进货单价 -") : S("- 借出价格　为空时默认为进货单价 -")));
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(MakeButtonRow({Btn_save, Btn_close}));
    resize(640, 480);

    // An empty text means that no shop is selected, so there is nothing to query.
    connect(zfdm, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!t.isEmpty())
            RunAction([this] { loadPartnerRows(); });
    });
    connect(GridEh_qtkc, &ListGrid::rowActivated, this, [this] { sl->setFocus(); });
    connect(Btn_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);
    // The key and the button run the same method, so both pass the same checks.
    KeyNavigator::install(this)->setMainAction([this] { Btn_saveClick(); });
}

void BorrowDialog::load()
{
    // Clearing and filling the box would emit currentTextChanged and run the query early; with
    // signals blocked, the rows are loaded once, by the call below. That call is not wrapped in
    // RunAction, so an error reaches load's caller.
    const QSignalBlocker block(zfdm);
    zfdm->clear();
    zfdm->addItems(BorrowLendOps::otherShops());
    if (zfdm->count() > 0) {
        zfdm->setCurrentIndex(0);
        loadPartnerRows();
    }
}

void BorrowDialog::loadPartnerRows()
{
    // OwnRow has to be set by now, because the part to look for is found through that stock row.
    GridEh_qtkc->open(BorrowLendOps::partnerRows(OwnRow, zfdm->currentText()));
}

void BorrowDialog::Btn_saveClick()
{
    if (!ListHasRows(GridEh_qtkc))
        return;
    Decimal quantity, price;
    // The first refused amount ends the save, so the price is not read after a bad quantity.
    if (!ReadAmountOrRefuse(sl, m_direction == BorrowDirection::In ? S("借入数量") : S("借出数量"), quantity)
        || !ReadAmountOrRefuse(jrcdj, m_direction == BorrowDirection::In ? S("借入价格") : S("借出价格"), price))
        return;
    // Only the quantity is refused at zero; a price of zero is passed on and makes record use the
    // giving row's cost price.
    if (quantity.isZero()) {
        ShowMessageBox(m_direction == BorrowDirection::In ? S("[借入数量]不能为零!") : S("[借出数量]不能为零!"));
        sl->setFocus();
        return;
    }
    BorrowRequest r;
    r.direction = m_direction;
    r.ownRow = OwnRow;
    // The id is read from the current row, though the grid shows no column for it.
    r.partnerRow = GridEh_qtkc->value(QStringLiteral("id")).toLongLong();
    r.quantity = quantity;
    r.price = price;
    r.date = rq->date();
    r.operatorName = czy->text();
    // On failure the dialog stays open with its entries, so the user can correct them and save
    // again.
    if (!RunAction([&] { BorrowLendOps::record(r); }))
        return;
    // The record is already stored at this point, so a failing refresh is handled on its own and
    // the dialog still closes as accepted.
    if (reload)
        RunAction([this] { reload(); });
    accept();
}
