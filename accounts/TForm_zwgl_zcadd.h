#pragma once
// "资产增加": the asset dialog, for a new asset (stays open for the next
// one) and for changing an asset (closes after saving).

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_zwgl_zcadd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_zcadd(QWidget *parent = nullptr);

    // Fills the department list; 0 starts a new asset dated today, else the
    // asset's values are shown. Raises DbError.
    void setAsset(qint64 id);

    void RzBitBtn1Click(); // 保存[&S]

signals:
    void saved();

private:
    QDateEdit *rzrq;
    QLineEdit *zcbh, *zcmc, *ggxh, *cfwz;
    CurrencyEdit *gjje;
    QComboBox *ssbm, *dqzk;
    QPlainTextEdit *bz;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0;
};
