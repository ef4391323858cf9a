#include "sales/SalesRecallDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesEntryScreen.h"
#include "sales/TForm_xsgl_xsd_jd_bj.h"
#include "sales/TForm_xsgl_xsd_jd_mx.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/RecallPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

ListSource heads(const QString &prefix, const SqlCondition &cond)
{
    ListSource src;
    src.select = QStringLiteral("id, khmc, ywdh, ywrq, zdy, bj_bs");
    src.from = QStringLiteral("XSGL001");
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
             && SqlCondition::startsWith(QStringLiteral("ywdh"), prefix) && cond;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

SqlCondition typed(QLineEdit *box, const char *column)
{
    const QString text = box->text().trimmed();
    return text.isEmpty() ? SqlCondition() : SqlCondition::contains(QString::fromLatin1(column), text);
}

} // namespace

SalesRecallDialog::SalesRecallDialog(SalesEntryScreen *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen),
      m_kind(SalesDialogKind::of(screen->family()) ? *SalesDialogKind::of(screen->family())
                                                   : *SalesDialogKind::of(SalesFamily::order()))
{
    setObjectName(m_kind.recallDialog);
    setWindowTitle(QStringLiteral("旧单转入"));
    auto *root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(buildRecallPage(), QStringLiteral("暂存转入"));
    if (m_kind.convertsQuotations)
        m_tabs->addTab(buildQuotationPage(), QStringLiteral("报价转入"));
    root->addWidget(m_tabs);
    resize(760, 480);
    // Pending documents for approvers only, done ones for those allowed.
    if (!HasPermission(QStringLiteral("qx961"))) {
        R_wsh->setChecked(false);
        R_wsh->setEnabled(false);
    }
    if (!m_kind.recallsDone)
        R_ck->setVisible(false);
    if (!m_kind.recallsDone || !HasPermission(QStringLiteral("qx962"))) {
        R_ck->setChecked(false);
        R_ck->setEnabled(false);
    }
    qApp->installEventFilter(this);
}

SalesRecallDialog::~SalesRecallDialog() { qApp->removeEventFilter(this); }

QWidget *SalesRecallDialog::buildRecallPage()
{
    const RecallPage p = RecallPage::make(this, {QStringLiteral("客户名称:"), QStringLiteral("khmc"), QStringLiteral("khmc"),
                                                 QStringLiteral("ywdh"), QStringLiteral("rq1"), QStringLiteral("rq2"),
                                                 QStringLiteral("GridEh_zc"), QString()});
    khmc = p.party;
    ywdh = p.number;
    m_dates = p.dates;
    GridEh_zc = p.grid;
    R_zc = new QRadioButton(QStringLiteral("己暂存"), p.page);
    R_zc->setObjectName(QStringLiteral("R_zc"));
    R_zc->setChecked(true);
    R_ck = new QRadioButton(m_kind.doneChoice, p.page);
    R_ck->setObjectName(QStringLiteral("R_ck"));
    R_wsh = new QRadioButton(QStringLiteral("未审核"), p.page);
    R_wsh->setObjectName(QStringLiteral("R_wsh"));
    Btn_save = MakeButton(p.page, QStringLiteral("Btn_save"), QStringLiteral("查询[F1]"));
    p.addToFilters({R_zc, R_ck, R_wsh, Btn_save});
    GridEh_zc->setToolTip(QStringLiteral("双击选择转入的业务单据"));
    connect(Btn_save, &QPushButton::clicked, this, [this] { RunAction([this] { queryRecall(); }); });
    connect(GridEh_zc, &ListGrid::rowActivated, this, [this] { RunAction([this] { recallChosen(); }); });
    return p.page;
}

