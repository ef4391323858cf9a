#pragma once
// What the labour picker and the stock-part picker share: the row of
// captioned search boxes followed by "速查[F1]" (LbB_qc) and "取消[&C]"
// (LbButton1), and the keys: Ctrl+Enter runs the quick search, PgUp moves
// into the list, Down in a search box moves into the list when it holds
// rows, Ctrl+Delete in the list does nothing.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class ListGrid;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

class PickerKit : public QObject {
public:
    // `boxes`: caption and search box, in order; `downBoxes` the boxes whose
    // Down arrow moves into the list.
    PickerKit(QDialog *picker, ListGrid *grid, const QList<QPair<QString, QWidget *>> &boxes,
              const QList<QWidget *> &downBoxes);

    QPushButton *search() const { return m_search; }
    QPushButton *cancel() const { return m_cancel; }
    QHBoxLayout *row() const { return m_row; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListGrid *m_grid;
    QPushButton *m_search, *m_cancel;
    QHBoxLayout *m_row;
};
