/*
 * Collects the data of a new card and issues it through MemberCardOps. For a counted card the
 * items are stored under the typed number before the card itself exists: ticking ck enables the
 * item grid, and each add, edit or delete ends in refreshItems, which reloads the rows, locks the
 * number and puts their sum into je. Btn_okClick checks the entries, issues the card and clears
 * the form for the next one. A plate picked from m_plates fills in the customer fields.
 */
#include "services/TForm_xcmr_fk.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "services/MemberCardOps.h"
#include "services/PlateDropList.h"
#include "services/TForm_xcmr_mrxm_add.h"
#include "services/TForm_xcmr_mrxm_add_add.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_fk::TForm_xcmr_fk(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_fk"));
    setWindowTitle(QStringLiteral("发卡"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    dw = MakeLineEdit(this, QStringLiteral("dw"));
    lxr = MakeLineEdit(this, QStringLiteral("lxr"));
    lxdh = MakeLineEdit(this, QStringLiteral("lxdh"));
    sj = MakeLineEdit(this, QStringLiteral("sj"));
    cz = MakeLineEdit(this, QStringLiteral("cz"));
    dz = MakeLineEdit(this, QStringLiteral("dz"));
    czah = MakeLineEdit(this, QStringLiteral("czah"));
    bz = MakeLineEdit(this, QStringLiteral("bz"));
    klx = MakeEditableCombo(this, QStringLiteral("klx"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    zk = new CurrencyEdit(QStringLiteral("zk"), this);
    fkrq = MakeDateEdit(this, QStringLiteral("fkrq"));
    L_kh = new QLabel(this);
    L_kh->setObjectName(QStringLiteral("L_kh"));
    ck = new QCheckBox(QStringLiteral("次卡"), this);
    ck->setObjectName(QStringLiteral("ck"));
    // Items are stored under the card number, so the box stays disabled until a number is typed;
    // the textChanged handler below enables it.
    ck->setEnabled(false);
    btn1 = MakeButton(this, QStringLiteral("btn1"), QStringLiteral("新增"));
    btn2 = MakeButton(this, QStringLiteral("btn2"), QStringLiteral("修改"));
    btn3 = MakeButton(this, QStringLiteral("btn3"), QStringLiteral("删除"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("保存[&S]"));
    Btn_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[Esc]"));
    GridEh_xm = new ListGrid(QStringLiteral("GridEh_xm"), this);
    GridEh_xm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 160).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("总金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("总次数"), QStringLiteral("0.##"), 80)
            .footer(GridFooter::sum(QStringLiteral("0.##"))),
    });
    for (QWidget *w : {static_cast<QWidget *>(GridEh_xm), static_cast<QWidget *>(btn1), static_cast<QWidget *>(btn2),
                       static_cast<QWidget *>(btn3)})
        w->setEnabled(false);
    m_plates = new PlateDropList(cph, QStringLiteral("GridEh_cphm"), this);

    auto *form = new QGridLayout;
    // Each logical column takes two grid columns, caption then field: c = 1 gives columns 2 and 3.
    // Row 0 puts L_kh and ck there directly.
    auto row = [&](int r, int c, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), r, c * 2);
        form->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, QStringLiteral("卡    号:"), kh);
    form->addWidget(L_kh, 0, 2);
    form->addWidget(ck, 0, 3);
    row(1, 0, QStringLiteral("卡类型:"), klx);
    row(1, 1, QStringLiteral("折    扣:"), zk);
    row(2, 0, QStringLiteral("金    额:"), je);
    row(2, 1, QStringLiteral("发卡日期:"), fkrq);
    row(3, 0, QStringLiteral("车牌号:"), cph);
    row(3, 1, QStringLiteral("客户单位:"), dw);
    row(4, 0, QStringLiteral("联系人:"), lxr);
    row(4, 1, QStringLiteral("联系电话:"), lxdh);
    row(5, 0, QStringLiteral("手    机:"), sj);
    row(5, 1, QStringLiteral("传    真:"), cz);
    row(6, 0, QStringLiteral("地    址:"), dz);
    row(6, 1, QStringLiteral("车主爱好:"), czah);
    row(7, 0, QStringLiteral("备    注:"), bz);
    auto *itemButtons = new QHBoxLayout;
    for (QPushButton *b : {btn1, btn2, btn3})
        itemButtons->addWidget(b);
    itemButtons->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_ok);
    buttons->addWidget(Btn_exit);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(itemButtons);
    l->addWidget(GridEh_xm, 1);
    l->addLayout(buttons);
    resize(640, 560);
    // Escape is left to keyPressEvent, which may have to close the plate list first. With the
    // navigator closing on Escape, that key could end the dialog instead.
    KeyNavigator::install(this)->setCloseOnEscape(false);

    connect(kh, &QLineEdit::textChanged, this, [this](const QString &t) { ck->setEnabled(!t.trimmed().isEmpty()); });
    connect(kh, &QLineEdit::editingFinished, this, [this] { khExit(); });
    connect(klx, &QComboBox::currentTextChanged, this, [this] { klxChange(); });
    // clicked fires for user clicks only, not for setChecked, so code that changes the box must
    // call ckClick itself, as clearAll does.
    connect(ck, &QCheckBox::clicked, this, [this] { ckClick(); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    connect(Btn_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_plates, &PlateDropList::picked, this, [this] { takePlate(); });
}

// The first Escape hides an open plate list and keeps the entries; with no list shown, QDialog
// handles the key and rejects the dialog.
void TForm_xcmr_fk::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && m_plates->isShown()) {
        m_plates->hide();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_xcmr_fk::FormShow()
{
    RunAction([this] {
        FillComboFromTable(klx, ServiceLists::cardKindNames().where(QStringLiteral("lb"), QStringLiteral("卡")));
    });
    fkrq->setDate(Clock::today());
}

// An early warning only: it neither clears the number nor blocks saving. The binding answer comes
// from issue in Btn_okClick. If the lookup fails, the label keeps its former text.
void TForm_xcmr_fk::khExit()
{
    const QString number = kh->text().trimmed();
    if (number.isEmpty())
        return;
    bool exists = false;
    if (!RunAction([&] { exists = MemberCardOps::cardExists(number); }))
        return;
    L_kh->setText(exists ? QStringLiteral("此卡号己存在") : QString());
    if (exists)
        ShowMessageBox(QStringLiteral("此卡号己存在!"));
}

// Overwrites the discount with the one of the chosen kind, including a value typed by hand. The
// combo is editable, so this runs on typed changes as well as on picks.
void TForm_xcmr_fk::klxChange()
{
    RunAction([this] { zk->setValue(MemberCardOps::multiplierOf(klx->currentText())); });
}

// Ticking also loads the items already stored under the number, which may lock the number and
// replace the amount.
void TForm_xcmr_fk::ckClick()
{
    const bool on = ck->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(GridEh_xm), static_cast<QWidget *>(btn1), static_cast<QWidget *>(btn2),
                       static_cast<QWidget *>(btn3)})
        w->setEnabled(on);
    if (on)
        refreshItems();
}

