#pragma once
// The pages of one repair order as the order screens and queries show it,
// read only: labour lines, part lines, fee lines, the accessory checklist
// and (unless the shape leaves it out) the reception notes (customer
// statement, diagnosis). The completion
// screen, the settled-order query and the order detail viewer embed it.
//
//   auto *pages = new RepairOrderPages(this);
//   pages->load(OrderKey::ofLogin(number), fromArchive); // raises DbError
//   pages->labour()->value("id") ... the current line of a page
//
// With `fromArchive` the lines are read from the current and the archived
// tables together (the views VIEW_WXGL00n_ALL_WXGL02n, WXGL005 with
// WXGL025), so an order moved to the archive shows the same as a current one.

#include "repair/RepairOrderOps.h"

#include <QTabWidget>

class ListGrid;
class QLineEdit;
class QPlainTextEdit;

class RepairOrderPages : public QTabWidget {
    Q_OBJECT
public:
    enum Page { LabourPage = 0, PartsPage = 1, FeesPage = 2, ChecklistPage = 3, NotesPage = 4 };

    // What the embedding screen shows besides the lines themselves: a row
    // number column on the line pages, the face (开单) columns on the parts
    // page and the reception-notes page. The completion screen shows none
    // of them; the queries and the detail viewer show all.
    struct Shape {
        bool rowNumbers = true;
        bool faceColumns = true;
        bool notesPage = true;
    };
    static Shape completionShape() { return Shape{false, false, false}; }

    explicit RepairOrderPages(QWidget *parent = nullptr) : RepairOrderPages(Shape{}, parent) {}
    RepairOrderPages(const Shape &shape, QWidget *parent);

    // Shows the order's lines, checklist and reception notes (four reads
    // plus one for the notes). Raises DbError.
    void load(const OrderKey &key, bool fromArchive);
    // Reopens one page's lines at the same row (after a line dialog wrote).
    void reloadLines(Page page);
    // Closes the three line lists and empties the checklist and the notes.
    void clear();

    const OrderKey &order() const { return m_key; }
    bool isLoaded() const { return !m_key.ywdh.isEmpty(); }
    bool fromArchive() const { return m_archive; }

    ListGrid *labour() const { return m_labour; }
    ListGrid *parts() const { return m_parts; }
    ListGrid *fees() const { return m_fees; }
    // The grid of a line page; nullptr for the checklist and notes pages.
    ListGrid *grid(Page page) const;
    // The checklist mark shown in box `key` ("f1" .. "f34").
    QString mark(const QString &key) const;
    QString customerStatement() const;
    QString diagnosis() const;

private:
    OrderKey m_key;
    bool m_archive = false;
    ListGrid *m_labour, *m_parts, *m_fees;
    QList<QLineEdit *> m_checks;
    QPlainTextEdit *m_khcs = nullptr, *m_gzzd = nullptr;
};
