#pragma once
// "资产减少查询": the disposals of the shop, newest first; delete, export.

#include <QDialog>

class ListGrid;
class QPushButton;

class TForm_zwgl_gdzc_zcjscx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_gdzc_zcjscx(QWidget *parent = nullptr);

    void FormShow();
    void BtnDeleteClick();
    void BtnXlsClick();

    ListGrid *grid() const { return GridEh_zcjs; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QPushButton *BtnDelete, *BtnXls, *BtnExit;
    ListGrid *GridEh_zcjs;
    bool m_shown = false;
};