bool TForm_xcmr_fk::hasItems() const { return GridEh_xm->hasRows(); }

void TForm_xcmr_fk::refreshItems()
{
    RunAction([this] {
        // With rows present the grid already holds this number's query, since the number is
        // locked, and a reload is enough. With none, the number may have changed since, so the
        // query is opened afresh for the current text.
        if (hasItems()) {
            GridEh_xm->reload();
        } else {
            GridEh_xm->open(ServiceLists::cardItems(kh->text()));
        }
        // The amount of a counted card is the total of its items: rows of 100.00 and 50.50 give
        // 150.50, and no rows give zero. This replaces whatever stood in je.
        Decimal sum;
        for (int r = 0; r < GridEh_xm->rowCount(); ++r)
            sum += GridEh_xm->listModel()->dec(r, QStringLiteral("je"));
        // Changing the number now would leave the stored items under the old one. Removing the
        // last item unlocks it again.
        kh->setReadOnly(hasItems());
        je->setValue(sum);
    });
}

void TForm_xcmr_fk::btn1Click()
{
    TForm_xcmr_mrxm_add picker(TForm_xcmr_mrxm_add::Mode::CardIssue, this);
    picker.setCardNumber(kh->text());
    // The signal can come while the picker is still open, so the grid and the sum follow each
    // added item.
    connect(&picker, &TForm_xcmr_mrxm_add::itemAdded, this, [this] { refreshItems(); });
    Seams::execModal(&picker);
}

