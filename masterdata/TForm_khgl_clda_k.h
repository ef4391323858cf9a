#pragma once
// The member cards "会员卡" held for one plate, read only, newest first.

#include <QDialog>

class ListGrid;

class TForm_khgl_clda_k : public QDialog {
    Q_OBJECT
public:
    explicit TForm_khgl_clda_k(QWidget *parent = nullptr);

    // Lists the cards whose plate is `plate`, of every shop. Raises DbError.
    void showCardsOf(const QString &plate);
    ListGrid *grid() const { return m_grid; }

private:
    ListGrid *m_grid;
};
