#pragma once
// "保险单修改": edit of one policy. Only the values the user changed are
// written, so what another workstation wrote meanwhile (a collection, say)
// stays; payee and collection date are never written here.

#include "services/PolicyDialog.h"

class TF_bxdxg : public PolicyDialog {
    Q_OBJECT
public:
    explicit TF_bxdxg(QWidget *parent = nullptr);

    // Loads the model list and the policy into the boxes. Raises DbError
    // (also when the policy is gone).
    void setPolicyId(qint64 id);
    qint64 policyId() const { return m_loaded.id; }

    void btnsaveClick() override; // 保存

signals:
    void saved();

private:
    PolicyOps::Policy m_loaded;
    QDate m_shownDate;
};
