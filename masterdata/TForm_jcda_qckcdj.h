#pragma once
// The opening-stock screen "期初库存登记": an entry form for one part at the
// top, the shop's opening rows below; search, edit (in the stock-line
// dialog), delete, export and print. Entry ends when a receipt has posted
// or once opening stock is initialised.

#include "masterdata/PartNameTarget.h"
#include "masterdata/StockLineOpener.h"

#include <QDialog>
#include <memory>

class ChosenRow;
class ListGrid;
class QPushButton;
class StockLineFields;
struct StockFilter;

class TForm_jcda_qckcdj : public QDialog, public StockLineOpener, public PartNameTarget {
    Q_OBJECT
public:
    explicit TForm_jcda_qckcdj(QWidget *parent = nullptr);
    ~TForm_jcda_qckcdj() override;

    // Gates the buttons, switches entry off by csh_kc and by a posted
    // receipt (with its message), fills the lists; the list stays empty.
    void FormShow();

    void Btn_saveClick();
    void BtnSearchClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void BtnXlsClick();
    void BtnPrintClick();

    // The list again: the same search at the same row, or (closed or empty)
    // all opening rows of the shop.
    void qckc_fresh();
    // The shop's opening rows that meet `filter`, in id order.
    void showOpeningRows(const StockFilter &filter);

    ListGrid *grid() const { return m_grid; }

    void stockLineSaved(qint64 id) override;
    QLineEdit *partNameEdit() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasRows() const;

    std::unique_ptr<StockLineFields> m_fields;
    QPushButton *m_save, *m_close;
    QPushButton *m_search, *m_edit, *m_delete, *m_xls, *m_print, *m_exit;
    ListGrid *m_grid;
    ChosenRow *m_chosen;
};
