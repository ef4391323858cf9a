#pragma once
// "卡次数查询": the items of a counted card with their uses left.

#include <QDialog>

class ListGrid;
class QLabel;

class TForm_xcmr_cs : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_cs(QWidget *parent = nullptr);
    // Lists the card's items. Raises DbError.
    void setCard(const QString &kh);

private:
    QLabel *kh;
    ListGrid *GridEh_xm;
};
