#pragma once
// "结款": collects the premium of one unpaid policy with the payee and the
// date. Written only while the policy is still unpaid.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

class TForm_fk : public QDialog {
    Q_OBJECT
public:
    explicit TForm_fk(QWidget *parent = nullptr);

    // The policy to collect and its plate (for the question); the date today.
    void setPolicy(qint64 id, const QString &plate);

    void BitBtn1Click(); // 结款

signals:
    void collected();

private:
    qint64 m_id = 0;
    QString m_plate;
    QDateEdit *fksj;
    QLineEdit *skr;
    QPushButton *BitBtn1, *BitBtn2;
};
