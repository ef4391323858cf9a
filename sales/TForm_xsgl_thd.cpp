/*
 * Gives the two grids of the entry screen the columns of a return and sends its search, add and
 * edit steps to the return dialogs. The search dialog delivers its result through showSoldLines()
 * into the upper grid GridEh_kc, and addLine() works from the current row there. A stored line
 * comes back through returnLineSaved(), which reloads the document's lines and puts the focus on
 * the sold lines for the next one.
 */
#include "sales/TForm_xsgl_thd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "sales/SalesReturnOps.h"
#include "sales/TForm_xsgl_thd_add.h"
#include "sales/TForm_xsgl_thd_edit.h"
#include "sales/TForm_xsgl_thd_pjcx.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>

TForm_xsgl_thd::TForm_xsgl_thd(QWidget *parent) : SalesEntryScreen(SalesFamily::returnIn(), parent)
{
    // addLine() also reads id from these rows. It is not a column, so the sold-line source must
    // supply it.
    GridEh_kc->setColumns({
        GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
        GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 130),
        GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 140),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::number(QStringLiteral("sl_yt"), QStringLiteral("己退数"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
        GridColumn::text(QStringLiteral("pjbm_dd"), QStringLiteral("开单编码")),
        GridColumn::text(QStringLiteral("pjmc_dd"), QStringLiteral("开单名称")),
        GridColumn::text(QStringLiteral("cx_dd"), QStringLiteral("开单车型")),
        GridColumn::text(QStringLiteral("cd_dd"), QStringLiteral("开单产地")),
        GridColumn::number(QStringLiteral("sl_dd"), QStringLiteral("开单数量"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("xsdj_dd"), QStringLiteral("开单单价")),
        GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注")),
    });
    // The return line's target: ● back to the row sold from, 残 the store
    // for defective goods, 三 the store for warranty returns.
    GridColumn target = GridColumn::text(QStringLiteral("ck_dd"), QString(), 24);
    // "1" gives 残 and "2" gives 三. Everything else, including null, which becomes an empty string,
    // falls through to ●. The function must be set before target goes into the column list below.
    target.display = [](const QVariant &v) {
        const QString s = v.toString();
        return s == QLatin1String("1") ? QStringLiteral("残") : s == QLatin1String("2") ? QStringLiteral("三") : QStringLiteral("●");
    };
    GridEh_xsd_mx->setColumns({
        GridColumn::tick(QStringLiteral("check_bs"), QStringLiteral("选择")),
        target,
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("单价")),
        GridColumn::number(QStringLiteral("xsje"), QStringLiteral("金额")).footer(GridFooter::sum()),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
    });
}

void TForm_xsgl_thd::partSearch()
{
    // The search starts from this customer, so a name made only of blanks is refused as well.
    if (khmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("必须先填写要退货的[客户名称]才能查询!"));
        khmc->setFocus();
        return;
    }
    TForm_xsgl_thd_pjcx search(this);
    // The result code is not needed, because the search has called showSoldLines() itself if it
    // found its list.
    Seams::execModal(&search);
}

void TForm_xsgl_thd::showSoldLines(const ListSource &source)
{
    GridEh_kc->open(source);
    // With the focus in the grid the user can go straight on to pick a sold line by key.
    GridEh_kc->setFocus();
}

void TForm_xsgl_thd::addLine()
{
    // Does nothing before a search, on an empty result or without a document number. isOpen()
    // comes first, so the rows are asked for only once a list is there.
    if (!GridEh_kc->isOpen() || GridEh_kc->isEmpty() || number().isEmpty())
        return;
    // A document takes one return line for each sold line. If the sold line with id 57 is already
    // on this return, choosing it again only shows the message, and its quantity has to be changed
    // through editLine().
    if (SalesReturnOps::hasLineFor(SalesDocumentRef::current(number()), GridEh_kc->value(QStringLiteral("id")).toLongLong())) {
        ShowMessageBox(QStringLiteral("此配件己经退货,您只能修改此配件!"));
        return;
    }
    TForm_xsgl_thd_add add(this);
    Seams::execModal(&add);
}

void TForm_xsgl_thd::editLine()
{
    if (!hasLines() || number().isEmpty())
        return;
    TForm_xsgl_thd_edit edit(this);
    Seams::execModal(&edit);
}

void TForm_xsgl_thd::returnLineSaved(const QString &state)
{
    // The state left by the save is stored first, so the screen holds it even if reloading the
    // lines throws.
    setKnownState(state);
    reloadLines();
    GridEh_kc->setFocus();
}
