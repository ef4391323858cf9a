/*
 * Shows a stored policy in the boxes inherited from PolicyDialog and writes the edit back by
 * handing PolicyOps::update both the loaded copy and the edited one. setPolicyId must succeed
 * before a save, since btnsaveClick takes the id from the loaded copy.
 */
#include "services/TF_bxdxg.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"

#include <QDateEdit>

TF_bxdxg::TF_bxdxg(QWidget *parent)
    : PolicyDialog(QStringLiteral("TF_bxdxg"), QStringLiteral("保险单修改"), QStringLiteral("XZ_XG"), parent)
{
}

void TF_bxdxg::setPolicyId(qint64 id)
{
    loadModels();
    m_loaded = PolicyOps::load(id);
    if (m_loaded.id == 0)
        throw DbError(QStringLiteral("该保险单己被删除!"));
    intoBoxes(m_loaded);
    // Read back from the box for btnsaveClick to compare with.
    m_shownDate = bxrq->date();
}

void TF_bxdxg::btnsaveClick()
{
    PolicyOps::Policy edited;
    if (!fromBoxes(edited))
        return;
    edited.id = m_loaded.id;
    // A policy stored without a date shows today; left so, it keeps no date.
    if (!m_loaded.bxrq.isValid() && edited.bxrq == m_shownDate)
        edited.bxrq = m_loaded.bxrq;
    bool found = true;
    if (!RunAction([&] { PolicyOps::update(m_loaded, edited, &found); }))
        return;
    if (!found) {
        ShowMessageBox(QStringLiteral("该保险单己被删除!"));
        reject();
        return;
    }
    emit saved();
    accept();
}
