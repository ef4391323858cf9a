#pragma once
// "库存修改": the row editor of the stock maintenance screen in one of six
// modes; only the mode's boxes are enabled and written.

#include "stock/StockMaintenanceOps.h"

#include <QDialog>
#include <QHash>

class ListGrid;
class QWidget;

class TForm_kcgl_kcxg_edit : public QDialog {
    Q_OBJECT
public:
    // Fills the boxes from the grid's current row.
    TForm_kcgl_kcxg_edit(StockEditMode mode, const QString &caption, const ListGrid *grid, QWidget *parent = nullptr);
    // Checks and saves; true when saved (the dialog then accepts).
    bool save();

private:
    QString text(const char *name) const;
    Decimal number(const char *name) const;
    StockEditMode m_mode;
    qint64 m_id = 0;
    Decimal m_shownQuantity;
    QHash<QString, QWidget *> m_boxes;
};
