#pragma once
// "工资支付查询": wage payments by employee, handler, method, payment state,
// year, month range, payment date and shops; delete, print, export.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TXSpaceMutiSelectComboBox;
struct WageQuery;

class TForm_zwgl_gzhs_gzzfcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_gzhs_gzzfcx(QWidget *parent = nullptr);

    void FormShow();

    void Btn_cxClick(); // 查询[F1]
    void Btn_1Click();  // 删除
    void Btn_2Click();  // 打印
    void Btn_3Click();  // 导出

    // The filters as the screen holds them.
    WageQuery query() const;
    ListGrid *grid() const { return GridEh_gz; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *ygxm, *nf;
    QComboBox *jbr, *zffs, *gzzt;
    QSpinBox *yf1, *yf2;
    TXSpaceMutiSelectComboBox *zfdm;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3, *Btn_close;
    ListGrid *GridEh_gz;
    QString m_year;
    bool m_shown = false;
};
