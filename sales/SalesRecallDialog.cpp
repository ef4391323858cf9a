/*
 * Lets the user pick an earlier document and brings it into the sales screen that opened the
 * dialog. The constructor builds one or two pages from the screen's kind and ties their buttons to
 * the methods below. Each query fills a grid, and the other actions work on that grid's current
 * row. Recalling or converting hands the result to the screen, and the dialog closes once that has
 * succeeded; otherwise it stays open for another choice.
 */
#include "sales/SalesRecallDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesEntryScreen.h"
#include "sales/SalesHistoryOps.h"
#include "sales/TForm_xsgl_xsd_jd_bj.h"
#include "sales/TForm_xsgl_xsd_jd_mx.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A family without an entry of its own falls back to the sales order's kind, so that entry must
// exist.
const SalesDialogKind &kindOf(const SalesEntryScreen *screen)
{
    const SalesDialogKind *kind = SalesDialogKind::of(screen->family());
    return kind ? *kind : *SalesDialogKind::of(SalesFamily::order());
}

} // namespace

// The base class is built before m_kind is set, so its argument has to call kindOf itself.
SalesRecallDialog::SalesRecallDialog(SalesEntryScreen *screen, QWidget *parent)
    : RecallDialog(kindOf(screen).recallDialog, parent ? parent : screen), m_screen(screen), m_kind(kindOf(screen))
{
    const QString party = QStringLiteral("客户名称:"), partyField = QStringLiteral("khmc");
    RecallPageSpec recall = RecallPageSpec::named(party, partyField, QString(), QStringLiteral("GridEh_zc"));
    recall.choices = {{QStringLiteral("R_zc"), m_kind.parkedChoice},
                      {QStringLiteral("R_ck"), m_kind.doneChoice},
                      {QStringLiteral("R_wsh"), QStringLiteral("未审核")}};
    recall.buttons = {{QStringLiteral("Btn_save"), QStringLiteral("查询[F1]"), [this] { queryRecall(); }}};
    recall.chosen = [this] { recallChosen(); };
    recall.hint = QStringLiteral("双击选择转入的业务单据");
    m_recall = addPage(QStringLiteral("暂存转入"), recall);
    khmc = m_recall.party;
    ywdh = m_recall.number;
    GridEh_zc = m_recall.grid;
    // The positions follow the order of recall.choices above; reordering that list without these
    // lines would swap the meaning of the buttons.
    R_zc = m_recall.choices.at(0);
    R_ck = m_recall.choices.at(1);
    R_wsh = m_recall.choices.at(2);
    Btn_save = m_recall.query();
    // For the other kinds this page is not built, and its widget pointers keep the null they were
    // declared with.
    if (m_kind.convertsQuotations) {
        RecallPageSpec quotations = RecallPageSpec::named(party, partyField, QStringLiteral("_bj"), QStringLiteral("GridEh_bj"),
                                                          QStringLiteral("bj_bs"));
        quotations.buttons = {{QStringLiteral("Btn_ddzr"), QStringLiteral("查询[F1]"), [this] { queryQuotations(); }},
                              {QStringLiteral("Btn_6"), QStringLiteral("整单转入"), [this] { convertWhole(); }},
                              {QStringLiteral("RzBitBtn1"), QStringLiteral("部分转入"), [this] { convertPart(); }},
                              {QStringLiteral("RzBitBtn2"), QStringLiteral("报价明细"), [this] { quotationDetail(); }}};
        quotations.legend = QStringLiteral("○ - 单据全部未成交(未转入)    ◐ - 单据部分成交(部分转入)");
        m_quotations = addPage(QStringLiteral("报价转入"), quotations);
        khmc_bj = m_quotations.party;
        ywdh_bj = m_quotations.number;
        GridEh_bj = m_quotations.grid;
        // Positions again follow the list of buttons above.
        Btn_ddzr = m_quotations.buttons.at(0);
        Btn_6 = m_quotations.buttons.at(1);
        RzBitBtn1 = m_quotations.buttons.at(2);
        RzBitBtn2 = m_quotations.buttons.at(3);
    }
    // Pending documents for approvers only, done ones for those allowed.
    if (!HasPermission(QStringLiteral("qx961"))) {
        // queryRecall goes by the checked button, so a user without qx961 must not be able to
        // choose this one.
        R_wsh->setChecked(false);
        R_wsh->setEnabled(false);
    }
    if (!m_kind.recallsDone)
        R_ck->setVisible(false);
    // Two conditions must hold for done documents: the kind recalls them and the user has qx962. A
    // user who lacks just the permission still sees the button, greyed out.
    if (!m_kind.recallsDone || !HasPermission(QStringLiteral("qx962"))) {
        R_ck->setChecked(false);
        R_ck->setEnabled(false);
    }
}

void SalesRecallDialog::queryRecall()
{
    using SalesHistoryOps::RecallChoice;
    // Done is tested first, then pending; with neither checked the query falls back to parked
    // documents.
    const RecallChoice choice = R_ck->isChecked() ? RecallChoice::Done : R_wsh->isChecked() ? RecallChoice::Awaiting : RecallChoice::Parked;
    GridEh_zc->open(SalesHistoryOps::recallDocuments(m_kind.prefix, choice, m_recall.filter()));
}

void SalesRecallDialog::queryQuotations()
{
    // The grid is null when the kind has no quotation page, and the query then does nothing.
    if (GridEh_bj)
        GridEh_bj->open(SalesHistoryOps::recallQuotations(m_quotations.filter()));
}

void SalesRecallDialog::recallChosen()
{
    // An empty number means there is nothing to take over. If the screen refuses the document, the
    // dialog stays open.
    const QString number = confirmedRecall(GridEh_zc);
    if (!number.isEmpty() && m_screen->takeOverDocument(number))
        accept();
}

void SalesRecallDialog::convertWhole()
{
    if (!hasRow(GridEh_bj))
        return;
    const QString quotation = GridEh_bj->text(QStringLiteral("ywdh"));
    // The question comes before any change; declining leaves quotation and sales order as they
    // are.
    if (!ShowMessageBox(QStringLiteral("您确定要将报价单号为【") + quotation + QStringLiteral("】单据中的配件全部转成销售单吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    // The screen's known head state goes along with its document number, so the conversion works
    // from what the screen last saw.
    const QuotationHead h = SalesConversionOps::convertWhole(SalesDocumentRef::current(m_screen->number()), quotation,
                                                             m_screen->knownState());
    if (h.nothingOpen) {
        // No line was left to convert, so the list on the screen may be out of date and is read
        // again; the dialog stays open.
        ShowMessageBox(SalesConversionOps::allConvertedText(quotation));
        queryQuotations();
        return;
    }
    // The screen takes the converted head before the dialog closes.
    m_screen->takeConverted(h);
    accept();
}

void SalesRecallDialog::convertPart()
{
    if (!hasRow(GridEh_bj))
        return;
    // Opens on top of this dialog and works on the same screen. Accepting it closes both;
    // cancelling returns to the list of quotations.
    TForm_xsgl_xsd_jd_bj part(m_screen, this);
    part.setQuotation(GridEh_bj->text(QStringLiteral("ywdh")));
    if (Seams::execModal(&part) == QDialog::Accepted)
        accept();
}

void SalesRecallDialog::quotationDetail()
{
    if (!hasRow(GridEh_bj))
        return;
    TForm_xsgl_xsd_jd_mx detail(this);
    // The number has to be set before the dialog runs, as it is how the detail learns which
    // quotation to show.
    detail.DocumentNumber = GridEh_bj->text(QStringLiteral("ywdh"));
    Seams::execModal(&detail);
}
