#pragma once
// The urgent-part dialog "急件": a part fetched from a supplier for the
// order becomes a part line of kind "3" (warehouse "急件库", bin "*JJ*", no
// stock row) and a row of the urgent-parts register XSGL003, written
// together. Enter in the empty part-name box opens the part-name picker.

#include "masterdata/PartNameTarget.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class RepairOrderView;
class TForm_search_grid;

class TForm_wxgl_lld_jj : public QDialog, public PartNameTarget {
    Q_OBJECT
public:
    explicit TForm_wxgl_lld_jj(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }

    void FormShow();
    void Btn_1Click(); // 保存[&S]

    QLineEdit *partNameEdit() override { return m_pjmc; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RepairOrderView *m_view = nullptr;
    QLineEdit *m_pjbm, *m_pjmc, *m_gysmc, *m_bz;
    QComboBox *m_cx, *m_cd, *m_fkfs, *m_nhr, *m_dw, *m_splb;
    CurrencyEdit *m_sl_nh, *m_sl, *m_jhdj, *m_xsdj;
    QDateEdit *m_nhrq;
    QPushButton *m_save, *m_close;
    TForm_search_grid *m_pick;
};
