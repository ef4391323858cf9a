/*
 * Offers the stored kinds of cover as a list of check boxes and turns the ticks back into one
 * text. The opener calls setKinds before showing the dialog and reads chosenText once it was
 * accepted. Nothing is written to the database here.
 */
#include "services/TForm_xzxz.h"

#include "services/PolicyOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xzxz::TForm_xzxz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xzxz"));
    setWindowTitle(QStringLiteral("选择险种"));
    xzname = new QListWidget(this);
    xzname->setObjectName(QStringLiteral("xzname"));
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("选择"));
    BitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("退出"));
    auto *buttons = MakeButtonRow({BitBtn1, BitBtn2});
    auto *l = new QVBoxLayout(this);
    l->addWidget(xzname, 1);
    l->addLayout(buttons);
    resize(260, 360);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_xzxz::setKinds(const QString &memoText, const QString &code)
{
    m_code = code;
    xzname->clear();
    for (const PolicyOps::NameEntry &e : PolicyOps::names(PolicyOps::NameList::Kinds)) {
        // Passing xzname as parent appends the item to the list, so the list owns it.
        auto *item = new QListWidgetItem(e.name, xzname);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Each name is looked up in the memo on its own; an empty result means the memo does not
        // name it.
        item->setCheckState(PolicyOps::kindsIn(memoText, {e.name}).isEmpty() ? Qt::Unchecked : Qt::Checked);
    }
}

QString TForm_xzxz::chosenText() const
{
    // Built from the listed items only, so memo text that matches no listed kind is not carried
    // over.
    QStringList ticked;
    for (int i = 0; i < xzname->count(); ++i) {
        if (xzname->item(i)->checkState() == Qt::Checked)
            ticked << xzname->item(i)->text();
    }
    return PolicyOps::kindsText(ticked);
}

void TForm_xzxz::BitBtn1Click() { accept(); }
