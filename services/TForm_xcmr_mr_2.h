#pragma once
// "次卡消费": spends one use of each item ticked on a counted card. The
// ticks belong to this screen alone; the settlement spends every ticked use
// in one transaction, all or nothing.

#include <QDialog>
#include <memory>

class ConsumptionNumber;
class CurrencyEdit;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xcmr_mr_2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_mr_2(QWidget *parent = nullptr);
    ~TForm_xcmr_mr_2() override;

    void FormShow();
    void khChange();
    void khExit();
    void RzBitBtn4Click(); // 结款[F1]
    QString number() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void tickChanged(int row);

    QLineEdit *ywdh, *kh, *cph;
    QComboBox *klx;
    CurrencyEdit *zk;
    QDateEdit *ywrq;
    ListGrid *GridEh_xm;
    QPushButton *RzBitBtn4;
    TForm_search_grid *m_pick;
    std::unique_ptr<ConsumptionNumber> m_number;
    bool m_shown = false;
    bool m_undoingTick = false;
};
