/*
 * Supplies the shared party list with its filters, columns, queries and dialog, while the base
 * class is given the hooks to call. The party kind fixed at construction selects the archive for
 * searching, full listing and deletion alike. Editing goes through a dialog made by the derived
 * class, whose saved signal brings control back here to refresh the grid.
 */
#include "masterdata/PartyListScreen.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/PartyDialog.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

PartyListScreen::PartyListScreen(PartyKind kind, const ArchiveListSetup &setup, const QString &nameCaption,
                                 const QString &codeCaption, QWidget *parent)
    : ArchiveListScreen(setup, parent), m_kind(kind)
{
    FormFields &f = filters();
    m_mc = f.line(QStringLiteral("mc"), nameCaption);
    m_bm = f.line(QStringLiteral("bm"), codeCaption);
    m_dh = f.line(QStringLiteral("dh"), QStringLiteral("电话号码:"));
    m_xm = f.line(QStringLiteral("xm"), QStringLiteral("联系人:"));
    m_lb = f.combo(QStringLiteral("lb"), QStringLiteral("客户分类:"));
    m_qy = f.combo(QStringLiteral("qy"), QStringLiteral("客户区域:"));
    // The pick list hangs on the name box, so the box must exist first; finish() comes last, once
    // all the filters are in place.
    attachPickList(m_mc, QStringLiteral("mc"), true);
    finish();
}

QList<GridColumn> PartyListScreen::columnsWith(const QString &kindWord, const QList<GridColumn> &flags)
{
    // The kind word is put in front of three captions only: "客户" gives "客户编码", "客户分类" and "客户名称".
    // The footer shows the total label under the row number and the row count under the code.
    QList<GridColumn> c{
        GridColumn::rowNumber().footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("bm"), kindWord + QStringLiteral("编码"), 90).footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("lb"), kindWord + QStringLiteral("分类"), 80),
        GridColumn::text(QStringLiteral("mc"), kindWord + QStringLiteral("名称"), 180),
        GridColumn::text(QStringLiteral("xm"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("dh"), QStringLiteral("电话号码"), 100),
        GridColumn::text(QStringLiteral("yb"), QStringLiteral("邮编"), 60),
        GridColumn::text(QStringLiteral("dz"), QStringLiteral("地址"), 160),
        GridColumn::text(QStringLiteral("qy"), QStringLiteral("区域"), 70),
    };
    c << flags;
    c << GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 140);
    return c;
}

ListSource PartyListScreen::searchList(bool exact) const
{
    // The values are matched by position, with telephone before contact, so this order has to
    // follow the filter structure that parties() takes.
    return ArchiveLists::parties(m_kind, {m_mc->text(), m_bm->text(), m_dh->text(), m_xm->text(), m_lb->currentText(),
                                          m_qy->currentText(), exact});
}

ListSource PartyListScreen::fullList() const { return ArchiveLists::allParties(m_kind); }

void PartyListScreen::fillFilterCombos()
{
    // Both kinds use the same two value lists, the ones the dialog offers too, so a category
    // chosen there can be filtered for here.
    FillComboFromTable(m_lb, ComboSource::valueList(QStringLiteral("客户类别")));
    FillComboFromTable(m_qy, ComboSource::valueList(QStringLiteral("区域")));
}

void PartyListScreen::openDialog(qint64 id)
{
    // Owned here, so the dialog is destroyed on every way out, including a failed load.
    std::unique_ptr<PartyDialog> dlg(makeDialog());
    // Loading comes before showing: if the record was deleted meanwhile, RunAction reports failure
    // and no dialog appears.
    if (!RunAction([&] { dlg->setRecordId(id); }))
        return;
    connect(dlg.get(), &PartyDialog::saved, this, [this] { refreshList(); });
    Seams::execModal(dlg.get());
}

bool PartyListScreen::removeRecord(qint64 id) { return PartyOps::remove(m_kind, id); }
