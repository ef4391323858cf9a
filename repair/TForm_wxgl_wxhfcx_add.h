#pragma once
// 回访内容: records one follow-up call on the order it is given; after the
// save the opener's callback shows the calls again.

#include "repair/FollowUpOps.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_wxgl_wxhfcx_add : public QDialog {
    Q_OBJECT
public:
    TForm_wxgl_wxhfcx_add(qint64 orderId, const QString &plate, const QString &plateInitials,
                          std::function<void()> saved, QWidget *parent = nullptr);
    void Btn_3Click(); // 保存[&S]

protected:
    void showEvent(QShowEvent *event) override;

private:
    FollowUpCall m_call;
    std::function<void()> m_saved;
    bool m_shown = false;
    QDateEdit *hfrq;
    QComboBox *hfy;
    QPlainTextEdit *hfnr;
    QPushButton *Btn_3, *RzBitBtn1;
};
