/*
 * Lists the lines of the document named by DocumentNumber in a single grid. The show event loads
 * them only while the grid is not open, so the number must be set before the first show; a later
 * change needs a direct call of load().
 */
#include "sales/TForm_xsgl_pjmx.h"

#include "core/common/ErrorBoundary.h"
#include "sales/SalesHistoryOps.h"
#include "toolkit/ListGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The titles are Chinese narrow literals and need UTF-8 decoding. Field names are plain ASCII, for
// which fromLatin1 is enough.
QString S(const char *s) { return QString::fromUtf8(s); }
GridColumn text(const char *field, const char *title, int width = 80)
{
    return GridColumn::text(QString::fromLatin1(field), S(title), width);
}
GridColumn money(const char *field, const char *title)
{
    return GridColumn::number(QString::fromLatin1(field), S(title), QStringLiteral("0.00"), 85);
}
} // namespace

TForm_xsgl_pjmx::TForm_xsgl_pjmx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_pjmx"));
    setWindowTitle(S("单据配件明细"));
    auto *root = new QVBoxLayout(this);
    GridEh_pjmx = new ListGrid(QStringLiteral("GridEh_pjmx"), this);
    // The fields ending in _dd, apart from the picture column ck_dd, repeat part, quantity and
    // price under the "开单" titles, beside the values without that ending.
    GridEh_pjmx->setColumns({GridColumn::rowNumber(), text("ck_dd", " ", 24).pictured(QStringLiteral("ck_dd.sales")), text("pjbm", "配件编码", 100),
                             text("pjmc", "配件名称", 140), text("cx", "车型"), text("cd", "产地", 70),
                             text("dw", "单位", 50), GridColumn::number(QStringLiteral("sl"), S("数量"), QStringLiteral("0.##"), 60),
                             money("xsdj", "销售单价"), money("xsje", "销售金额"), text("ck", "仓库", 70),
                             text("hw", "货位", 60), text("pjbm_dd", "开单编码", 100), text("pjmc_dd", "开单名称", 120),
                             text("cx_dd", "车型"), text("cd_dd", "产地", 70),
                             GridColumn::number(QStringLiteral("sl_dd"), S("开单数量"), QStringLiteral("0.##"), 70),
                             money("xsdj_dd", "开单单价"), money("xsje_dd", "开单金额"), text("pjbz", "备注", 120)});
    GridEh_pjmx->setSortingEnabled(false);
    root->addWidget(GridEh_pjmx);
    resize(900, 420);
}

void TForm_xsgl_pjmx::load() { GridEh_pjmx->open(SalesHistoryOps::documentLines(DocumentNumber)); }

void TForm_xsgl_pjmx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // As long as the grid has not opened, each show tries the load again; once it has, the rows
    // are kept.
    if (!GridEh_pjmx->isOpen())
        RunAction([this] { load(); });
}

void TForm_xsgl_pjmx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The modifiers must equal Ctrl exactly, so Ctrl+Shift+Del still goes on to QDialog.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)
        return;
    QDialog::keyPressEvent(event);
}
