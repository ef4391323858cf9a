#pragma once
// The vehicle list "车辆档案": search by plate, driver, telephone, owner,
// customer code and model; add, edit, delete, the member cards of a plate,
// export and print.

#include <QDialog>

struct VehicleFilter;

class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_khgl_clda : public QDialog {
    Q_OBJECT
public:
    explicit TForm_khgl_clda(QWidget *parent = nullptr);

    // Gates the buttons, fills the model box and sets the search mode; the
    // list stays empty until the first search.
    void FormShow();

    void Btn_cxClick();  // 查询[F1]
    void Btn_qcClick();  // 清除[&C]
    void BtnNewClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnViewDetailsClick();
    void BtnXlsClick();
    void BtnPrClick();

    ListGrid *grid() const { return GridEh_clda; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Reloads the list with vehicles whose column of the filter box `box`
    // (or its initials) contains the text, whatever the search mode; an
    // empty text lists every vehicle.
    void searchWhileTyping(QString VehicleFilter::*box, const QString &text);
    void openVehicleDialog(qint64 id);
    void refreshAfterSave();
    bool hasRows() const;

    QLineEdit *cphm, *jsy, *dh, *khmc, *khbm;
    QComboBox *cx;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_qc;
    QPushButton *BtnNew, *BtnEdit, *BtnDel, *BtnViewDetails, *BtnXls, *BtnPr, *BtnE;
    ListGrid *GridEh_clda;
    TForm_search_grid *m_pick;
};
