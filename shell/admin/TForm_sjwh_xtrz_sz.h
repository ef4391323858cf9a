#pragma once
// The log settings: logging on or off, deleting entries allowed or not.

#include <QDialog>

class QRadioButton;

class TForm_sjwh_xtrz_sz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtrz_sz(QWidget *parent = nullptr);
    void Btn_setClick();

private:
    QRadioButton *kg_k, *kg_g, *sc_y, *sc_j;
};
