#pragma once
// The sales documents of one kind not finished yet: temporary ones (saved,
// neither settled nor sent for approval) or ones awaiting approval, with the
// lines of the selected document. Nothing is written here; a document is
// reopened on its own screen through that screen's recall.

#include "sales/SalesHistoryOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class OpenSalesScreen : public QDialog {
    Q_OBJECT
public:
    // state: "1" temporary, "3" awaiting approval.
    OpenSalesScreen(const QString &objectName, const QString &state, QWidget *parent);

    void setDocumentKind(const QString &kind);
    QString documentKind() const { return m_kind; }

    void FormShow();
    void Btn_searchClick();
    void Btnmx_3Click();   // 导出主表
    void RzBitBtn1Click(); // 导出明细
    void Btn_clearClick();

    ListGrid *grid() const { return GridEh_xsd; }
    ListGrid *gridMx() const { return GridEh_xsd_mx; }
    OpenSalesFilter filter() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The lines follow the current head; read on a change of row only.
    void loadLines();

    QString m_state;
    QString m_kind = QStringLiteral("XS");
    QString m_linesOf;
    bool m_shown = false;
    TForm_search_grid *m_pick;
    QLineEdit *ywdh, *khmc;
    QComboBox *zdy, *ywy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    QPushButton *Btn_search, *Btnmx_3, *RzBitBtn1, *Btn_clear;
    ListGrid *GridEh_xsd, *GridEh_xsd_mx;
};
