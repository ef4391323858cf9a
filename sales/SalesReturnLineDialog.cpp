#include "sales/SalesReturnLineDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "sales/SalesReturnOps.h"
#include "sales/TForm_xsgl_thd.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QApplication>

SalesReturnLineDialog::SalesReturnLineDialog(TForm_xsgl_thd *screen, Mode mode, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen), m_mode(mode)
{
    const bool add = mode == Mode::Add;
    setObjectName(add ? QStringLiteral("TForm_xsgl_thd_add") : QStringLiteral("TForm_xsgl_thd_edit"));
    setWindowTitle(add ? QStringLiteral("销售退货配件") : QStringLiteral("销售退货配件修改"));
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
    xsdj = new CurrencyEdit(QStringLiteral("xsdj"), this);
    pjbz = MakeLineEdit(this, QStringLiteral("pjbz"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), pjbm);
    form->addRow(QStringLiteral("配件名称:"), pjmc);
    form->addRow(QStringLiteral("车    型:"), cx);
    form->addRow(QStringLiteral("产    地:"), cd);
    form->addRow(QStringLiteral("退回仓库:"), ck);
    form->addRow(QStringLiteral("退回数量:"), sl);
    form->addRow(QStringLiteral("退回单价:"), xsdj);
    form->addRow(QStringLiteral("退货备注:"), pjbz);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));

    // The opener's values: the chosen sold line, or the current return line.
    const ListGrid *row = add ? screen->GridEh_kc : screen->GridEh_xsd_mx;
    m_id = row->value(QStringLiteral("id")).toLongLong();
    pjbm->setText(row->text(QStringLiteral("pjbm")));
    pjmc->setText(row->text(QStringLiteral("pjmc")));
    cx->setText(row->text(QStringLiteral("cx")));
    cd->setText(row->text(QStringLiteral("cd")));
    ck->setEditText(row->text(QStringLiteral("ck")));
    xsdj->setValue(row->dec(QStringLiteral("xsdj")));
    if (add) {
        // The warehouse sold from, with the flag "0": back to the row sold from.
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

SalesReturnLineDialog::~SalesReturnLineDialog() { qApp->removeEventFilter(this); }

void SalesReturnLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    sl->setFocus();
    // Every warehouse of the shop with its flag; the opener's text stays.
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

void SalesReturnLineDialog::save()
{
    const Decimal quantity = sl->valueOrZero();
    const Decimal returnable =
        m_mode == Mode::Add
            ? m_returnable
            : SalesReturnOps::returnableNow(LoginContext().ShopCode,
                                            m_screen->GridEh_xsd_mx->value(QStringLiteral("glth_id")).toLongLong());
    const QString refusal = ReturnLineOps::quantityRefusal(quantity, returnable);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        sl->setFocus();
        return;
    }
    const QString flag = m_flag.isEmpty() ? QStringLiteral("0") : m_flag;
    const QString question = QStringLiteral("您退回的仓库为[") + ck->currentText() + QStringLiteral("],此仓库的标识为:") + flag
                           + QStringLiteral("\r\r0-配件库 CCK-残次库 SBK-三包库\r\r您确认要退回此配件到指定的仓库吗?");
    if (!ShowMessageBox(question, QStringLiteral("4"), QStringLiteral("2")))
        return;
    const ReturnLineInput in{ck->currentText().trimmed(), flag, quantity, xsdj->valueOrZero(), pjbz->text()};
    const SalesDocumentRef doc = SalesDocumentRef::current(m_screen->number());
    const QString state = m_mode == Mode::Add
                            ? SalesReturnOps::addLine(doc, m_screen->head(), m_id, in, m_screen->knownState())
                            : SalesReturnOps::editLine(doc, m_screen->head(), m_id, in, m_screen->knownState());
    m_screen->returnLineSaved(state);
    accept();
}

bool SalesReturnLineDialog::eventFilter(QObject *watched, QEvent *event)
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