QWidget *SalesRecallDialog::buildQuotationPage()
{
    const RecallPage p = RecallPage::make(this, {QStringLiteral("客户名称:"), QStringLiteral("khmc"), QStringLiteral("khmc_bj"),
                                                 QStringLiteral("ywdh_bj"), QStringLiteral("rq1_bj"), QStringLiteral("rq2_bj"),
                                                 QStringLiteral("GridEh_bj"), QStringLiteral("bj_bs")});
    khmc_bj = p.party;
    ywdh_bj = p.number;
    m_datesBj = p.dates;
    GridEh_bj = p.grid;
    Btn_ddzr = MakeButton(p.page, QStringLiteral("Btn_ddzr"), QStringLiteral("查询[F1]"));
    Btn_6 = MakeButton(p.page, QStringLiteral("Btn_6"), QStringLiteral("整单转入"));
    RzBitBtn1 = MakeButton(p.page, QStringLiteral("RzBitBtn1"), QStringLiteral("部分转入"));
    RzBitBtn2 = MakeButton(p.page, QStringLiteral("RzBitBtn2"), QStringLiteral("报价明细"));
    p.addToFilters({Btn_ddzr, Btn_6, RzBitBtn1, RzBitBtn2});
    p.layout->addWidget(new QLabel(QStringLiteral("○ - 单据全部未成交(未转入)    ◐ - 单据部分成交(部分转入)"), p.page));
    connect(Btn_ddzr, &QPushButton::clicked, this, [this] { RunAction([this] { queryQuotations(); }); });
    connect(Btn_6, &QPushButton::clicked, this, [this] { RunAction([this] { convertWhole(); }); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RunAction([this] { convertPart(); }); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RunAction([this] { quotationDetail(); }); });
    return p.page;
}

void SalesRecallDialog::queryRecall()
{
    const LoginContextData &c = LoginContext();
    SqlCondition cond;
    if (R_ck->isChecked())
        cond = SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")});
    else if (R_wsh->isChecked())
        cond = SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("3"));
    else
        cond = SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("1"));
    if (c.OwnDocumentsFilter == LoginContextData::DocumentsFilter::OwnOnly)
        cond = cond && SqlCondition::equals(QStringLiteral("sys_Code"), c.OperatorCode);
    GridEh_zc->open(heads(m_kind.prefix, cond && typed(khmc, "khmc") && typed(ywdh, "ywdh")
                                             && m_dates->condition(QStringLiteral("ywrq"))));
}

void SalesRecallDialog::queryQuotations()
{
    const SqlCondition cond = SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
                           && !SqlCondition::equals(QStringLiteral("bj_bs"), QStringLiteral("2"));
    GridEh_bj->open(heads(SalesFamily::quotation().prefix, cond && typed(khmc_bj, "khmc") && typed(ywdh_bj, "ywdh")
                                                               && m_datesBj->condition(QStringLiteral("ywrq"))));
}

void SalesRecallDialog::recallChosen()
{
    if (!GridEh_zc->isOpen() || GridEh_zc->isEmpty())
        return;
    const QString number = GridEh_zc->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("是否确定转入业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                        QStringLiteral("2")))
        return;
    if (m_screen->takeOverDocument(number))
        accept();
}

void SalesRecallDialog::convertWhole()
{
    if (!GridEh_bj || !GridEh_bj->isOpen() || GridEh_bj->isEmpty())
        return;
    const QString quotation = GridEh_bj->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("您确定要将报价单号为【") + quotation + QStringLiteral("】单据中的配件全部转成销售单吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    const QuotationHead h = SalesConversionOps::convertWhole(SalesDocumentRef::current(m_screen->number()), quotation,
                                                             m_screen->knownState());
    if (h.nothingOpen) {
        ShowMessageBox(SalesConversionOps::allConvertedText(quotation));
        queryQuotations();
        return;
    }
    m_screen->takeConverted(h);
    accept();
}

void SalesRecallDialog::convertPart()
{
    if (!GridEh_bj || !GridEh_bj->isOpen() || GridEh_bj->isEmpty())
        return;
    TForm_xsgl_xsd_jd_bj part(m_screen, this);
    part.setQuotation(GridEh_bj->text(QStringLiteral("ywdh")));
    if (Seams::execModal(&part) == QDialog::Accepted)
        accept();
}

void SalesRecallDialog::quotationDetail()
{
    if (!GridEh_bj || !GridEh_bj->isOpen() || GridEh_bj->isEmpty())
        return;
    TForm_xsgl_xsd_jd_mx detail(this);
    detail.DocumentNumber = GridEh_bj->text(QStringLiteral("ywdh"));
    Seams::execModal(&detail);
}

bool SalesRecallDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if ((focus ? w != focus : w != this) || (w != this && !isAncestorOf(w)))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1) {
        if (GridEh_bj && m_tabs->currentWidget() == GridEh_bj->parentWidget())
            Btn_ddzr->click();
        else
            Btn_save->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
