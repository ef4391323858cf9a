/*
 * Keeps the chosen record as an id and finds its row again by scanning the model when one is
 * needed. Grid signals set the id through takeRow(); load() mutes the row-change signal while the
 * list is refilled, then moves the cursor or drops the choice. deleteChosen() reloads by the same
 * path.
 */
#include "masterdata/ChosenRow.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QItemSelectionModel>

ChosenRow::ChosenRow(ListGrid *grid, const QString &idField) : QObject(grid), m_grid(grid), m_idField(idField)
{
    // A row becomes chosen when the user moves onto it (click, keys) or
    // double-clicks it; the grid's own moves while loading do not count.
    connect(grid, &ListGrid::currentRowChanged, this, [this](int row) {
        if (!m_loading)
            takeRow(row);
    });
    connect(grid, &ListGrid::rowActivated, this, [this](int row) { takeRow(row); });
}

void ChosenRow::takeRow(int row)
{
    // A row outside the grid, such as -1, gives 0, the mark for no choice.
    m_id = (row >= 0 && row < m_grid->rowCount()) ? m_grid->listModel()->value(row, m_idField).toLongLong() : 0;
}

int ChosenRow::row() const
{
    if (m_id == 0 || !m_grid->isOpen())
        return -1;
    const ListModel *model = m_grid->listModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->value(r, m_idField).toLongLong() == m_id)
            return r;
    }
    return -1;
}

void ChosenRow::load(const std::function<void()> &load)
{
    m_loading = true;
    try {
        load();
    } catch (...) {
        // Without this reset a failed load would leave the user's later moves ignored.
        m_loading = false;
        throw;
    }
    const int r = row();
    if (r >= 0) {
        m_grid->setCurrentRow(r);
    } else {
        m_id = 0;
        m_grid->selectionModel()->clear();
    }
    m_loading = false;
}

void ChosenRow::chooseFirstIfNone()
{
    if (m_id == 0 && m_grid->isOpen() && m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void ChosenRow::deleteChosen(const std::function<QString(qint64 id)> &remove)
{
    if (!RequireChosenRow(m_id != 0 && m_grid->isOpen() && m_grid->rowCount() > 0, RowAction::Delete))
        return;
    // Taken before the question, so the record removed is the one chosen when the user asked.
    const qint64 id = m_id;
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        const QString refused = remove(id);
        // A refusal does not stop the reload; an exception from remove() does.
        if (!refused.isEmpty())
            ShowMessageBox(refused);
        load([this] { m_grid->reload(); });
    });
}
