#pragma once
// "旧单转入": the recall dialog of the purchase entry screens. One tab
// reopens a parked (or, for approvers, an awaiting) document of the screen's
// kind; the goods receipt's dialog also takes over purchase orders, whole
// or in part; the last tab imports lines from a workbook (.xlsx, .xls,
// .csv) read by the program itself. TForm_jhgl_rkd_jd, TForm_jhgl_dhd_jd,
// TForm_jhgl_dbd_jd and TForm_jhgl_thd_jd (the parked page only) are this
// dialog for their screen.

#include "toolkit/RecallDialog.h"
#include "toolkit/SpreadsheetReader.h"

#include <QHash>

class PurchaseEntryScreen;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class PurchaseRecallDialog : public RecallDialog {
    Q_OBJECT
public:
    PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, bool withOrders, QWidget *parent = nullptr);
    // The pages besides "暂存转入": the order transfer and the import.
    struct Pages {
        bool orders = false;
        bool import = true;
        QString partyCaption = QStringLiteral("供应商名称:"); // the supplier filter's caption
    };
    PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, Pages pages, QWidget *parent = nullptr);

    PurchaseEntryScreen *screen() const { return m_screen; }
    void queryParked();  // 查询[F1] of "暂存转入"
    void queryOrders();  // 查询[F1] of "订单转入"
    void reopenChosen(); // double click on a parked document
    void transferWhole();  // 整单转入
    void transferPart();   // 部分转入
    void orderDetail();    // 订单明细
    void chooseFile();     // the file button
    void uploadOrImport(); // Btn_sc_dr: 上传, then 导入

private:
    QWidget *buildExcelTab();
    void upload();
    void import();

    PurchaseEntryScreen *m_screen;
    RecallPage m_parked, m_orders;
    QLineEdit *excel_path = nullptr;
    QRadioButton *R_wsh;
    ListGrid *GridEh_zc, *GridEh_dd = nullptr;
    QPushButton *Btn_zdzr = nullptr, *Btn_sc_dr = nullptr;
    QSpinBox *e_page = nullptr;
    QHash<QString, QComboBox *> m_map;
    SheetData m_sheet;
};
