#pragma once
// "旧单转入": the recall dialog of the sales family (TForm_xsgl_xsd_jd and
// its twins TForm_xsgl_bjd_jd, TForm_xsgl_dbd_jd by SalesDialogKind). The
// page "暂存转入" brings a parked, done or pending document of the screen's
// kind back into the screen; the sales order's page "报价转入" converts a
// quotation into the screen's sales order, wholly or line by line
// (TForm_xsgl_xsd_jd_bj), and shows a quotation's lines with the sales lines
// made from it (TForm_xsgl_xsd_jd_mx).

#include "sales/SalesDialogKind.h"
#include "toolkit/RecallDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class SalesEntryScreen;

class SalesRecallDialog : public RecallDialog {
    Q_OBJECT
public:
    explicit SalesRecallDialog(SalesEntryScreen *screen, QWidget *parent = nullptr);

    SalesEntryScreen *screen() const { return m_screen; }
    void queryRecall();      // 查询[F1] of "暂存转入"
    void queryQuotations();  // 查询[F1] of "报价转入"
    void recallChosen();     // double click on a document
    void convertWhole();     // 整单转入
    void convertPart();      // 部分转入
    void quotationDetail();  // 报价明细

private:
    SalesEntryScreen *m_screen;
    const SalesDialogKind &m_kind;
    RecallPage m_recall, m_quotations;

public:
    QLineEdit *khmc, *ywdh, *khmc_bj = nullptr, *ywdh_bj = nullptr;
    QRadioButton *R_zc, *R_ck, *R_wsh;
    QPushButton *Btn_save, *Btn_ddzr = nullptr, *Btn_6 = nullptr, *RzBitBtn1 = nullptr, *RzBitBtn2 = nullptr;
    ListGrid *GridEh_zc, *GridEh_bj = nullptr;
};
