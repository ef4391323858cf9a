/*
 * Collects one lending and hands it to ToolOps::lend(). Typing in the name box runs search(),
 * which fills a result grid that stays hidden while it has no rows; chooseTool() copies a free
 * tool from there into the boxes and keeps its id in m_tool. Btn_cxClick() gathers the boxes, and
 * either reports a refusal and stays open or emits lent() and closes. The event filter and
 * keyPressEvent() move the focus between name box and results and decide what Esc closes.
 * prepare() has to run before the dialog is shown, as it fills the staff lists.
 */
#include "services/TForm_gjgl_gjjy_add.h"

#include "services/ServiceLists.h"
#include "services/ToolOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_gjgl_gjjy_add::TForm_gjgl_gjjy_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_gjgl_gjjy_add"));
    setWindowTitle(QStringLiteral("工具借用"));

    mc = MakeLineEdit(this, QStringLiteral("mc"));
    bh = MakeLineEdit(this, QStringLiteral("bh"));
    rq = MakeDateEdit(this, QStringLiteral("rq"), Clock::today());
    jyr = MakeEditableCombo(this, QStringLiteral("jyr"));
    jyts = MakeLineEdit(this, QStringLiteral("jyts"));
    jbr = MakeEditableCombo(this, QStringLiteral("jbr"));
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    // Without this, Tab would be typed into the remark and the focus could not leave the box by
    // that key.
    bz->setTabChangesFocus(true);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("保存[&S]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("关闭[Esc]"));

    GridEh_gj = new ListGrid(QStringLiteral("GridEh_gj"), this);
    GridEh_gj->setColumns({
        GridColumn::text(QStringLiteral("bh"), QStringLiteral("编号"), 90),
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("名称"), 200),
    });
    GridEh_gj->setFixedHeight(120);
    GridEh_gj->hide();

    auto *form = new QGridLayout;
    auto put = [this, form](int row, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        form->addWidget(w, row, 1);
    };
    put(0, QStringLiteral("名    称:"), mc);
    // The results have a row of their own right under the name box. A hidden widget takes no room
    // in a layout, so the boxes below move down only while there are results.
    form->addWidget(GridEh_gj, 1, 1);
    put(2, QStringLiteral("编    号:"), bh);
    put(3, QStringLiteral("借用日期:"), rq);
    put(4, QStringLiteral("借 用 人:"), jyr);
    put(5, QStringLiteral("借用天数:"), jyts);
    put(6, QStringLiteral("经 办 人:"), jbr);
    form->addWidget(new QLabel(QStringLiteral("备    注:"), this), 7, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(bz, 7, 1);
    auto *buttons = MakeButtonRow({Btn_cx, RzBitBtn1});
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);

    // Typing (not a name written by the program) searches while the name box has the focus.
    connect(mc, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (mc->hasFocus())
            search(t);
    });
    connect(GridEh_gj, &ListGrid::rowActivated, this, [this](int row) { chooseTool(row); });
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter() see the Down key and the loss of focus before the name box handles them.
    mc->installEventFilter(this);
    // Enter and Left move between the boxes; Esc is handled below.
    KeyNavigator::install(this)->setCloseOnEscape(false);
}

// Errors are left to the caller, which then does not open the dialog. The other text boxes are not
// cleared here; BtnNewClick() builds a new dialog for each lending, so they start empty.
void TForm_gjgl_gjjy_add::prepare()
{
    m_tool = 0;
    rq->setDate(Clock::today());
    FillComboFromTable(jyr, ComboSource::allStaff());
    FillComboFromTable(jbr, ComboSource::allStaff());
    mc->setFocus();
}

void TForm_gjgl_gjjy_add::search(const QString &typed)
{
    if (typed.trimmed().isEmpty()) {
        GridEh_gj->hide();
        return;
    }
    RunAction([&] {
        GridEh_gj->open(ServiceLists::toolsToLend(typed));
    });
    // With no match the grid is hidden, and the Down key in the name box then keeps its ordinary
    // meaning.
    GridEh_gj->setVisible(GridEh_gj->hasRows());
}

void TForm_gjgl_gjjy_add::chooseTool(int row)
{
    if (row < 0 || row >= GridEh_gj->rowCount())
        return;
    const ListModel *m = GridEh_gj->listModel();
    // The state is the one read by the search and may be out of date by the time of saving, so
    // Btn_cxClick() handles NotFree from lend() as well, with the same message.
    if (!ToolOps::isFree(m->text(row, QStringLiteral("zt")))) {
        ShowMessageBox(ToolOps::messageFor(ToolOps::LendResult::NotFree), QStringLiteral("1"), QStringLiteral("1"));
        GridEh_gj->setFocus();
        return;
    }
    // setText() does not emit textEdited, so filling the name box starts no new search.
    mc->setText(m->text(row, QStringLiteral("mc")));
    bh->setText(m->text(row, QStringLiteral("bh")));
    m_tool = m->value(row, QStringLiteral("id")).toLongLong();
    GridEh_gj->hide();
    mc->setFocus();
}

void TForm_gjgl_gjjy_add::Btn_cxClick()
{
    ToolOps::Lending l;
    l.glid = m_tool;
    l.bh = bh->text();
    l.mc = mc->text();
    l.rq = rq->date();
    l.jbr = jbr->currentText();
    l.jyr = jyr->currentText();
    l.jyts = jyts->text();
    l.bz = bz->toPlainText();
    // Only a start value: when lend() raises, RunAction gives false and the method returns before
    // result is read.
    ToolOps::LendResult result = ToolOps::LendResult::Lent;
    if (!RunAction([&] { result = ToolOps::lend(l); }))
        return;
    if (result != ToolOps::LendResult::Lent) {
        ShowMessageBox(ToolOps::messageFor(result), QStringLiteral("1"), QStringLiteral("1"));
        // The focus goes to the box to correct: the borrower when that is missing, the name box
        // for every other refusal.
        if (result == ToolOps::LendResult::NoBorrower)
            jyr->setFocus();
        else
            mc->setFocus();
        return;
    }
    // Emitted before accept(), so the opener reloads its list while this dialog still exists.
    emit lent();
    accept();
}

bool TForm_gjgl_gjjy_add::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mc) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
            && GridEh_gj->isVisible()) {
            // This call sends FocusOut to the name box and so enters this filter again. By then
            // focusWidget() is already the grid, which keeps the results from being hidden at the
            // very moment they are entered.
            GridEh_gj->setFocus();
            GridEh_gj->setCurrentRow(0);
            return true;
        }
        // Leaving the name box hides the results, unless the focus went into them.
        if (event->type() == QEvent::FocusOut && QApplication::focusWidget() != GridEh_gj)
            GridEh_gj->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_gjgl_gjjy_add::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (GridEh_gj->isVisible()) {
            GridEh_gj->hide();
            mc->setFocus();
        } else {
            reject();
        }
        // QDialog rejects on Esc by itself, so passing the key on would close the whole dialog
        // when only the results were meant to go.
        return;
    }
    QDialog::keyPressEvent(event);
}
