/*
 * Builds a search window of one party box, a date pair and a grid, and leaves the party's value
 * and the data source to subclasses through party() and lines(). The part fields and the dates are
 * packed into one filter by query(), and lines() turns that into what the grid opens. Callers run
 * query() before the window is shown, while the date pair is first reset in showEvent(), so the
 * first list uses the limits held before that reset.
 */
#include "purchasing/PartHistoryWindow.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartHistoryWindow::PartHistoryWindow(const QString &objectName, const QString &caption, const QString &partyBox,
                                     const QString &partyCaption, const QList<GridColumn> &columns, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_party = new QLineEdit(this);
    m_party->setObjectName(partyBox);
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    top->addWidget(new QLabel(partyCaption, this));
    top->addWidget(m_party, 1);
    top->addWidget(m_dates);
    top->addWidget(Btn_cx);
    root->addLayout(top);
    m_grid = new ListGrid(QStringLiteral("GridEh_lscx"), this);
    m_grid->setColumns(columns);
    m_grid->setSortingEnabled(false);
    root->addWidget(m_grid, 1);
    resize(900, 480);
    connect(Btn_cx, &QPushButton::clicked, this, [this] { RunAction([this] { query(); }); });
}

void PartHistoryWindow::setPart(const PartQuery &part)
{
    PartCode = part.code;
    PartName = part.name;
    PartModel = part.model;
    PartOrigin = part.origin;
    PartWarehouse = part.warehouse;
}

void PartHistoryWindow::query()
{
    // Text typed into the party box is overwritten here, so the filter below always carries what
    // party() returns.
    m_party->setText(party());
    PartLinesFilter f;
    f.party = m_party->text();
    // Filled by position: the order must follow the fields of PartQuery, as a swap of two strings
    // still compiles.
    f.part = {PartCode, PartName, PartModel, PartOrigin, PartWarehouse};
    m_dates->limits(f.from, f.to);
    m_grid->open(lines(f));
}

void PartHistoryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Later shows keep the dates the user has chosen.
    m_shown = true;
    m_dates->reset();
}

void PartHistoryWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        // Going through the button keeps the query inside the RunAction of its click handler.
        Btn_cx->click();
        return;
    }
    // Ctrl+Delete is swallowed here and reaches neither QDialog nor the parent.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)
        return;
    QDialog::keyPressEvent(event);
}
