/*
 * Maintains the list of part names in a small dialog: a grid, two edits and buttons to add, change
 * and delete. Activating a row copies it into the edits, and saving or editing sends their text to
 * PartNameOps and reads the list again. m_chosen tracks the row that editing and deleting apply
 * to, separately from the edits. FormShow() prepares the dialog once, at the first show, by
 * setting the button rights and reading the list.
 */
#include "masterdata/TForm_jcda_pjmcdy.h"
#include "toolkit/KeyNavigator.h"

#include "masterdata/ChosenRow.h"
#include "masterdata/PartNameOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/ShortCodes.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_jcda_pjmcdy::TForm_jcda_pjmcdy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jcda_pjmcdy"));
    setWindowTitle(QStringLiteral("配件名称定义"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    GridEh_pjmc = new ListGrid(QStringLiteral("GridEh_pjmc"), this);
    GridEh_pjmc->setColumns({
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 220),
        GridColumn::text(QStringLiteral("pjmc_jm"), QStringLiteral("名称简码"), 140),
    });
    m_chosen = new ChosenRow(GridEh_pjmc);
    connect(GridEh_pjmc, &ListGrid::rowActivated, this, [this](int row) { fillFromRow(row); });

    pjmc = new QLineEdit(this);
    pjmc->setObjectName(QStringLiteral("pjmc"));
    pjmc_jm = new QLineEdit(this);
    pjmc_jm->setObjectName(QStringLiteral("pjmc_jm"));
    // The initials follow the name; the user may change them afterwards.
    connect(pjmc, &QLineEdit::textChanged, this, [this](const QString &text) { pjmc_jm->setText(PinyinInitials(text)); });

    Btn_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"));
    Btn_edit = MakeButton(this, QStringLiteral("Btn_edit"), QStringLiteral("修改[&M]"));
    Btn_del = MakeButton(this, QStringLiteral("Btn_del"), QStringLiteral("删除[&D]"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭(&E)"));
    connect(Btn_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(Btn_edit, &QPushButton::clicked, this, [this] { Btn_editClick(); });
    connect(Btn_del, &QPushButton::clicked, this, [this] { Btn_delClick(); });
    // Leaves through reject(), the same way as Esc, so closing has a single path.
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("配件名称:"), this), 0, 0);
    form->addWidget(pjmc, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("配件简码:"), this), 1, 0);
    form->addWidget(pjmc_jm, 1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_save, Btn_edit, Btn_del, Btn_close})
        buttons->addWidget(b);
    auto *note = new QLabel(QStringLiteral("双击网络中的配件可以修改对应配件信息"), this);
    note->setObjectName(QStringLiteral("Label_note"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridEh_pjmc, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(note);
    setFixedSize(460, 480);
    // Enter moves on (name, initials, 保存), Left goes back, Esc closes, as
    // in the other master-data dialogs.
    KeyNavigator::install(this);
}

// FormShow() is public: if it was called before the dialog is shown, m_prepared is already set and
// the list is not read a second time.
void TForm_jcda_pjmcdy::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_prepared)
        FormShow();
}

// The rights are applied before the list is read, so the edit and delete buttons are gated even if
// reading fails. Saving a new name is not gated here.
void TForm_jcda_pjmcdy::FormShow()
{
    m_prepared = true;
    GateButton(Btn_edit, QStringLiteral("qx27"));
    GateButton(Btn_del, QStringLiteral("qx28"));
    RunAction([this] { reload(); });
}

// The query runs inside m_chosen->load() and not directly, because the chosen row has to be kept
// in step with the list.
void TForm_jcda_pjmcdy::reload()
{
    m_chosen->load([this] { RefreshQuery(GridEh_pjmc, PartNameOps::shopNames()); });
}

// An index outside the list is ignored and leaves the edits as they were.
void TForm_jcda_pjmcdy::fillFromRow(int row)
{
    if (row < 0 || row >= GridEh_pjmc->rowCount())
        return;
    const ListModel *m = GridEh_pjmc->listModel();
    pjmc->setText(m->text(row, QStringLiteral("pjmc")));
    // Set after the name, whose change handler writes fresh initials.
    pjmc_jm->setText(m->text(row, QStringLiteral("pjmc_jm")));
}

// Adds a new name even when a row is chosen; changing that row is left to Btn_editClick(). The
// initials are stored as they stand in their edit, including changes made by hand.
void TForm_jcda_pjmcdy::Btn_saveClick()
{
    if (PartNameOps::isBlankName(pjmc->text())) {
        ShowMessageBox(QStringLiteral("[配件名称]不能为空!"));
        pjmc->setFocus();
        return;
    }
    // Adding and reading again form one action: when add() throws, reload() is skipped and the
    // edits keep their text for another try.
    RunAction([this] {
        PartNameOps::add(pjmc->text(), pjmc_jm->text());
        reload();
    });
}

// Can be called without a click, so the enabled state set by GateButton is tested again here;
// otherwise such a call would get round the right.
void TForm_jcda_pjmcdy::Btn_editClick()
{
    if (!Btn_edit->isEnabled())
        return;
    if (PartNameOps::isBlankName(pjmc->text())) {
        ShowMessageBox(QStringLiteral("[配件名称]不能为空!"));
        pjmc->setFocus();
        return;
    }
    // Only the row the user chose is changed.
    const qint64 id = m_chosen->id();
    // An id of 0 means that no row is chosen. The id comes from m_chosen, so text typed without
    // choosing a row cannot overwrite an entry.
    if (!RequireChosenRow(id != 0, RowAction::Edit))
        return;
    RunAction([this, id] {
        PartNameOps::update(id, pjmc->text(), pjmc_jm->text());
        reload();
    });
}

// Tests the enabled state for the same reason as Btn_editClick(), but needs no name in the edits.
void TForm_jcda_pjmcdy::Btn_delClick()
{
    if (!Btn_del->isEnabled())
        return;
    // The && order matters: the chosen row is asked for only when the grid is open.
    if (!RequireChosenRow(GridEh_pjmc->isOpen() && m_chosen->row() >= 0, RowAction::Delete))
        return;
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // Read into a local and captured by value, so the action works on the row confirmed above.
    const qint64 id = m_chosen->id();
    RunAction([this, id] {
        PartNameOps::remove(id);
        reload();
    });
}
