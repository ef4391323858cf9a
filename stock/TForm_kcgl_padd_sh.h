#pragma once
// "盘点": completes the stocktaking sheet of the screen, optionally writing
// the counts into the stock and printing the sheet.

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class TForm_kcgl_pdd;

class TForm_kcgl_padd_sh : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_padd_sh(TForm_kcgl_pdd *sheet);
    void confirm(); // Btn_1

private:
    TForm_kcgl_pdd *m_sheet;
    QLineEdit *m_approver, *m_note;
    QDateEdit *m_date;
    QCheckBox *m_update, *m_print;
};
