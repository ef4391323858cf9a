#pragma once
// The search dialog "查询" of the opening receivables or payables: code,
// name (text or pinyin initials, with the pick list), salesman, the
// date pair and remarks; settled items are found too.

#include "masterdata/ArchiveLists.h"

#include <QDialog>
#include <memory>

class DateRangeFilter;
class FormFields;
class TForm_search_grid;

class OpeningBalanceSearch : public QDialog {
    Q_OBJECT
public:
    ~OpeningBalanceSearch() override;

    void FormShow();
    // The filled boxes and ticked dates (accepted by 查询[F1]).
    OpeningBalanceFilter filter() const;

protected:
    OpeningBalanceSearch(BalanceSide side, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    BalanceSide m_side;
    std::unique_ptr<FormFields> m_fields;
    DateRangeFilter *m_dates;
};
