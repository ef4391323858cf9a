#pragma once
// 维修历史明细: everything recorded on one repair order, read only: labour,
// parts, fees, the reception checklist and the reception notes. The
// receivables lists open it through the screen opener for the order of
// their current row and hand it the number and the two memos (showOrder).

#include <QDialog>

class RepairOrderPages;

class TForm_wxgl_wxls_mx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxls_mx(QWidget *parent = nullptr);
    // Reads the lines and checklist of order `ywdh` of the login's shop
    // (current tables) and shows the customer statement and diagnosis the
    // opener read from its head. Raises DbError.
    Q_INVOKABLE void showOrder(const QString &ywdh, const QString &khcs, const QString &gzzd);

    RepairOrderPages *pages() const { return m_pages; }

private:
    RepairOrderPages *m_pages;
};
