/*
 * Lets the user change one stored opening balance, with the input controls held in a
 * BalanceEntryFields object. The caller first calls setRecordId, which loads the item and fills
 * the controls, and then shows the dialog. Btn_xgClick reads the controls back, updates the row
 * and emits saved before it closes.
 */
#include "masterdata/OpeningBalanceEdit.h"

#include "masterdata/BalanceEntryFields.h"
#include "masterdata/OpeningBalanceTexts.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "toolkit/FormFields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

OpeningBalanceEdit::OpeningBalanceEdit(BalanceSide side, QWidget *parent)
    : QDialog(parent), m_side(side), m_fields(std::make_unique<BalanceEntryFields>(this, side, 2))
{
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(side);
    setObjectName(t.editDialog);
    setWindowTitle(t.editTitle);
    QPushButton *save =
        m_fields->fields().finishDialog(this, QStringLiteral("Btn_xg"), QStringLiteral("修改[&M]"), QStringLiteral("Btn_gb"));
    connect(save, &QPushButton::clicked, this, [this] { Btn_xgClick(); });
}

OpeningBalanceEdit::~OpeningBalanceEdit() = default;

void OpeningBalanceEdit::setRecordId(qint64 id)
{
    m_recordId = id;
    const OpeningBalance item = OpeningBalanceOps::load(m_side, id);
    // load reports a missing row through id 0; the exception keeps an empty form from being filled
    // in for it.
    if (item.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    m_fields->show(item);
}

void OpeningBalanceEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not set the form up again.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void OpeningBalanceEdit::FormShow()
{
    m_fields->fillSalesmen();
    m_fields->name()->setFocus();
}

void OpeningBalanceEdit::Btn_xgClick()
{
    OpeningBalance item;
    item.id = m_recordId;
    if (!m_fields->read(item))
        return;
    OpeningBalanceOps::Result result{};
    if (!RunSaveOrClose(this, [&] { result = OpeningBalanceOps::update(m_side, item); }))
        return;
    // A refused update keeps the dialog open with the typed values.
    if (result != OpeningBalanceOps::Result::Saved) {
        ShowMessageBox(OpeningBalanceOps::messageFor(m_side, result));
        m_fields->focusFor(result);
        return;
    }
    emit saved(m_recordId);
    accept();
}
