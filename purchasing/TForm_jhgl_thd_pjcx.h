#pragma once
// "入库退货查询": the query of the received lines a return may choose from.
// It lists the done receipt lines of the return screen's supplier (with
// "查询调拨单" every kind but orders) under the typed filters into the
// screen's source list (ReturnLineOps::receivedLines).

#include <QDialog>

class DateRangeFilter;
class PurchaseEntryScreen;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_jhgl_thd_pjcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_thd_pjcx(PurchaseEntryScreen *screen, QWidget *parent = nullptr);

    void query(); // 查询[F1]

protected:
    void showEvent(QShowEvent *event) override;

private:
    PurchaseEntryScreen *m_screen;
    QLineEdit *ywdh, *pjbm, *pjmc, *gysmc;
    QComboBox *cx, *cd;
    DateRangeFilter *m_dates;
    QCheckBox *C_dbd;
    QPushButton *Btn_1, *Btn_2;
    bool m_shown = false;
};
