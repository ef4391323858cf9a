#pragma once
// The row the user chose in a list grid, kept by its id. Editing and
// deleting act on this row. When the list is read again (after a save, or
// newest-first lists after an insert) the cursor is put back on the same
// record rather than on the same row number, which may now show another
// record; when the record is gone, no row is chosen and none is highlighted.
//
//   m_chosen = new ChosenRow(grid);
//   m_chosen->load([&] { RefreshQuery(grid, "JCDA003", {}, "id DESC"); });
//   if (m_chosen->id()) ... act on row m_chosen->id() ...

#include <QObject>
#include <functional>

class ListGrid;

class ChosenRow : public QObject {
    Q_OBJECT
public:
    explicit ChosenRow(ListGrid *grid, const QString &idField = QStringLiteral("id"));

    // The id of the chosen record; 0 when none is chosen.
    qint64 id() const { return m_id; }
    // The grid row showing the chosen record; -1 when none.
    int row() const;
    // Runs `load` (which opens or reloads the grid) and puts the cursor back
    // on the chosen record, or on no row when it is no longer listed.
    void load(const std::function<void()> &load);
    // When no record is chosen and the grid has rows, chooses the first row
    // (a list just opened starts on its first row, as the user sees it).
    void chooseFirstIfNone();
    // "删除" on the chosen record: without one it asks for a choice and
    // deletes nothing; else asks "您确定要删除此条记录吗？" and on Yes runs
    // `remove` with its id (which returns the refusal to show, or an empty
    // text), then reads the grid again. Errors are shown by RunAction.
    void deleteChosen(const std::function<QString(qint64 id)> &remove);

private:
    void takeRow(int row);

    ListGrid *m_grid;
    QString m_idField;
    qint64 m_id = 0;
    bool m_loading = false;
};
