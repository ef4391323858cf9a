/*
 * Hands the picked date, with the document id, customer and mode the caller has set, to
 * SalesHistoryOps::setChaseDate, then runs the caller's reload and closes. The button and the main
 * key both end in Btn_okClick.
 */
#include "sales/TForm_xsgl_xszkcx_rq.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "sales/SalesHistoryOps.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_xsgl_xszkcx_rq::TForm_xsgl_xszkcx_rq(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xszkcx_rq"));
    setWindowTitle(QStringLiteral("选择日期"));
    rq = MakeDateEdit(this, QStringLiteral("rq"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("设置追款[F1]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("选择还款日期:"), rq);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(Btn_ok);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    KeyNavigator::install(this)->setMainAction([this] { Btn_okClick(); });
}

void TForm_xsgl_xszkcx_rq::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Skipping them keeps a date the user has already picked.
    if (!e->spontaneous())
        rq->setDate(Clock::today());
}

void TForm_xsgl_xszkcx_rq::Btn_okClick()
{
    const bool mark = Mode == QLatin1String("XSJK");
    bool written = false;
    if (!RunAction([&] { written = SalesHistoryOps::setChaseDate(DocumentId, rq->date(), CustomerName, mark); }))
        return;
    // The call ran but found no document to change. The dialog stays open and the caller's list is
    // not reloaded.
    if (!written) {
        ShowMessageBox(QStringLiteral("此单据己不存在,请重新查询!"), MsgIcon::Warning);
        return;
    }
    // The date is already written, so a reload that fails does not keep the dialog open.
    if (reload)
        RunAction([this] { reload(); });
    accept();
}
