/*
 * Lets the user find a beauty item by name, code or category and passes the chosen one on. Typing
 * in the name or code box reopens the list for that box alone, while LbB_qcClick searches with all
 * three fields together. What choosing a row does depends on m_mode: in consumption mode the item
 * goes to the callback set by the opener, otherwise a second dialog adds it for the card number in
 * m_kh. New items can be defined from here and are then searched for at once.
 */
#include "services/TForm_xcmr_mrxm_add.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "services/MemberCardOps.h"
#include "services/TForm_xcmr_mrxm_add_add.h"
#include "services/TForm_xcmr_mrxmdy_add.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/WhereKept.h"
#include "toolkit/GridEntry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TForm_xcmr_mrxm_add::TForm_xcmr_mrxm_add(Mode mode, QWidget *parent) : ServiceDialog(parent), m_mode(mode)
{
    // The same class serves two screens and goes by a different object name in each, so code that
    // looks the dialog up by name has to know the mode.
    setObjectName(mode == Mode::CardIssue ? QStringLiteral("TForm_xcmr_mrxm_add") : QStringLiteral("TForm_xcmr_mr_1_add"));
    setWindowTitle(QStringLiteral("添加[美容项目]"));
    xmmc = MakeLineEdit(this, QStringLiteral("xmmc"));
    xmbm = MakeLineEdit(this, QStringLiteral("xmbm"));
    cxfl = MakeEditableCombo(this, QStringLiteral("cxfl"));
    LbB_qc = MakeButton(this, QStringLiteral("LbB_qc"), QStringLiteral("速查[F1]"));
    LbButton1 = MakeButton(this, QStringLiteral("LbButton1"), QStringLiteral("取消[&C]"));
    LbSpeedButton1 = MakeButton(this, QStringLiteral("LbSpeedButton1"), QStringLiteral("新增项目[&N]"));
    GridEh_wxxm = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    GridEh_wxxm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90),
        GridColumn::text(QStringLiteral("cxfl"), QStringLiteral("车型分类"), 100).unsortable(),
    });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("项目名称[A]:"), this));
    top->addWidget(xmmc);
    top->addWidget(new QLabel(QStringLiteral("项目编号[D]:"), this));
    top->addWidget(xmbm);
    top->addWidget(new QLabel(QStringLiteral("车型分类:"), this));
    top->addWidget(cxfl);
    for (QPushButton *b : {LbB_qc, LbButton1, LbSpeedButton1})
        top->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(GridEh_wxxm, 1);
    resize(820, 480);

    // Each shortcut is a child of the dialog and is destroyed with it.
    auto key = [this](const QKeySequence &seq, std::function<void()> fn) {
        auto *s = new QShortcut(seq, this);
        connect(s, &QShortcut::activated, this, fn);
    };
    key(QKeySequence(Qt::ALT | Qt::Key_A), [this] { xmmc->setFocus(); });
    key(QKeySequence(Qt::ALT | Qt::Key_D), [this] { xmbm->setFocus(); });
    key(QKeySequence(Qt::Key_F1), [this] { LbB_qcClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { LbB_qcClick(); });
    key(QKeySequence(Qt::Key_PageUp), [this] { GridEh_wxxm->setFocus(); });

    connect(xmmc, &QLineEdit::textChanged, this, &TForm_xcmr_mrxm_add::nameChanged);
    connect(xmbm, &QLineEdit::textChanged, this, &TForm_xcmr_mrxm_add::codeChanged);
    connect(LbB_qc, &QPushButton::clicked, this, [this] { LbB_qcClick(); });
    // Clearing a filled box triggers its change handler, which closes the list. The category is
    // kept, and if both boxes were already empty nothing happens.
    connect(LbButton1, &QPushButton::clicked, this, [this] {
        xmmc->clear();
        xmbm->clear();
    });
    connect(LbSpeedButton1, &QPushButton::clicked, this, [this] { LbSpeedButton1Click(); });
    connect(GridEh_wxxm, &ListGrid::rowActivated, this, [this] { chooseCurrent(); });
    EnterGridOnDown(GridEh_wxxm, {xmmc, xmbm});
}

