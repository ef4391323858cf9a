/*
 * Takes down a part bought outside for one order and saves it as a line of that order. While the
 * user types, the fetched quantity carries over to the sold one and the cost to the selling price.
 * Btn_1Click then checks the boxes, fills an UrgentPartValues, hands it to
 * RepairLineOps::addUrgentPart and tells the order view that its part lines changed. setOrder has
 * to be called before saving, because the order, its head state and a new head are reached through
 * m_view.
 */
#include "repair/TForm_wxgl_lld_jj.h"

#include "repair/RepairLineForms.h"
#include "repair/RepairLineOps.h"
#include "core/common/EntryChecks.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace RepairLineForms;

TForm_wxgl_lld_jj::TForm_wxgl_lld_jj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_lld_jj"));
    setWindowTitle(QStringLiteral("急件"));

    m_pjbm = lineBox(this, "pjbm");
    m_pjmc = lineBox(this, "pjmc");
    m_cx = listBox(this, "cx");
    m_cd = listBox(this, "cd");
    m_sl_nh = new CurrencyEdit(QStringLiteral("sl_nh"), this);
    m_sl = new CurrencyEdit(QStringLiteral("sl"), this);
    m_jhdj = new CurrencyEdit(QStringLiteral("jhdj"), this);
    m_xsdj = new CurrencyEdit(QStringLiteral("xsdj"), this);
    // Starts the four boxes at zero, so they hold a number before the user types.
    for (CurrencyEdit *e : {m_sl_nh, m_sl, m_jhdj, m_xsdj})
        e->setValue(Decimal());
    m_fkfs = listBox(this, "fkfs");
    m_nhr = listBox(this, "nhr");
    m_nhrq = new QDateEdit(this);
    m_nhrq->setObjectName(QStringLiteral("nhrq"));
    m_nhrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_nhrq->setCalendarPopup(true);
    m_gysmc = lineBox(this, "gysmc");
    m_dw = listBox(this, "dw");
    m_bz = lineBox(this, "bz");
    m_splb = claimBox(this, "splb", true);
    m_save = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("配件编码:"), m_pjbm);
    left->addRow(QStringLiteral("配件名称:"), m_pjmc);
    left->addRow(QStringLiteral("车型:"), m_cx);
    left->addRow(QStringLiteral("产地:"), m_cd);
    left->addRow(QStringLiteral("单位:"), m_dw);
    left->addRow(QStringLiteral("索赔类别:"), m_splb);
    left->addRow(QStringLiteral("备注:"), m_bz);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("拿货数量:"), m_sl_nh);
    right->addRow(QStringLiteral("销售数量:"), m_sl);
    right->addRow(QStringLiteral("拿货单价:"), m_jhdj);
    right->addRow(QStringLiteral("销售单价:"), m_xsdj);
    right->addRow(QStringLiteral("付款方式:"), m_fkfs);
    right->addRow(QStringLiteral("拿货人:"), m_nhr);
    right->addRow(QStringLiteral("拿货日期:"), m_nhrq);
    right->addRow(QStringLiteral("供应商名称:"), m_gysmc);
    auto *forms = new QHBoxLayout;
    forms->addLayout(left);
    forms->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(forms);
    l->addLayout(buttons);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(m_gysmc, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});

    // The used quantity follows the fetched one; the price follows the cost
    // by the shop's selling ratio.
    connect(m_sl_nh, &QLineEdit::textEdited, m_sl, [this] { m_sl->setText(m_sl_nh->text()); });
    // Runs on typing only, so a selling price entered by hand stays until the cost is typed again.
    // With a ratio of 1.3, a cost of 12.34 gives 16.042, shown as 16.04. A cost that cannot be
    // read as a number leaves the price as it is.
    connect(m_jhdj, &QLineEdit::textEdited, m_xsdj, [this] {
        if (const std::optional<Decimal> cost = m_jhdj->value())
            m_xsdj->setValue((*cost * SystemParameters().bl_xsdj).rounded(2));
    });
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter see the keys of the part-name box before the box does.
    m_pjmc->installEventFilter(this);
    KeyNavigator::install(this);
}

// A spontaneous show comes from the window system, for example on restoring a minimised window.
// Skipping it keeps the chosen date and list entries; a show from the program sets them up anew.
void TForm_wxgl_lld_jj::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_lld_jj::FormShow()
{
    RunAction([this] {
        FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(m_dw, ComboSource::valueList(QStringLiteral("单位")));
        FillComboFromTable(m_fkfs, ComboSource::valueList(QStringLiteral("付款方式")));
        FillComboFromTable(m_nhr, ComboSource::staffWithRole(QStringLiteral("领料员")));
    });
    // Outside RunAction, so the date is set even when reading the lists fails.
    m_nhrq->setDate(Clock::today());
}

// Catches Enter from the main keys or the keypad in the part-name box, but only while that box is
// empty. With a name in it, Enter takes its usual way.
bool TForm_wxgl_lld_jj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pjmc && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_pjmc->text().isEmpty()) {
            // The dialog is also the PartNameTarget, and its partNameEdit() gives access to the
            // name box. Returning true then ends the key's handling, so the same Enter does not
            // also act on the box or the dialog.
            TForm_jhgl_rkd_pjcx::openFor(QStringLiteral("WX_JJ_ADD"), this, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks one entry after another and stops at the first that fails, with the dialog still open.
// Nothing is written until the checks have passed.
void TForm_wxgl_lld_jj::Btn_1Click()
{
    UrgentPartValues v;
    v.pjmc = m_pjmc->text().trimmed();
    if (v.pjmc.isEmpty()) {
        ShowMessageBox(QStringLiteral("[配件名称]不能为空!"));
        m_pjmc->setFocus();
        return;
    }
    // Each call fills its field of v. The || stops at the first box that cannot be read, so the
    // boxes after it are not looked at.
    if (!readQuantity(m_sl_nh, QStringLiteral("拿货数量"), v.sl_nh) || !readQuantity(m_sl, QStringLiteral("销售数量"), v.sl)
        || !readAmount(m_jhdj, QStringLiteral("拿货单价"), v.jhdj) || !readAmount(m_xsdj, QStringLiteral("销售单价"), v.xsdj))
        return;
    // Selling less than was fetched is allowed: with 5 fetched, 5 or 3 sold pass and 6 is refused.
    if (v.sl > v.sl_nh) {
        ShowMessageBox(EntryChecks::soldAboveFetchedText());
        m_sl->setFocus();
        return;
    }
    // Trimmed first, so an entry of blanks counts as empty.
    v.splb = m_splb->currentText().trimmed();
    if (v.splb.isEmpty()) {
        ShowMessageBox(QStringLiteral("[索赔类别]不能为空!"));
        m_splb->setFocus();
        return;
    }
    // These entries are taken as they stand, without a check, and may be empty.
    v.pjbm = m_pjbm->text();
    v.cx = m_cx->currentText();
    v.cd = m_cd->currentText();
    v.dw = m_dw->currentText();
    v.nhr = m_nhr->currentText();
    v.nhrq = m_nhrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    v.fkfs = m_fkfs->currentText();
    v.gysmc = m_gysmc->text();
    v.bz = m_bz->text();
    // The order of the three steps matters: the line is saved, the view reads its lines again, and
    // the dialog closes last. If saving throws, neither the refresh nor accept() runs and the
    // entries remain for another try.
    RunAction([&] {
        RepairLineOps::addUrgentPart(m_view->repairOrder(), m_view->repairHeadState(), v, m_view->repairNewHead());
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        accept();
    });
}
