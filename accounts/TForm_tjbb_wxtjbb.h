#pragma once
// "维修统计报表": settled repair orders with their settlement amounts; the
// detail tabs show the labour, parts, fees, accessory checklist and
// reception notes of the order under the cursor, read when the current row
// changes to another order.

#include "accounts/StatisticsOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RecordModeBox;

class TForm_tjbb_wxtjbb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_tjbb_wxtjbb(QWidget *parent = nullptr);

    void FormShow();
    void Btn_cxClick();    // 查询[F1]
    void Btn_1Click();     // 打印
    void Btn_3Click();     // 导出
    void Btn_clearClick(); // 清除[&C]

    ListGrid *grid() const { return GridEh_jccl; }
    RepairOrderFilter filter() const;
    // The order whose details the tabs show; empty when none.
    QString detailOrder() const { return m_detailOrder; }
    // How often the detail tabs were read (each change of order once).
    int detailReads() const { return m_detailReads; }

    // Accessory boxes f1 .. f34 with their labels.
    static const QStringList &accessoryLabels();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void followCursor();
    void clearDetails();

    QList<QPair<QString, QWidget *>> m_boxes; // box name, line edit or combo
    QComboBox *fkzt;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    RecordModeBox *m_mode;
    QPushButton *Btn_cx, *Btn_1, *Btn_3, *Btn_clear;
    ListGrid *GridEh_jccl, *GridEh_wxxm, *GridEh_wxcl, *GridEh_fjfy;
    QList<QLineEdit *> m_accessories;
    QPlainTextEdit *khcs, *gzzd;
    QTabWidget *m_details;
    QString m_detailOrder;
    int m_detailReads = 0;
    bool m_shown = false;
};