void TForm_xcmr_fk::btn2Click()
{
    if (!hasItems())
        return;
    // The values are given by position and must keep the member order of CardItem. The dialog
    // edits this copy; the grid changes only when saved triggers the refresh.
    const CardItem row{GridEh_xm->value(QStringLiteral("id")).toLongLong(), kh->text(),
                       GridEh_xm->value(QStringLiteral("glid")).toLongLong(), GridEh_xm->text(QStringLiteral("xmbm")),
                       GridEh_xm->text(QStringLiteral("xmmc")), GridEh_xm->text(QStringLiteral("xmmc_jm")),
                       GridEh_xm->dec(QStringLiteral("je")), GridEh_xm->dec(QStringLiteral("cs"))};
    TForm_xcmr_mrxm_add_add dlg(this);
    dlg.setEdit(row);
    connect(&dlg, &TForm_xcmr_mrxm_add_add::saved, this, [this] { refreshItems(); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_fk::btn3Click()
{
    if (!hasItems())
        return;
    const qint64 id = GridEh_xm->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] { MemberCardOps::removeCardItem(id); });
    // Closing empties the grid, so refreshItems opens the query again instead of reloading it, and
    // the sum and the lock follow the remaining items.
    GridEh_xm->close();
    refreshItems();
}

void TForm_xcmr_fk::takePlate()
{
    ListGrid *g = m_plates->grid();
    // Signals are blocked so that slots on the plate's textChanged do not treat the picked plate
    // as typed input. The remaining fields are overwritten, even with empty text.
    cph->blockSignals(true);
    cph->setText(g->text(QStringLiteral("cphm")));
    cph->blockSignals(false);
    dw->setText(g->text(QStringLiteral("khmc")));
    lxr->setText(g->text(QStringLiteral("lxr")));
    lxdh->setText(g->text(QStringLiteral("dh")));
    dz->setText(g->text(QStringLiteral("dz")));
    sj->setText(g->text(QStringLiteral("sj")));
    cz->setText(g->text(QStringLiteral("cz")));
}

void TForm_xcmr_fk::Btn_okClick()
{
    const QString number = kh->text().trimmed();
    if (number.isEmpty()) {
        ShowMessageBox(QStringLiteral("卡号不能为空!"));
        return;
    }
    Decimal amount;
    if (!ReadAmountOrRefuse(je, QStringLiteral("金额"), amount))
        return;
    // Zero and negative amounts are refused apart, each with its own message. For a counted card a
    // zero here means that its items add up to nothing.
    if (amount == Decimal()) {
        ShowMessageBox(QStringLiteral("金额不能为零!"));
        je->setFocus();
        return;
    }
    if (amount < Decimal()) {
        ShowMessageBox(QStringLiteral("金额不能为负数!"));
        je->setFocus();
        return;
    }
    Decimal multiplier;
    if (!ReadAmountOrRefuse(zk, QStringLiteral("折扣"), multiplier))
        return;
    // Zero passes this check; only values below it are refused.
    if (multiplier < Decimal()) {
        ShowMessageBox(QStringLiteral("折扣不能为负数!"));
        zk->setFocus();
        return;
    }
    // The grid stands for the stored items, so a counted card cannot be issued without at least
    // one.
    if (ck->isChecked() && !hasItems()) {
        ShowMessageBox(QStringLiteral("请添加次卡中的项目名称!"));
        return;
    }
    CardIssue card;
    card.kh = kh->text();
    card.klx = klx->currentText();
    card.zk = multiplier;
    card.je = amount;
    card.fkrq = fkrq->date();
    card.cph = cph->text();
    card.dw = dw->text();
    card.lxr = lxr->text();
    card.lxdh = lxdh->text();
    card.dz = dz->text();
    card.sj = sj->text();
    card.cz = cz->text();
    card.czah = czah->text();
    card.bz = bz->text();
    card.counted = ck->isChecked();
    MemberCardOps::IssueOutcome outcome{};
    if (!RunAction([&] { outcome = MemberCardOps::issue(card); }))
        return;
    // A taken number is an answer, not an error, so it arrives as an outcome after RunAction
    // succeeded. The entries stay for correction.
    if (outcome == MemberCardOps::IssueOutcome::NumberTaken) {
        ShowMessageBox(QStringLiteral("此卡号己存在,不能发卡!"));
        return;
    }
    clearAll();
    ShowMessageBox(QStringLiteral("发卡成功!"));
}

// Readies the form for the next card. The issue date is kept, so a run of cards can share it.
void TForm_xcmr_fk::clearAll()
{
    for (QLineEdit *e : {kh, cph, dw, lxr, lxdh, sj, cz, dz, czah, bz})
        e->clear();
    // Changing the kind runs klxChange, which writes a discount; zk is therefore cleared after
    // these two lines, not before.
    klx->setCurrentIndex(-1);
    klx->setEditText(QString());
    zk->clear();
    je->clear();
    ck->setChecked(false);
    // Disables the grid and the item buttons, which setChecked alone would not do.
    ckClick();
    // Drops the issued card's rows, so hasItems no longer counts them for the next number.
    GridEh_xm->close();
    kh->setReadOnly(false);
    L_kh->clear();
}
