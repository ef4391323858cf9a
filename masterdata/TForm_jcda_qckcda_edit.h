#pragma once
// The stock-line dialog "期初库存修改": edits one opening-stock row, or one
// line (JHGL002) of a goods receipt ("入库配件[修改]"), a transfer in
// ("调拨配件[修改]") or a purchase order ("订货配件[修改]").
//
//   TForm_jcda_qckcda_edit dlg(this);
//   if (RunAction([&] { dlg.open(TForm_jcda_qckcda_edit::Mode::ReceiptLine, lineId, this); }))
//       Seams::execModal(&dlg); // `this` is a StockLineOpener

#include "masterdata/OpeningStockOps.h"

#include <QDialog>
#include <memory>

class StockLineFields;
class StockLineOpener;

class TForm_jcda_qckcda_edit : public QDialog {
    Q_OBJECT
public:
    // What is edited (OpenMode "", "rkxg", "dbxg", "dhxg").
    enum class Mode {
        OpeningRow,     // "": an opening-stock row of KCGL001
        ReceiptLine,    // "rkxg": a line of the goods receipt
        TransferInLine, // "dbxg": a line of the transfer in
        OrderLine,      // "dhxg": a line of the purchase order
    };
    // The mode of an OpenMode text; OpeningRow for anything else.
    static Mode modeOf(const QString &openMode);

    explicit TForm_jcda_qckcda_edit(QWidget *parent = nullptr);
    ~TForm_jcda_qckcda_edit() override;

    // Loads the row or line `recordId` into the controls and sets the caption;
    // `opener` is told after a save. Raises DbError when it is gone.
    void open(Mode mode, qint64 recordId, StockLineOpener *opener);
    Mode mode() const { return m_mode; }
    qint64 recordId() const { return m_recordId; }

    void FormShow();
    void Btn_xgClick(); // 修改[&M]

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<StockLineFields> m_fields;
    Mode m_mode = Mode::OpeningRow;
    qint64 m_recordId = 0;
    StockLineOpener *m_opener = nullptr;
};
