/*
 * Picks a mechanic and assigns him to one labour line or to all lines of an order. Two grids work
 * together: the dialog's own list gives the mechanic, and the caller's labour grid, borrowed
 * through setOpener, gives the line. setOpener has to be called before the dialog is shown, as the
 * assigning and stepping buttons do nothing without that grid. The three filter boxes reopen the
 * mechanic list as their text changes, and the first showing fills the team box and lists without
 * a filter.
 */
#include "repair/TForm_wxgl_pgd_pg.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "repair/StagedOrderOps.h"
#include "repair/TForm_wxgl_ygzldy_add.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_pgd_pg::TForm_wxgl_pgd_pg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_pgd_pg"));
    setWindowTitle(QStringLiteral("选择派工人员"));
    auto *root = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    root->addLayout(filters);
    m_xm = new QLineEdit(this);
    m_xm->setObjectName(QStringLiteral("xm"));
    m_gh = new QLineEdit(this);
    m_gh->setObjectName(QStringLiteral("gh"));
    m_wxbz = new QComboBox(this);
    m_wxbz->setObjectName(QStringLiteral("wxbz"));
    m_wxbz->setEditable(true);
    filters->addWidget(new QLabel(QStringLiteral("姓名"), this), 0, 0);
    filters->addWidget(m_xm, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("工号"), this), 0, 2);
    filters->addWidget(m_gh, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("班组"), this), 0, 4);
    filters->addWidget(m_wxbz, 0, 5);
    auto *all = MakeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("全查"));
    all->setToolTip(QStringLiteral("快捷键:F1"));
    filters->addWidget(all, 0, 6);
    m_list = new ListGrid(QStringLiteral("GridEh_pgry"), this);
    m_list->setColumns({GridColumn::text("gh", "工号"), GridColumn::text("xm", "姓名"), GridColumn::text("wxbz", "班组")});
    root->addWidget(m_list, 1);
    QPushButton *btn1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("派工"));
    QPushButton *again = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("继续派工[&X]"));
    QPushButton *btn2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("全部派工"));
    QPushButton *prev = MakeButton(this, QStringLiteral("ButPrv"), QStringLiteral("上一条"));
    QPushButton *next = MakeButton(this, QStringLiteral("ButNext"), QStringLiteral("下一条"));
    QPushButton *add = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("新增人员"));
    root->addLayout(MakeButtonRow({btn1, again, btn2, prev, next, add}));

    connect(btn1, &QPushButton::clicked, this, &TForm_wxgl_pgd_pg::assign);
    // Both buttons run the same slot: assign leaves the dialog open, so the user can step to
    // another line and go on.
    connect(again, &QPushButton::clicked, this, &TForm_wxgl_pgd_pg::assign);
    connect(btn2, &QPushButton::clicked, this, &TForm_wxgl_pgd_pg::assignAll);
    connect(m_list, &ListGrid::rowActivated, this, &TForm_wxgl_pgd_pg::assign);
    connect(all, &QPushButton::clicked, this, &TForm_wxgl_pgd_pg::showAll);
    RouteToButton(new QShortcut(QKeySequence(Qt::Key_F1), this), all);
    connect(add, &QPushButton::clicked, this, &TForm_wxgl_pgd_pg::addMechanic);
    // Stepping moves the row in the caller's grid and stops at either end. With 5 rows the last
    // index is 4, and 4 + 1 < 5 fails, so next stays put; previous stays put at row 0.
    connect(prev, &QPushButton::clicked, this, [this] {
        if (m_labour && m_labour->currentRow() > 0)
            m_labour->setCurrentRow(m_labour->currentRow() - 1);
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_labour && m_labour->currentRow() + 1 < m_labour->rowCount())
            m_labour->setCurrentRow(m_labour->currentRow() + 1);
    });
    // Each box passes itself to filter, which tells by the pointer whose text changed. The event
    // filter uses m_list, so it is installed only after the list exists.
    for (QLineEdit *e : {m_xm, m_gh}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { filter(e); });
    }
    m_wxbz->installEventFilter(this);
    // A null pointer stands for the team box. The edit text is watched, so a typed team filters as
    // well as a chosen one.
    connect(m_wxbz, &QComboBox::editTextChanged, this, [this] { filter(nullptr); });
}

// Keeps a plain pointer to the grid without taking ownership; the grid has to outlive the dialog.
// The state is the one shown when the dialog was opened and is passed unchanged with each
// assignment.
void TForm_wxgl_pgd_pg::setOpener(const QString &openMode, const OrderKey &order, const QString &shownState, ListGrid *labour)
{
    m_openMode = openMode;
    m_order = order;
    m_shownState = shownState;
    m_labour = labour;
}

