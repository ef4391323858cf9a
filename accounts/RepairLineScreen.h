#pragma once
// The four repair line statistics (labour items, commission, materials,
// extra fees): one screen over one kind of order line of settled orders,
// current, archived or both.

#include "accounts/StatisticsOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/TForm_search_grid.h"

#include <QDialog>
#include <optional>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QPushButton;
class RecordModeBox;

struct RepairLineScreenSpec {
    const RepairLineStat *stat = nullptr;
    QString objectName, caption, templateName;
    QString countField, countTemplate;
    QStringList sums, hidden;
    struct Box {
        QString name, column, label;
        std::optional<ComboSource> list{}; // a drop-down filled from this source
        std::optional<PickSource> pick{};  // the pick list under a typed box
    };
    QList<Box> boxes;
    QStringList cleared;     // boxes 取消 empties (with the dates reset); none: 取消 does nothing
    QString dateLabel;

    // The filter boxes of the labour and commission statistics.
    static QList<Box> labourBoxes();
    // The vehicle register's plates, offered under a plate box.
    static PickSource plates();
};

class RepairLineScreen : public QDialog {
    Q_OBJECT
public:
    RepairLineScreen(const RepairLineScreenSpec &spec, QWidget *parent);

    void FormShow();
    void Btn_cxClick();      // 查询[F1]
    void Btn_1Click();       // 打印
    void Btn_3Click();       // 导出
    void RzBitBtn1Click();   // 取消[&C]

    ListGrid *grid() const { return m_grid; }
    RepairLineFilter filter() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    RepairLineScreenSpec m_spec;
    QList<QWidget *> m_boxes;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_match;
    RecordModeBox *m_mode;
    QPushButton *Btn_cx, *Btn_1, *Btn_3, *RzBitBtn1;
    ListGrid *m_grid;
    bool m_shown = false;
};
