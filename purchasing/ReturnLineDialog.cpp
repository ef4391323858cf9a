#include "purchasing/ReturnLineDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/ReturnLineOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReturnLineDialog::ReturnLineDialog(PurchaseEntryScreen *screen, Mode mode, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen), m_mode(mode)
{
    const bool add = mode == Mode::Add;
    setObjectName(add ? QStringLiteral("TForm_jhgl_thd_add") : QStringLiteral("TForm_jhgl_thd_edit"));
    setWindowTitle(add ? QStringLiteral("入库退货配件") : QStringLiteral("入库退货配件修改"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    cx = MakeLineEdit(this, QStringLiteral("cx"));
    cd = MakeLineEdit(this, QStringLiteral("cd"));
    for (QLineEdit *e : {pjbm, pjmc, cx, cd})
        e->setReadOnly(true);
    ck = new QComboBox(this);
    ck->setObjectName(QStringLiteral("ck"));
    ck->setEditable(true);
    sl = new CurrencyEdit(QStringLiteral("sl"), this);
    sl->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    jhdj = new CurrencyEdit(QStringLiteral("jhdj"), this);
    jhdj->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    pjbz = MakeLineEdit(this, QStringLiteral("pjbz"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), pjbm);
    form->addRow(QStringLiteral("配件名称:"), pjmc);
    form->addRow(QStringLiteral("车    型:"), cx);
    form->addRow(QStringLiteral("产    地:"), cd);
    form->addRow(add ? QStringLiteral("库存仓库:") : QStringLiteral("退回仓库:"), ck);
    form->addRow(QStringLiteral("退回数量:"), sl);
    form->addRow(QStringLiteral("退回单价:"), jhdj);
    form->addRow(QStringLiteral("退货备注:"), pjbz);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));

    // The opener's values: the chosen received line, or the current return line.
    const ListGrid *row = add ? screen->receivedList() : screen->linesList();
    m_id = row->value(QStringLiteral("id")).toLongLong();
    pjbm->setText(row->text(QStringLiteral("pjbm")));
    pjmc->setText(row->text(QStringLiteral("pjmc")));
    cx->setText(row->text(QStringLiteral("cx")));
    cd->setText(row->text(QStringLiteral("cd")));
    ck->setEditText(row->text(QStringLiteral("ck")));
    jhdj->setValue(row->dec(QStringLiteral("jhdj")));
    if (add) {
        m_returnable = row->dec(QStringLiteral("sl_kt"));
        sl->setValue(m_returnable);
    } else {
        sl->setValue(row->dec(QStringLiteral("sl")));
        pjbz->setText(row->text(QStringLiteral("pjbz")));
        m_flag = row->text(QStringLiteral("ck_bs"));
    }

    connect(ck, &QComboBox::activated, this, [this](int i) { m_flag = ck->itemData(i).toString(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { save(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    qApp->installEventFilter(this);
}

ReturnLineDialog::~ReturnLineDialog() { qApp->removeEventFilter(this); }

void ReturnLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    sl->setFocus();
    if (m_mode == Mode::Add)
        m_flag = QStringLiteral("0");
    // Every warehouse of the shop, each with its code; the opener's text stays.
    RunAction([this] {
        const QString keep = ck->currentText();
        QSignalBlocker block(ck);
        ck->clear();
        SqlQuery q;
        q.run(QStringLiteral("SELECT mc, ck_bs FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ? ORDER BY id"),
              {LoginContext().ShopCode, QStringLiteral("仓库")});
        while (q.next())
            ck->addItem(q.text(0), q.text(1));
        ck->setCurrentIndex(-1);
        ck->setEditText(keep);
    });
}

void ReturnLineDialog::save()
{
    const Decimal quantity = sl->valueOrZero();
    const Decimal returnable =
        m_mode == Mode::Add
            ? m_returnable
            : ReturnLineOps::returnableNow(LoginContext().ShopCode, m_screen->linesList()->value(QStringLiteral("glth_id")).toLongLong());
    const QString refusal = ReturnLineOps::quantityRefusal(quantity, returnable);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        sl->setFocus();
        return;
    }
    const QString question = QStringLiteral("您指定的仓库为[") + ck->currentText() + QStringLiteral("],此仓库的标识为:") + m_flag
                           + QStringLiteral("\r\r0-配件库 CCK-残次库 SBK-三包库\r\r您确认要从指定的仓库中退回此配件吗?");
    if (!ShowMessageBox(question, QStringLiteral("4"), QStringLiteral("2")))
        return;
    const ReturnLineInput in{ck->currentText().trimmed(), m_flag, quantity, jhdj->valueOrZero(), pjbz->text()};
    const PurchaseDocumentRef doc = PurchaseDocumentRef::current(m_screen->number());
    if (m_mode == Mode::Add)
        ReturnLineOps::addLine(doc, m_screen->head(), m_id, in);
    else
        ReturnLineOps::editLine(doc, m_screen->head(), m_id, in);
    m_screen->returnLineSaved();
    accept();
}

bool ReturnLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = OwnKeyPress(this, watched, event);
    if (!key)
        return QDialog::eventFilter(watched, event);
    // The warehouse is only chosen from the list.
    if (watched == ck || watched == ck->lineEdit()) {
        if ((!key->text().isEmpty() && key->text().at(0).isPrint()) || key->key() == Qt::Key_Delete)
            return true;
    }
    if (key->key() == Qt::Key_F1) {
        Btn_1->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
