/*
 * Lists the part lines of the document named by DocumentNumber. The constructor only builds the
 * grid; the query runs in load, which showEvent calls on every show, so DocumentNumber must be set
 * before the dialog opens.
 */
#include "purchasing/TForm_jhgl_pjmx.h"
#include "purchasing/PurchaseLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TForm_jhgl_pjmx::TForm_jhgl_pjmx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jhgl_pjmx"));
    setWindowTitle(QStringLiteral("单据配件明细"));
    auto *root = new QVBoxLayout(this);
    GridEh_pjmx = new ListGrid(QStringLiteral("GridEh_pjmx"), this);
    GridEh_pjmx->setColumns({GridColumn::rowNumber(),
                             GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
                             GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
                             GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
                             GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
                             GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
                             GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
                             GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")),
                             GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额")),
                             GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
                             GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
                             GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注"))});
    // The header cannot reorder the lines, so they stay in the order documentLines delivers.
    GridEh_pjmx->setSortingEnabled(false);
    root->addWidget(GridEh_pjmx);
    resize(820, 420);
}

void TForm_jhgl_pjmx::load()
{
    GridEh_pjmx->open(PurchaseLists::documentLines(DocumentNumber));
}

void TForm_jhgl_pjmx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // RunAction keeps a failing query from throwing out of a Qt event handler.
    RunAction([this] { load(); });
}

void TForm_jhgl_pjmx::keyPressEvent(QKeyEvent *event)
{
    // Esc goes through close() here, where the base class would call reject() directly.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Ctrl+Delete is swallowed when it gets this far. The modifiers are compared exactly, so
    // Ctrl+Shift+Delete still goes to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)
        return;
    QDialog::keyPressEvent(event);
}
