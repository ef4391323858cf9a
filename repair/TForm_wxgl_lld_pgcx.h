#pragma once
// "派工查询": the labour lines of one order, read only (the requisition
// sheet shows what the mechanics were given).

#include "repair/RepairOrderOps.h"

#include <QDialog>

class ListGrid;

class TForm_wxgl_lld_pgcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_lld_pgcx(QWidget *parent = nullptr);
    // The order whose labour lines to list; read when shown.
    QString OrderNumber;
    ListGrid *lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ListGrid *m_lines;
};
