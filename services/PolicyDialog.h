#pragma once
// The boxes the policy entry and edit dialogs share: insured person, plate,
// date, model (drop-down of the manager's models, typing allowed), the
// commercial and compulsory policies with their premiums, the kinds of cover
// with the kind chooser, the staff card with its amount, and paid / unpaid.

#include "services/PolicyOps.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class PolicyDialog : public QDialog {
    Q_OBJECT
public:
    void SpeedButton1Click(); // 选择: the kind chooser
    virtual void btnsaveClick() = 0;

protected:
    // kindCode: what the kind chooser is told ("XZ_LR" entry, "XZ_XG" edit).
    PolicyDialog(const QString &objectName, const QString &caption, const QString &kindCode, QWidget *parent);

    // Fills the model list from the manager's models. Raises DbError.
    void loadModels();
    // The boxes as a policy (id 0); false, after telling why, when an
    // amount box holds no valid amount.
    bool fromBoxes(PolicyOps::Policy &p) const;
    // Writes a policy into the boxes.
    void intoBoxes(const PolicyOps::Policy &p);

    QLineEdit *bbxr, *ch, *sybxdh, *jqbxdh, *rykh;
    QDateEdit *bxrq;
    QComboBox *cx;
    CurrencyEdit *sybxje, *jqbxje, *kje;
    QPlainTextEdit *tbxz;
    QPushButton *SpeedButton1, *btnsave, *exit;
    QRadioButton *fkfs_1, *fkfs_0;

private:
    QString m_kindCode;
};
