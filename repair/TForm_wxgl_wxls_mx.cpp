/*
 * Hands an order's number to the shared order pages for display and then puts the two memo texts
 * into them itself.
 */
#include "repair/TForm_wxgl_wxls_mx.h"

#include "repair/RepairOrderPages.h"
#include "toolkit/KeyNavigator.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm_wxgl_wxls_mx::TForm_wxgl_wxls_mx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxls_mx"));
    setWindowTitle(QStringLiteral("维修历史明细"));
    auto *root = new QVBoxLayout(this);
    m_pages = new RepairOrderPages(this);
    root->addWidget(m_pages);
    KeyNavigator::install(this);
}

void TForm_wxgl_wxls_mx::showOrder(const QString &ywdh, const QString &khcs, const QString &gzzd)
{
    m_pages->load(OrderKey::ofLogin(ywdh), false);
    // findChild's result is used unchecked, so RepairOrderPages must keep plain text edits named
    // khcs and gzzd.
    m_pages->findChild<QPlainTextEdit *>(QStringLiteral("khcs"))->setPlainText(khcs);
    m_pages->findChild<QPlainTextEdit *>(QStringLiteral("gzzd"))->setPlainText(gzzd);
    m_pages->setCurrentIndex(0);
}
