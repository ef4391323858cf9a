#pragma once
// "转卡": changes the type and multiplier of a card that has points.

#include "services/ServiceDialog.h"

#include "core/common/Decimal.h"

class QComboBox;
class QLabel;
class QPushButton;

class TForm_xcmr_zk : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_zk(QWidget *parent = nullptr);

    void setCard(qint64 cardId, const QString &kh);
    void FormShow() override;
    void klxChange();
    void Btn_cxClick();

signals:
    void changed();

private:
    QLabel *Label1;
    QComboBox *klx;
    QPushButton *Btn_cx, *Btn_qc;
    qint64 m_card = 0;
    Decimal m_zk; // multiplier of the type last chosen
};
