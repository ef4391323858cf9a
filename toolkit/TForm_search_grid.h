#pragma once
// The pick list: a small borderless window that opens under a name box while
// the user types and offers the distinct stored values of a column that
// contain the typed text, its pinyin initials or its Wubi initials. Choosing
// a row (double click, or Enter) writes the value into the box.
//
// The values are read into memory when the list is first used and read
// again when the user enters an attached box and they are older than
// freshness() (10 seconds by default), so keystrokes never wait for the
// database. A screen that has just written such values calls refresh().
//
// Each screen owns one list and attaches its name boxes:
//   m_pick = new TForm_search_grid(this);
//   m_pick->attach(ui_khmc, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});
// Typing then shows the list, Down moves into it, Enter or a double click
// chooses, and the screen's KeyNavigator hides it on Esc.

#include "toolkit/PickIndex.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QStringListModel;
class QTableView;

struct PickSource {
    QString table; // table searched
    QString field; // column offered; field_jm and field_wbjm hold its initials
    bool pinyin = true;
    bool wubi = true;
};

class TForm_search_grid : public QWidget {
    Q_OBJECT
public:
    // The list belongs to `screen`: it stays on top of it, hides with it
    // and is freed with it.
    explicit TForm_search_grid(QWidget *screen);

    // Shows the list for the edit's text: hidden for an empty text or when
    // nothing matches, else filled, placed under the edit and shown while
    // the edit keeps the focus. The choice goes into `target` (the edit
    // itself when none). Raises DbError.
    void showFor(QLineEdit *edit, const PickSource &source, QLineEdit *target = nullptr);
    // Shows the list whenever the user types in `edit` and lets Down move
    // into it while it is visible.
    void attach(QLineEdit *edit, const PickSource &source, QLineEdit *target = nullptr);

    // Writes the current row's value into the target and hides the list;
    // does nothing while the list is empty.
    void choose();
    // Moves the focus to the first row (the Down arrow in the edit).
    void enter();

    QStringList values() const;
    QTableView *grid() const { return m_grid; }
    QLineEdit *target() const { return m_target.data(); }

    // Forgets the values read, so the next use reads them again.
    void refresh();
    void setFreshness(int milliseconds) { m_freshness = milliseconds; }
    int freshness() const { return m_freshness; }
    // The values read for a source (read now when they are not yet).
    PickIndex &indexFor(const PickSource &source);

    // Hides the visible pick lists of a screen; true when one was visible.
    static bool hideVisibleOf(QWidget *screen);

    // Most values offered at once; typing more narrows the list.
    static constexpr int kMaxValues = 500;

signals:
    void chosen(const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_screen;
    QTableView *m_grid;
    QStringListModel *m_model;
    QPointer<QLineEdit> m_edit;
    QPointer<QLineEdit> m_target;
    bool m_choosing = false;
    int m_freshness = 10000;
    QHash<QString, PickIndex> m_indexes;
    QHash<QLineEdit *, PickSource> m_sources;
};

// Shows `list` for the edit (see TForm_search_grid::showFor).
void ShowPickList(TForm_search_grid *list, QLineEdit *edit, const PickSource &source, QLineEdit *target = nullptr);
// The distinct values of source.field matching `typed` (contained in the
// field, its pinyin or its Wubi initials, without regard to case), in
// order, at most `limit`, read from the database now. Raises DbError.
QStringList PickListValues(const PickSource &source, const QString &typed, int limit = TForm_search_grid::kMaxValues);
