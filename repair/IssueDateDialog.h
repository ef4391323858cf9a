#pragma once
// The issue-date dialog "出库时间" of the order screens: a date (today when
// shown) and "出库(F1)", which issues the order's parts with that date
// (RepairLineOps::issueParts) and tells the opening screen to reopen its
// part lines. The quick order (TForm_wxgl_cksj), the requisition sheet
// (TForm_wxgl_cksj_1) and the completion screen (TForm_wxgl_cksj_2) each
// open their own member of this one design.

#include <QDialog>

class QDateEdit;
class QPushButton;
class RepairOrderView;

class IssueDateDialog : public QDialog {
    Q_OBJECT
public:
    void setOrder(RepairOrderView *view) { m_view = view; }
    void BitBtn1Click(); // 出库(F1)

protected:
    IssueDateDialog(const QString &objectName, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    RepairOrderView *m_view = nullptr;
    QDateEdit *m_cksj;
    QPushButton *m_issue;
};
