#pragma once
// "整批调价": sets one price column of every listed stock row to the cost
// plus or times a value.

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;

class TForm_kcgl_kcxg_tj : public QDialog {
    Q_OBJECT
public:
    TForm_kcgl_kcxg_tj(const QList<qint64> &listed, QWidget *parent = nullptr);
    bool apply();

private:
    QList<qint64> m_ids;
    QComboBox *m_price;
    QComboBox *m_op;
    QLineEdit *m_value;
};
