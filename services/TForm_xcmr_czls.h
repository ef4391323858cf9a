#pragma once
// "充值历史": the top-ups of one wash card, newest first.

#include <QDialog>

class ListGrid;
class QLabel;

class TForm_xcmr_czls : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_czls(QWidget *parent = nullptr);
    // Raises DbError.
    void setCard(const QString &kh);

private:
    QLabel *Label1;
    ListGrid *DBGridEh1;
};
