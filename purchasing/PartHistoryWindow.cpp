#include "purchasing/PartHistoryWindow.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartHistoryWindow::PartHistoryWindow(const QString &objectName, const QString &caption, const QString &view,
                                     const QString &partyColumn, const QString &partyCaption,
                                     const QList<GridColumn> &columns, QWidget *parent)
    : QDialog(parent), m_view(view), m_partyColumn(partyColumn)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_party = new QLineEdit(this);
    m_party->setObjectName(partyColumn);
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
    m_party->setText(party());
    SqlCondition cond = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode);
    const QList<QPair<QString, QString>> fields = {{m_partyColumn, m_party->text()},
                                                   {QStringLiteral("pjbm"), PartCode},
                                                   {QStringLiteral("pjmc"), PartName},
                                                   {QStringLiteral("cx"), PartModel},
                                                   {QStringLiteral("cd"), PartOrigin},
                                                   {QStringLiteral("ck"), PartWarehouse}};
    for (const auto &f : fields)
        if (!f.second.isEmpty())
            cond = cond && SqlCondition::equals(f.first, f.second);
    ListSource src;
    src.from = m_view;
    src.where = cond && m_dates->condition(QStringLiteral("ywrq"));
    src.orderBy = QStringLiteral("id ASC");
    m_grid->open(src);
}

void PartHistoryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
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
        Btn_cx->click();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)
        return;
    QDialog::keyPressEvent(event);
}
