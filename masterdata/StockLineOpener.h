#pragma once
// A screen that opens the stock-line dialog TForm_jcda_qckcda_edit on one of
// its rows: the opening-stock screen for an opening row; the goods receipt,
// the transfer in and the purchase order for a line of their document. After
// the dialog stored the row or line, it tells the opener, which shows its
// list again (for a purchase screen: its lines of JHGL002 for its document
// number, in id order, at the same row).

class StockLineOpener {
public:
    virtual ~StockLineOpener() = default;
    // The row or line `id` was stored; the dialog closes afterwards.
    virtual void stockLineSaved(qint64 id) = 0;
};
