#pragma once
// The search dialog "查询" of the opening-stock screen: part code, name
// (text or pinyin initials, with the pick list), model, origin, warehouse
// and category, each met when the column contains the typed text.

#include "stock/StockFilter.h"

#include <QDialog>
#include <memory>

class FormFields;
class TForm_search_grid;

class TForm_jcda_qckcda_search : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_qckcda_search(QWidget *parent = nullptr);
    ~TForm_jcda_qckcda_search() override;

    void FormShow();
    // The filled boxes, each contained (accepted by 查询[F1]).
    StockFilter filter() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<FormFields> m_fields;
    TForm_search_grid *m_pick;
};
