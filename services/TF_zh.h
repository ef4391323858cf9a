#pragma once
// "综合查询": the combined query of the insurance policies by policy
// numbers, plate, insured person, payment and date, with edit, delete,
// collection and the copy of the list into a new workbook.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_zh : public QDialog {
    Q_OBJECT
public:
    explicit TF_zh(QWidget *parent = nullptr);

    void BitBtn_searchClick(); // 查询[F1]
    void BitBtn2Click();       // 清空
    void BitBtn1Click();       // 修改 (also a double click)
    void Button1Click();       // 删除
    void Button3Click();       // 导出EXCEL
    void Button4Click();       // 结款

    ListGrid *grid() const { return m_policies; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool hasRows() const;
    qint64 currentId() const;

    QLineEdit *sybxdh, *ch, *jqxdh, *bbxr;
    QRadioButton *fkfs_1, *fkfs_0, *fkfs_all;
    DateRangeFilter *m_dates;
    QPushButton *BitBtn_search, *BitBtn2, *BitBtn1, *Button1, *Button3, *Button4, *Button2;
    ListGrid *m_policies;
};
