#pragma once
// The vehicle-insurance manager "保险管理系统": opens policy entry, the
// combined query, the kinds of cover and the car models. Its own Ctrl+Alt+R
// opens policy entry while this window is active (the main window's key of
// the same name acts only in the main window).

#include <QDialog>

class QPushButton;

class TF_bxmain : public QDialog {
    Q_OBJECT
public:
    explicit TF_bxmain(QWidget *parent = nullptr);

    // Disables the buttons whose rights the user lacks (once, when shown).
    void FormShow();

    void Btn_1Click(); // 保单录入
    void Btn_2Click(); // 综合查询
    void Btn_3Click(); // 险种录入
    void Btn_4Click(); // 车型录入
    // Ctrl+Alt+R: policy entry, for those who hold its right.
    void entryKey();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QPushButton *Btn_1, *Btn_2, *Btn_3, *Btn_4, *Button3;
    bool m_prepared = false;
};
