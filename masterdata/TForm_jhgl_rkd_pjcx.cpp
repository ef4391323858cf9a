/*
 * Looks up a part name while the user types and hands the chosen one to the screen that opened the
 * picker. Each change of the text restarts a short timer, and its timeout queries PartNameOps into
 * the grid. The event filter lets the edit and the grid act as one control: characters typed in
 * the grid go to the edit, and Down in the edit moves to the grid. Choosing first runs a search
 * that is still waiting, so the name comes from the list for the latest text. openFor wraps this
 * in one modal call for the openers.
 */
#include "masterdata/TForm_jhgl_rkd_pjcx.h"

#include "masterdata/PartNameOps.h"
#include "masterdata/PartNameTarget.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TForm_jhgl_rkd_pjcx::TForm_jhgl_rkd_pjcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jhgl_rkd_pjcx"));
    setWindowTitle(QStringLiteral("配件名称查询"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    pjmc = new QLineEdit(this);
    pjmc->setObjectName(QStringLiteral("pjmc"));
    GridEh_pjmc = new ListGrid(QStringLiteral("GridEh_pjmc"), this);
    GridEh_pjmc->setColumns({GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 220)});
    GridEh_pjmc->horizontalHeader()->hide();
    GridEh_pjmc->horizontalHeader()->setStretchLastSection(true);

    // start() on a running single-shot timer begins the interval again. Keys at 0, 100 and 200 ms
    // therefore lead to one search at 350 ms, not three.
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kSearchPause);
    connect(m_pause, &QTimer::timeout, this, [this] { RunAction([this] { search(); }); });
    connect(pjmc, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty()) { // nothing to wait for: the list closes at once
            m_pause->stop();
            search();
        } else {
            m_pause->start();
        }
    });
    connect(GridEh_pjmc, &ListGrid::rowActivated, this, [this] { RunAction([this] { choose(); }); });
    // Both widgets need the filter: without it the grid would not pass typed characters on, and
    // Enter in the edit would not choose.
    pjmc->installEventFilter(this);
    GridEh_pjmc->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("简码:"), this));
    top->addWidget(pjmc, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridEh_pjmc, 1);
    resize(300, 360);
}

// The target is borrowed and must outlive the dialog. It may be null, in which case choosing just
// closes the picker.
void TForm_jhgl_rkd_pjcx::setOpenMode(const QString &openMode, PartNameTarget *target)
{
    m_openMode = openMode;
    m_target = target;
}

void TForm_jhgl_rkd_pjcx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The grid gets the focus, yet the user can type at once, because eventFilter forwards the
    // characters to the edit.
    GridEh_pjmc->setFocus();
}

void TForm_jhgl_rkd_pjcx::search()
{
    const QString typed = pjmc->text();
    if (typed.isEmpty()) {
        GridEh_pjmc->close();
        return;
    }
    GridEh_pjmc->open(PartNameOps::pickerSource(typed));
}

bool TForm_jhgl_rkd_pjcx::searchPending() const
{
    return m_pause->isActive();
}

void TForm_jhgl_rkd_pjcx::flushSearch()
{
    if (m_pause->isActive()) {
        m_pause->stop();
        search();
    }
}

void TForm_jhgl_rkd_pjcx::choose()
{
    // Without this, Enter pressed within the pause would take a row from the list of the previous
    // text.
    flushSearch();
    if (!GridEh_pjmc->isOpen() || GridEh_pjmc->isEmpty())
        return;
    // With no current row, currentRow() of -1 becomes 0, so Enter straight after typing takes the
    // first match.
    const int row = qMax(GridEh_pjmc->currentRow(), 0);
    const QString name = GridEh_pjmc->listModel()->text(row, QStringLiteral("pjmc"));
    // For a mode that PartNameTargets does not know, nothing is written back, but the dialog still
    // closes.
    if (m_target && PartNameTargets::isKnownMode(m_openMode)) {
        m_target->receivePartName(name);
        if (PartNameTargets::hidesStockMatch(m_openMode))
            m_target->hideStockMatchGrid();
    }
    accept();
}

bool TForm_jhgl_rkd_pjcx::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == pjmc) {
        if (key->key() == Qt::Key_Down) {
            // The waiting search runs before the focus moves, so the user arrives in the list that
            // belongs to the typed text.
            RunAction([this] { flushSearch(); });
            GridEh_pjmc->setFocus();
            return true;
        }
        if (enter) {
            RunAction([this] { choose(); });
            return true;
        }
        return false;
    }
    if (watched == GridEh_pjmc) {
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true; // the grid deletes nothing
        // Backspace in the grid shortens the search text. On an empty text chop() changes nothing,
        // so no textChanged follows and no search starts.
        if (key->key() == Qt::Key_Backspace) {
            QString t = pjmc->text();
            t.chop(1);
            pjmc->setText(t);
            return true;
        }
        // Letters and digits typed in the grid go to the search text.
        const QString t = key->text();
        // Shift is not excluded, so capitals pass. For example "a" is forwarded, Ctrl+A stays with
        // the grid, and "é" (code 233) fails the limit of 128.
        if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetterOrNumber()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            pjmc->setText(pjmc->text() + t);
            return true;
        }
        // Enter: the grid's rowActivated chooses, from the list of what was
        // typed last.
        if (enter)
            RunAction([this] { flushSearch(); });
        // Returning false lets the grid handle the key itself, which for Enter leads to
        // rowActivated and choose().
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm_jhgl_rkd_pjcx::openFor(const QString &openMode, PartNameTarget *target, QWidget *parent)
{
    QLineEdit *edit = target ? target->partNameEdit() : nullptr;
    // Text already in the edit means Enter has another purpose there. Without a target or an edit
    // this test is skipped and the picker opens.
    if (edit && !edit->text().isEmpty())
        return false;
    {
        // The inner block destroys the picker before the focus is set, so the closing window
        // cannot take it back.
        TForm_jhgl_rkd_pjcx picker(parent);
        picker.setOpenMode(openMode, target);
        Seams::execModal(&picker);
    }
    if (edit && PartNameTargets::refocusesAfterPick(openMode))
        edit->setFocus();
    // True tells that the picker was shown, not that a name was chosen.
    return true;
}
