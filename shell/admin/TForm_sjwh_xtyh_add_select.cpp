/*
 * Lets the user tick further shops and turns the ticks into a scope text. The caller runs setShops
 * first, shows the dialog, and reads scope() once it was accepted. The own shop is not listed but
 * kept in m_own, and UserOps::buildScope receives it together with the ticked shops.
 */
#include "shell/admin/TForm_sjwh_xtyh_add_select.h"
#include "shell/admin/UserOps.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm_sjwh_xtyh_add_select::TForm_sjwh_xtyh_add_select(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtyh_add_select"));
    setWindowTitle(QStringLiteral("选择"));
    CLB_qymc = new QListWidget;
    CLB_qymc->setObjectName(QStringLiteral("CLB_qymc"));
    auto *select = new QPushButton(QStringLiteral("选择[&S]"));
    select->setObjectName(QStringLiteral("Btn_select"));
    auto *close = new QPushButton(QStringLiteral("关闭[&E]"));
    close->setObjectName(QStringLiteral("Btn_close"));
    connect(select, &QPushButton::clicked, this, [this] { Btn_selectClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(CLB_qymc);
    l->addLayout(buttons);
}

void TForm_sjwh_xtyh_add_select::setShops(const QString &ownShop, const QString &currentScope)
{
    m_own = ownShop;
    CLB_qymc->clear();
    QStringList shops;
    try {
        // If the read fails, the message is shown and the list stays empty.
        shops = UserOps::shops();
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
    for (const QString &s : shops) {
        if (s == ownShop)
            continue;
        // Passing the list to the constructor adds the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(s, CLB_qymc);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Whole "@shop@" tokens: a shop "A" is not inside "@AB@".
        item->setCheckState(currentScope.contains(QStringLiteral("@") + s + QStringLiteral("@")) ? Qt::Checked : Qt::Unchecked);
    }
}

// Rebuilds the scope from the ticks alone, so a shop in the former scope that is no longer listed
// is not carried over.
void TForm_sjwh_xtyh_add_select::Btn_selectClick()
{
    QStringList ticked;
    for (int i = 0; i < CLB_qymc->count(); ++i)
        if (CLB_qymc->item(i)->checkState() == Qt::Checked)
            ticked << CLB_qymc->item(i)->text();
    m_scope = UserOps::buildScope(m_own, ticked);
    accept();
}
