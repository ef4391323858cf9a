#pragma once
// "费用开支": the expense book, a list with a search, add, change, delete,
// print and export. The other-income book (TForm_zwgl_qtsr) is the same
// screen over the other kind of entry.

#include "accounts/MoneyBook.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_zwgl_fykz_add;

class TForm_zwgl_fykz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_fykz(QWidget *parent = nullptr) : TForm_zwgl_fykz(MoneyBook::expenses(), parent) {}

    // Gates the buttons, the last seven days ticked, the method list.
    void FormShow();

    void Btn_cxClick();     // 查询[F1]
    void RzBitBtn1Click();  // 清除[&C]
    void BtnNewClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void BtnPrintClick();
    void BtnXlsClick();

    ListGrid *grid() const { return m_grid; }
    const MoneyBook &book() const { return m_book; }

protected:
    TForm_zwgl_fykz(const MoneyBook &book, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    bool hasRows() const;
    void openDialog(qint64 id);
    void refreshAfterSave();

    MoneyBook m_book;
    QLineEdit *fymc;
    QComboBox *zffs;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *RzBitBtn1;
    QPushButton *BtnNew, *BtnEdit, *BtnDelete, *BtnPrint, *BtnXls, *BtnExit;
    ListGrid *m_grid;
    bool m_shown = false;
};
