#pragma once
// "资产减少": the disposal of an asset: the disposal is written and the
// asset leaves the register in one transaction.

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_zwgl_zcjs : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_zcjs(QWidget *parent = nullptr);

    // The asset (ZYGL003.id) and the number, name and model shown.
    void setAsset(qint64 id, const QString &number, const QString &name, const QString &model);

    void RzBitBtn1Click(); // 保存[&S]

signals:
    void saved();

private:
    QLineEdit *zcbh, *zcmc, *ggxh;
    QDateEdit *jsrq;
    QComboBox *jsfs;
    CurrencyEdit *sdje;
    QPlainTextEdit *bz;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0;
};
