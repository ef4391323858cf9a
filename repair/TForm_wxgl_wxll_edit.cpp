/*
 * Changes a part line already stored on an order. setLine needs the order view, loads the line
 * into the fields and remembers its id; the save then works by that id. Btn_1Click reads the line
 * once more before writing, checks the stock for the difference, updates it, tells the order
 * screen and closes.
 */
#include "repair/TForm_wxgl_wxll_edit.h"

#include "repair/PartLineFields.h"
#include "repair/RepairLineForms.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace RepairOrder;

TForm_wxgl_wxll_edit::TForm_wxgl_wxll_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxll_edit"));
    setWindowTitle(QStringLiteral("修改[维修材料]"));
    m_fields = new PartLineFields("pjbm", "pjmc", true, this);
    m_save = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[&E]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_fields);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize); // the face panel widens the window
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

// Returns false if the line can no longer be loaded, and then leaves the id and the fields as they
// were. The caller should not show the dialog in that case.
bool TForm_wxgl_wxll_edit::setLine(qint64 id)
{
    const std::optional<StoredPartLine> line = RepairLineOps::loadPartLine(m_view->repairOrder(), id);
    if (!line)
        return false;
    m_id = id;
    m_fields->showLine(line->pjbm, line->pjmc, line->cx, line->cd, line->sl, line->xsdj, line->splb, line->lly);
    // A replacement line shows its own face values whenever the box is ticked.
    const bool replacement = line->dd_bs == kPartReplacement;
    // The stored face is handed over before the box is ticked, so it is available when the face
    // values appear. For other lines nullopt removes a face left from an earlier setLine.
    m_fields->setStoredFace(replacement ? std::optional<PartFace>(line->face) : std::nullopt);
    m_fields->setReplacement(replacement);
    return true;
}

void TForm_wxgl_wxll_edit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Restoring a minimised window also sends a show event, a spontaneous one; it must not refill
    // the lists during an edit.
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxll_edit::FormShow()
{
    RunAction([this] { m_fields->fillLists(); });
    m_fields->quantityBox()->setFocus();
}

void TForm_wxgl_wxll_edit::Btn_1Click()
{
    if (m_fields->partName().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[配件名称]!"));
        return;
    }
    PartLineValues v;
    if (!m_fields->readQuantityAndPrice(v))
        return;
    const OrderKey key = m_view->repairOrder();
    RunAction([&] {
        // Read again because another user may have deleted or issued the line since setLine. The
        // fresh sl_1 is taken off the new quantity below: changing a line to 5 with sl_1 at 3
        // checks the stock for 2, not 5.
        const std::optional<StoredPartLine> now = RepairLineOps::loadPartLine(key, m_id);
        // Without the line there is nothing to update, so the user is told and the dialog stays
        // open.
        if (!now) {
            ShowMessageBox(QStringLiteral("此记录己被其它用户删除,请刷新后再操作!"));
            return;
        }
        // Only lines that take stock are checked, and only against what the
        // next issue would still take from their row.
        if (now->glkc_id && (now->dd_bs == kPartNormal || now->dd_bs == kPartReplacement))
            if (const std::optional<StockLevel> stock = RepairLineOps::stockLevel(key.shop, *now->glkc_id))
                if (!RepairLineForms::confirmStockChecks(v.sl - now->sl_1, v.xsdj, *stock, m_fields->quantityBox(),
                                                         m_fields->priceBox()))
                    return;
        // Read after the stock questions, into the same v that already holds quantity and price. A
        // failure here still leaves the stored line unchanged.
        if (!m_fields->readRest(v))
            return;
        // The update comes before the notice, so the order screen reads the changed line; accept
        // follows last, once both have gone through.
        RepairLineOps::updatePartLine(key, m_view->repairHeadState(), m_id, v);
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        accept();
    });
}