void TForm_wxgl_pgd_pg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        // Filling the combo can change its edit text, which would start a filter query for a team
        // nobody chose. Signals stay blocked until the box is blank again, and the unfiltered open
        // below is then the single query.
        const QSignalBlocker block(m_wxbz);
        FillComboFromTable(m_wxbz, ComboSource::repairList(QStringLiteral("维修班组")));
        m_wxbz->setCurrentIndex(-1);
        m_wxbz->setEditText(QString());
        m_list->open(StagedOrderOps::mechanicSource({}));
    });
}

// Combines all three boxes as they stand, untrimmed, whereas filter uses the name or the number
// but not both.
void TForm_wxgl_pgd_pg::refreshMechanics()
{
    RunAction([this] { m_list->open(StagedOrderOps::mechanicSource({m_xm->text(), m_gh->text(), m_wxbz->currentText()})); });
}

void TForm_wxgl_pgd_pg::showAll()
{
    // The boxes are emptied with their signals blocked, so filter is not called for each one and
    // the list is opened once, without conditions.
    for (QLineEdit *e : {m_xm, m_gh}) {
        const QSignalBlocker block(e);
        e->clear();
    }
    {
        const QSignalBlocker block(m_wxbz);
        m_wxbz->setCurrentIndex(-1);
        m_wxbz->setEditText(QString());
    }
    RunAction([this] { m_list->open(StagedOrderOps::mechanicSource({})); });
}

void TForm_wxgl_pgd_pg::filter(QLineEdit *box)
{
    // Each filter acts on a change of its own text while that text is not
    // blank; the name and number filters also narrow by the team box.
    MechanicFilter f;
    // With team A chosen, typing a name queries that name within team A, and any text in the
    // number box is left out. A box that becomes blank returns early, so the list keeps its
    // previous rows instead of widening.
    f.wxbz = m_wxbz->currentText().trimmed();
    if (box == m_xm) {
        if (m_xm->text().trimmed().isEmpty())
            return;
        f.xm = m_xm->text().trimmed();
    } else if (box == m_gh) {
        if (m_gh->text().trimmed().isEmpty())
            return;
        f.gh = m_gh->text().trimmed();
    } else if (f.wxbz.isEmpty()) {
        return;
    }
    RunAction([&] { m_list->open(StagedOrderOps::mechanicSource(f)); });
}

// Returns false and leaves m untouched when there is no row to read. tcbl is read from the row
// although the grid has no column for it, so the list's source must go on supplying it.
bool TForm_wxgl_pgd_pg::currentMechanic(Mechanic &m) const
{
    if (!m_list->isOpen() || m_list->isEmpty())
        return false;
    m.xm = m_list->text(QStringLiteral("xm"));
    m.wxbz = m_list->text(QStringLiteral("wxbz"));
    m.tcbl = m_list->dec(QStringLiteral("tcbl"));
    return true;
}

// Needs a row in both grids. The labour line is found by its id, and the reload afterwards shows
// the new mechanic in the caller's grid; it is skipped if the assignment fails.
void TForm_wxgl_pgd_pg::assign()
{
    Mechanic m;
    if (!currentMechanic(m) || !m_labour || !m_labour->isOpen() || m_labour->isEmpty())
        return;
    RunAction([&] {
        StagedOrderOps::assignMechanic(m_order, m_shownState, m_labour->value(QStringLiteral("id")).toLongLong(), m);
        m_labour->reload();
    });
}

// Works on the order as a whole, so no current labour row is needed. The dialog closes only when
// the assignment and the reload both succeed; otherwise it stays open with the mechanic still
// selected.
void TForm_wxgl_pgd_pg::assignAll()
{
    Mechanic m;
    if (!currentMechanic(m) || !m_labour)
        return;
    if (RunAction([&] {
            StagedOrderOps::assignMechanicToAll(m_order, m_shownState, m);
            if (m_labour->isOpen())
                m_labour->reload();
        }))
        accept();
}

void TForm_wxgl_pgd_pg::addMechanic()
{
    TForm_wxgl_ygzldy_add dlg(this);
    // If preparing the form fails it is not shown at all. It gets this dialog as its opener before
    // it runs modally.
    if (!RunAction([&] { dlg.setRecordId(0); }))
        return;
    dlg.setOpener(TForm_wxgl_ygzldy_add::Opener::Dispatch, this);
    Seams::execModal(&dlg);
}

bool TForm_wxgl_pgd_pg::eventFilter(QObject *watched, QEvent *event)
{
    // The down key in a filter box moves the focus to the mechanic list, provided it has rows.
    // Returning true consumes the key, so the team box does not also step to its next entry, which
    // would change the filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && !m_list->isEmpty()
        && (watched == m_xm || watched == m_gh || watched == m_wxbz)) {
        m_list->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
