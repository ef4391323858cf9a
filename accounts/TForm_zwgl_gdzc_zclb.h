#pragma once
// "资产列表": the fixed-asset register of the shop, newest first: add,
// change, delete, dispose of an asset, print and export.

#include <QDialog>

class ListGrid;
class QPushButton;

class TForm_zwgl_gdzc_zclb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_gdzc_zclb(QWidget *parent = nullptr);

    // Gates the buttons and opens the register.
    void FormShow();

    void BtnNewClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void Btn_JsClick();
    void BtnPrintClick();
    void BtnXlsClick();

    ListGrid *grid() const { return GridEh_zclb; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool hasRows() const;
    void refresh();

    QPushButton *BtnNew, *BtnEdit, *BtnDelete, *Btn_Js, *BtnPrint, *BtnXls, *BtnExit;
    ListGrid *GridEh_zclb;
    bool m_shown = false;
};