void TForm_xcmr_mrxm_add::FormShow()
{
    // The steps share one action, so when filling the category box throws, the list is not opened
    // and the hint is not set.
    RunAction([this] {
        // With categories in use the opening list holds the items without
        // one (the category box is still empty here).
        const bool byCategory = SystemParameters().wxcxfl == QLatin1String("1");
        FillComboFromTable(cxfl, ComboSource::repairList(QStringLiteral("车型分类")));
        GridEh_wxxm->open(ServiceLists::firstBeautyItems(byCategory));
        markWhereKept();
    });
    xmmc->setFocus();
}

// With no beauty item defined yet the name box says where items are kept
// (新增项目 adds one here too).
void TForm_xcmr_mrxm_add::markWhereKept()
{
    // The hint depends on whether items exist right now, so this has to run again after one is
    // added.
    WhereKept::mark(xmmc, WhereKept::beautyItems(), !MemberCardOps::hasItems());
}

void TForm_xcmr_mrxm_add::nameChanged(const QString &text)
{
    const QString t = text.trimmed();
    // An empty box closes the list instead of showing all items. This handler ignores the code
    // box, just as codeChanged ignores the name box: the box edited last decides what is listed.
    if (t.isEmpty()) {
        GridEh_wxxm->close();
        return;
    }
    RunAction([&] { GridEh_wxxm->open(ServiceLists::beautyItemsNamed(t)); });
}

void TForm_xcmr_mrxm_add::codeChanged(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        GridEh_wxxm->close();
        return;
    }
    RunAction([&] { GridEh_wxxm->open(ServiceLists::beautyItemsCoded(t)); });
}

void TForm_xcmr_mrxm_add::LbB_qcClick()
{
    // Unlike the two typing handlers, this search also runs with every box empty, and it is the
    // only one that uses the category.
    const ServiceLists::BeautyItemPickFilter f{xmmc->text(), xmbm->text(), cxfl->currentText()};
    RunAction([&] { GridEh_wxxm->open(ServiceLists::beautyItemSearch(f)); });
}

void TForm_xcmr_mrxm_add::chooseCurrent()
{
    if (!GridEh_wxxm->isOpen() || GridEh_wxxm->isEmpty())
        return;
    // The fields are filled by position, so their order must match the declaration of BeautyItem.
    // xmmc_jm is not a visible column, yet each list opened in this grid has to supply it.
    const BeautyItem item{GridEh_wxxm->value(QStringLiteral("id")).toLongLong(), GridEh_wxxm->text(QStringLiteral("xmbm")),
                          GridEh_wxxm->text(QStringLiteral("xmmc")), GridEh_wxxm->text(QStringLiteral("xmmc_jm")),
                          GridEh_wxxm->text(QStringLiteral("cxfl")), GridEh_wxxm->dec(QStringLiteral("je"))};
    // The picker stays open after the callback returns, so the user can go on choosing. With no
    // callback set, choosing a row does nothing.
    if (m_mode == Mode::Consumption) {
        if (m_chooser)
            m_chooser(item);
        return;
    }
    TForm_xcmr_mrxm_add_add dlg(this);
    dlg.setAdd(m_kh, item);
    // Each successful save is passed on to itemAdded while the picker is still open.
    connect(&dlg, &TForm_xcmr_mrxm_add_add::saved, this, &TForm_xcmr_mrxm_add::itemAdded);
    Seams::execModal(&dlg);
}

void TForm_xcmr_mrxm_add::LbSpeedButton1Click()
{
    TForm_xcmr_mrxmdy_add dlg(this);
    const auto opener = m_mode == Mode::CardIssue ? TForm_xcmr_mrxmdy_add::Opener::CardIssuePicker
                                                  : TForm_xcmr_mrxmdy_add::Opener::ConsumptionPicker;
    // Id 0 asks for a new item. If preparing the dialog fails, it is not shown at all.
    if (!RunAction([&] { dlg.setItem(0, opener); }))
        return;
    connect(&dlg, &TForm_xcmr_mrxmdy_add::saved, this, [this](const QString &name) {
        // With signals blocked, setText does not run nameChanged, whose list would be replaced at
        // once by the LbB_qcClick search below. The box still shows the new name, so that search
        // uses it together with the code and category already entered.
        xmmc->blockSignals(true);
        xmmc->setText(name);
        xmmc->blockSignals(false);
        GridEh_wxxm->setFocus();
        LbB_qcClick();
        // The item just saved may be the first one, in which case the hint in the name box no
        // longer applies.
        RunAction([this] { markWhereKept(); });
    });
    Seams::execModal(&dlg);
}
