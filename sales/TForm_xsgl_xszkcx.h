#pragma once
// "销售追款查询": settled sales documents still owing money that are being
// chased, with their repayment dates. The user moves a repayment date or
// stops chasing a document. The main menu opens it with every document
// (the user starts the query); the business guide opens it with the
// documents due up to today and runs the query before it is shown.

#include "sales/SalesHistoryOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_xsgl_xszkcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xszkcx(QWidget *parent = nullptr);

    void setFilter(const DocumentFilter &filter) { m_opener = filter; }
    void runQuery() { Btn_cxClick(); }

    void Btn_cxClick();  // 查询[F1]
    void Btn_1Click();   // 重设日期
    void Btn_2Click();   // 停止追款
    void Btn_3Click();   // 导出

    ListGrid *grid() const { return GridEh_xszk; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    DocumentFilter m_opener = DocumentFilter::all();
    bool m_shown = false;
    QLineEdit *khmc;
    DateRangeFilter *m_dates;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3;
    ListGrid *GridEh_xszk;
    TForm_search_grid *m_pick;
};
