#pragma once
// The part-name list under the 配件名称 box of the sales part searches: every
// change of a non-empty box lists the distinct pjmc of the shop's stock rows
// whose name, pinyin initials or Wubi initials begin with the text, in name
// order; with rows the list (Grid_pjmc, 173 pixels high) shows and takes the
// focus, and an empty box hides it. In the list a double click or Enter
// copies the name into the box and hides the list, while letters, digits and
// Backspace typed there go on into the box. Down in the box moves into the
// shown list; Esc there or in the box hides it. A lookup that fails leaves
// the list as it was: it only helps while typing.

#include <QObject>

class ListGrid;
class QLineEdit;
class QWidget;

class StockNameList : public QObject {
    Q_OBJECT
public:
    // The list is made on `form`; the caller places grid() in its layout.
    StockNameList(QLineEdit *box, QWidget *form);

    ListGrid *grid() const { return m_grid; }
    bool isShown() const;
    // Hides a shown list and focuses the box; false when it was hidden.
    bool hide();

signals:
    // A name was copied into the box.
    void chosen(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list();
    void choose();

    QLineEdit *m_box;
    ListGrid *m_grid;
};
