#pragma once
// The part line entry "维修领料[添加]": one stock row chosen in the
// stock-part picker becomes a part line of the order, as a normal part,
// a replacement (printed under its face values) or a face-only line.
// The picker hands over the row it read and the preset price as values;
// after a save the order screen is told and the dialog closes.

#include "repair/RepairLineOps.h"

#include <QDialog>

class PartLineFields;
class QCheckBox;
class QPushButton;

class TForm_wxgl_wxll_add_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxll_add_add(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // The chosen stock row and the preset price; the quantity is set to 1.
    void setStockPick(const StockPick &pick, const Decimal &price);
    const StockPick &stockPick() const { return m_pick; }

    void FormShow();
    void Btn_saveClick(); // 添加[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    void clear();

    RepairOrderView *m_view = nullptr;
    StockPick m_pick;
    PartLineFields *m_fields;
    QCheckBox *m_xz_bs;
    QPushButton *m_save, *m_exit;
};
