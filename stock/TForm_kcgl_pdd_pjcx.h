#pragma once
// "配件查询" of the stocktaking sheet: the filter of the stock rows;
// 查询配件[F1] lists them on the sheet's screen, 按条件盘点[F2] puts all
// of them on the sheet.

#include "stock/StocktakingOps.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TForm_kcgl_pdd;

class TForm_kcgl_pdd_pjcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_pdd_pjcx(TForm_kcgl_pdd *sheet);
    StocktakeSearch search() const;
    void findParts(); // Btn_1
    void addAll();    // Btn_2

private:
    TForm_kcgl_pdd *m_sheet;
    QLineEdit *m_pjbm, *m_pjmc;
    QComboBox *m_ck, *m_cx, *m_cd, *m_hw, *m_pjfl;
};
