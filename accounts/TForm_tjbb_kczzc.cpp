/*
 * Reads the total value of the stock when the dialog is first shown and displays it as text in a
 * single label.
 */
#include "accounts/TForm_tjbb_kczzc.h"

#include "accounts/StatisticsOps.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/KeyNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

TForm_tjbb_kczzc::TForm_tjbb_kczzc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_kczzc"));
    setWindowTitle(QStringLiteral("库存总资产"));
    L_zzc = new QLabel(this);
    L_zzc->setObjectName(QStringLiteral("L_zzc"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("库存总资产:")));
    l->addWidget(L_zzc, 1);
    resize(420, 80);
    KeyNavigator::install(this);
}

void TForm_tjbb_kczzc::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimising, and must
    // not trigger the read.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_tjbb_kczzc::FormShow()
{
    // Cleared first, so a read that throws leaves a blank instead of an older total.
    L_zzc->clear();
    RunAction([this] { L_zzc->setText(StatisticsOps::stockTotalText(StatisticsOps::stockTotal())); });
}

QString TForm_tjbb_kczzc::totalText() const { return L_zzc->text(); }
