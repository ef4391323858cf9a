#pragma once
// "增加次数": uses added to one item of a counted card.

#include <QDialog>

class QPushButton;
class QSpinBox;

class TForm_xcmr_cz_fk_ck_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cz_fk_ck_add(QWidget *parent = nullptr);

    void setItem(qint64 itemId) { m_item = itemId; }
    void RzBitBtn1Click();

signals:
    void added();

private:
    QSpinBox *cs;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_item = 0;
};
