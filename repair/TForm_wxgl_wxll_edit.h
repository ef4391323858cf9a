#pragma once
// The part line editor "修改[维修材料]": quantity, price, model, origin,
// claim class, storeman and the replacement (face) values of one part
// line. Before saving, the quantity still to issue and the price are
// checked against the line's stock row by ckslsz and ckjgsz. It never
// touches the issue columns or the stock: the next issue moves the
// difference.

#include "repair/RepairLineOps.h"

#include <QDialog>

class PartLineFields;
class QPushButton;

class TForm_wxgl_wxll_edit : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxll_edit(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // Loads the line of the order; false when it is gone. Raises DbError.
    bool setLine(qint64 id);

    void FormShow();
    void Btn_1Click(); // 保存[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    RepairOrderView *m_view = nullptr;
    qint64 m_id = 0;
    PartLineFields *m_fields;
    QPushButton *m_save, *m_close;
};
