#pragma once
// "急件入库": puts the unsold rest of one urgent-parts register row into the
// chosen warehouse (UrgentRegisterOps::stockIn) after a confirmation.

#include <QDialog>

class QComboBox;
class QPushButton;

class TForm_xsgl_jjcl_rk : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_jjcl_rk(qint64 registerRow, QWidget *parent = nullptr);

    void Btn_1Click(); // 入库[&R]

protected:
    void showEvent(QShowEvent *e) override;

private:
    qint64 m_row;
    bool m_shown = false;

public:
    QComboBox *ck;
    QPushButton *Btn_1, *Btn_2;
};
