#pragma once
// The history of one part: every line of a view of current and archived
// documents whose part fields equal the ones the caller set (an empty field
// adds no condition), optionally of one party, within the date pair.
// TForm_jhgl_rkd_lscx ("入库历史", purchase lines and the supplier) and
// TForm_xsgl_xsd_lscx ("出库历史", sales lines and the customer) are this
// window over their view. The caller sets the public fields (or setPart),
// runs query() (the list opens over the whole history) and shows the window;
// screens of other subsystems open them by key with the part in the
// ScreenSettings and runQuery.

#include "purchasing/PurchaseLists.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
struct GridColumn;
class QLineEdit;
class QPushButton;

class PartHistoryWindow : public QDialog {
    Q_OBJECT
public:
    QString PartCode, PartName, PartModel, PartOrigin, PartWarehouse;

    // 查询[F1]: the party box is set back to the caller's party first.
    void query();
    // The opener's part and its running of the query.
    void setPart(const PartQuery &part);
    void runQuery() { query(); }

protected:
    // `partyBox` names the party box (its column's name).
    PartHistoryWindow(const QString &objectName, const QString &caption, const QString &partyBox,
                      const QString &partyCaption, const QList<GridColumn> &columns, QWidget *parent);
    virtual QString party() const = 0;
    // The lines of the window's documents that meet `f`.
    virtual ListSource lines(const PartLinesFilter &f) const = 0;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_party;
    DateRangeFilter *m_dates;
    ListGrid *m_grid;
    QPushButton *Btn_cx;
    bool m_shown = false;
};
