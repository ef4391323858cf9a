/*
 * Saves each new policy through PolicyOps::add and stays open, with the policy's own boxes emptied
 * for the next one.
 */
#include "services/TF_bxdlr.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

TF_bxdlr::TF_bxdlr(QWidget *parent)
    : PolicyDialog(QStringLiteral("TF_bxdlr"), QStringLiteral("保单录入"), QStringLiteral("XZ_LR"), parent)
{
    RunAction([this] { loadModels(); });
}

void TF_bxdlr::btnsaveClick()
{
    PolicyOps::Policy p;
    if (!fromBoxes(p))
        return;
    // When the insert fails, the boxes keep what was typed.
    if (!RunAction([&] { PolicyOps::add(p); }))
        return;
    // Ready for the next policy of the same card holder.
    cx->setCurrentIndex(-1);
    // A typed model that is not in the list can leave the index at -1 already, so its text needs
    // clearing separately.
    cx->setEditText(QString());
    for (QLineEdit *e : {bbxr, ch, sybxdh, jqbxdh})
        e->clear();
    sybxje->clear();
    jqbxje->clear();
    tbxz->clear();
    bxrq->setDate(Clock::today());
    bbxr->setFocus();
    ShowMessageBox(QStringLiteral("数据保存成功！"));
}
