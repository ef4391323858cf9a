#include "purchasing/PurchaseRecallDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/PurchaseLineImport.h"
#include "purchasing/TForm_jhgl_rkd_jd_dh.h"
#include "purchasing/TForm_jhgl_rkd_jd_mx.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/RecallPage.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

ListSource heads(const QString &prefix, const SqlCondition &cond)
{
    ListSource src;
    src.select = QStringLiteral("id, gysmc, ywdh, ywrq, zdy, dh_bs");
    src.from = QStringLiteral("JHGL001");
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
             && SqlCondition::startsWith(QStringLiteral("ywdh"), prefix + QStringLiteral("-")) && cond;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

} // namespace

PurchaseRecallDialog::PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, bool withOrders,
                                           QWidget *parent)
    : PurchaseRecallDialog(screen, objectName, Pages{withOrders, true}, parent)
{
}

PurchaseRecallDialog::PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, Pages pages,
                                           QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen), m_withOrders(pages.orders)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("旧单转入"));
    auto *root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(buildParkedTab(), QStringLiteral("暂存转入"));
    if (pages.orders)
        m_tabs->addTab(buildOrderTab(), QStringLiteral("订单转入"));
    if (pages.import)
        m_tabs->addTab(buildExcelTab(), QStringLiteral("Excel转入"));
    root->addWidget(m_tabs);
    resize(760, 480);

    // Awaiting documents are offered to approvers only.
    if (!LoginContext().PermissionString.contains(QStringLiteral("*qx960@"))) {
        R_wsh->setChecked(false);
        R_wsh->setEnabled(false);
    }
    qApp->installEventFilter(this);
}

PurchaseRecallDialog::~PurchaseRecallDialog() { qApp->removeEventFilter(this); }

QWidget *PurchaseRecallDialog::buildParkedTab()
{
    const RecallPage p = RecallPage::make(this, {QStringLiteral("供应商名称:"), QStringLiteral("gysmc"), QStringLiteral("gysmc"),
                                                 QStringLiteral("ywdh"), QStringLiteral("rq1"), QStringLiteral("rq2"),
                                                 QStringLiteral("GridEh_zc"), QString()});
    gysmc = p.party;
    ywdh = p.number;
    m_dates = p.dates;
    GridEh_zc = p.grid;
    R_zc = new QRadioButton(QStringLiteral("暂存"), p.page);
    R_zc->setObjectName(QStringLiteral("R_zc"));
    R_zc->setChecked(true);
    R_wsh = new QRadioButton(QStringLiteral("未审核"), p.page);
    R_wsh->setObjectName(QStringLiteral("R_wsh"));
    Btn_cx = MakeButton(p.page, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    p.addToFilters({R_zc, R_wsh, Btn_cx});
    GridEh_zc->setToolTip(QStringLiteral("双击选择转入的业务单据"));
    connect(Btn_cx, &QPushButton::clicked, this, [this] { RunAction([this] { queryParked(); }); });
    connect(GridEh_zc, &ListGrid::rowActivated, this, [this] { RunAction([this] { reopenChosen(); }); });
    return p.page;
}

QWidget *PurchaseRecallDialog::buildOrderTab()
{
    const RecallPage p = RecallPage::make(this, {QStringLiteral("供应商名称:"), QStringLiteral("gysmc"), QStringLiteral("gysmc_dd"),
                                                 QStringLiteral("ywdh_dd"), QStringLiteral("rq1_dd"), QStringLiteral("rq2_dd"),
                                                 QStringLiteral("GridEh_dd"), QStringLiteral("dh_bs")});
    gysmc_dd = p.party;
    ywdh_dd = p.number;
    m_datesDd = p.dates;
    GridEh_dd = p.grid;
    Btn_cx_dd = MakeButton(p.page, QStringLiteral("Btn_cx_dd"), QStringLiteral("查询[F1]"));
    Btn_zdzr = MakeButton(p.page, QStringLiteral("Btn_zdzr"), QStringLiteral("整单转入"));
    Btn_bfzr = MakeButton(p.page, QStringLiteral("Btn_bfzr"), QStringLiteral("部分转入"));
    Btn_ddmx = MakeButton(p.page, QStringLiteral("Btn_ddmx"), QStringLiteral("订单明细"));
    p.addToFilters({Btn_cx_dd, Btn_zdzr, Btn_bfzr, Btn_ddmx});
    p.layout->addWidget(new QLabel(QStringLiteral("○ - 整单未入    ◐ - 部分转入"), p.page));
    connect(Btn_cx_dd, &QPushButton::clicked, this, [this] { RunAction([this] { queryOrders(); }); });
    connect(Btn_zdzr, &QPushButton::clicked, this, [this] { RunAction([this] { transferWhole(); }); });
    connect(Btn_bfzr, &QPushButton::clicked, this, [this] { RunAction([this] { transferPart(); }); });
    connect(Btn_ddmx, &QPushButton::clicked, this, [this] { RunAction([this] { orderDetail(); }); });
    // A partly transferred order goes through the partial transfer only.
    connect(GridEh_dd, &ListGrid::currentRowChanged, this,
            [this] { Btn_zdzr->setEnabled(!GridEh_dd->isOpen() || GridEh_dd->text(QStringLiteral("dh_bs")) != QLatin1String("1")); });
    return p.page;
}

QWidget *PurchaseRecallDialog::buildExcelTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    excel_path = new QLineEdit(page);
    excel_path->setObjectName(QStringLiteral("excel_path"));
    excel_path->setReadOnly(true);
    auto *file = MakeButton(page, QStringLiteral("SpeedButton1"), QStringLiteral("..."));
    e_page = new QSpinBox(page);
    e_page->setObjectName(QStringLiteral("e_page"));
    e_page->setRange(1, 100);
    e_page->setValue(1);
    Btn_sc_dr = MakeButton(page, QStringLiteral("Btn_sc_dr"), QStringLiteral("上传"));
    top->addWidget(new QLabel(QStringLiteral("Excel文件:"), page));
    top->addWidget(excel_path, 1);
    top->addWidget(file);
    top->addWidget(new QLabel(QStringLiteral("工作表:"), page));
    top->addWidget(e_page);
    top->addWidget(Btn_sc_dr);
    v->addLayout(top);
    auto *grid = new QGridLayout;
    const QStringList &fields = PurchaseLineImport::fields();
    for (int i = 0; i < fields.size(); ++i) {
        auto *box = new QComboBox(page);
        box->setObjectName(fields.at(i));
        box->setEditable(true);
        m_map.insert(fields.at(i), box);
        grid->addWidget(new QLabel(PurchaseLineImport::caption(fields.at(i)) + QStringLiteral(":"), page), i / 4, (i % 4) * 2);
        grid->addWidget(box, i / 4, (i % 4) * 2 + 1);
    }
    v->addLayout(grid);
    v->addStretch(1);
    connect(file, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(Btn_sc_dr, &QPushButton::clicked, this, [this] { RunAction([this] { uploadOrImport(); }); });
    return page;
}

void PurchaseRecallDialog::queryParked()
{
    const LoginContextData &c = LoginContext();
    SqlCondition cond = SqlCondition::equals(QStringLiteral("rk_bs"), R_wsh->isChecked() ? QStringLiteral("3") : QStringLiteral("1"));
    if (c.OwnDocumentsFilter == LoginContextData::DocumentsFilter::OwnOnly)
        cond = cond && SqlCondition::equals(QStringLiteral("sys_Code"), c.OperatorCode);
    if (!gysmc->text().trimmed().isEmpty())
        cond = cond && SqlCondition::contains(QStringLiteral("gysmc"), gysmc->text().trimmed());
    if (!ywdh->text().trimmed().isEmpty())
        cond = cond && SqlCondition::contains(QStringLiteral("ywdh"), ywdh->text().trimmed());
    GridEh_zc->open(heads(m_screen->family().prefix, cond && m_dates->condition(QStringLiteral("ywrq"))));
}

void PurchaseRecallDialog::queryOrders()
{
    SqlCondition cond = SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
                     && !SqlCondition::equals(QStringLiteral("dh_bs"), QStringLiteral("2"));
    if (!gysmc_dd->text().trimmed().isEmpty())
        cond = cond && SqlCondition::contains(QStringLiteral("gysmc"), gysmc_dd->text().trimmed());
    if (!ywdh_dd->text().trimmed().isEmpty())
        cond = cond && SqlCondition::contains(QStringLiteral("ywdh"), ywdh_dd->text().trimmed());
    GridEh_dd->open(heads(QStringLiteral("DH"), cond && m_datesDd->condition(QStringLiteral("ywrq"))));
    Btn_zdzr->setEnabled(GridEh_dd->isEmpty() || GridEh_dd->text(QStringLiteral("dh_bs")) != QLatin1String("1"));
}

void PurchaseRecallDialog::reopenChosen()
{
    if (!GridEh_zc->isOpen() || GridEh_zc->isEmpty())
        return;
    const QString number = GridEh_zc->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("是否确定转入业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                        QStringLiteral("2")))
        return;
    if (m_screen->loadDocument(number)) {
        m_screen->clearLineBoxes();
        accept();
    }
}

void PurchaseRecallDialog::transferWhole()
{
    if (!GridEh_dd || !GridEh_dd->isOpen() || GridEh_dd->isEmpty() || !Btn_zdzr->isEnabled())
        return;
    const QString order = GridEh_dd->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("您确定要将订货单号为【") + order + QStringLiteral("】单据中的配件全部转成入库单吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    const OrderHeadValues h = OrderTransferOps::transferWhole(PurchaseDocumentRef::current(m_screen->number()), order);
    m_screen->takeOrder(h);
    accept();
}

void PurchaseRecallDialog::transferPart()
{
    if (!GridEh_dd || !GridEh_dd->isOpen() || GridEh_dd->isEmpty())
        return;
    TForm_jhgl_rkd_jd_dh part(m_screen, this);
    part.setOrder(GridEh_dd->text(QStringLiteral("ywdh")));
    if (Seams::execModal(&part) == QDialog::Accepted)
        accept();
}

void PurchaseRecallDialog::orderDetail()
{
    if (!GridEh_dd || !GridEh_dd->isOpen() || GridEh_dd->isEmpty())
        return;
    TForm_jhgl_rkd_jd_mx detail(this);
    detail.DocumentNumber = GridEh_dd->text(QStringLiteral("ywdh"));
    Seams::execModal(&detail);
}

void PurchaseRecallDialog::chooseFile()
{
    Seams::FileRequest r;
    r.kind = Seams::FileRequest::Kind::Open;
    r.caption = QStringLiteral("打开");
    r.filter = QStringLiteral("Microsoft Excel 工作薄(*.xlsx *.xls);;CSV(*.csv)");
    const QString path = Seams::chooseFile(this, r);
    if (!path.isEmpty() && QFileInfo::exists(path))
        excel_path->setText(path);
}

void PurchaseRecallDialog::uploadOrImport()
{
    if (Btn_sc_dr->text() == QStringLiteral("上传"))
        upload();
    else
        import();
}

void PurchaseRecallDialog::upload()
{
    if (excel_path->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择您要导入的Excel文件！"));
        excel_path->setFocus();
        return;
    }
    const QString caption = windowTitle();
    try {
        m_sheet = ReadSheet(excel_path->text(), e_page->value(), [this](int rows) {
            setWindowTitle(QStringLiteral("正在读取Excel数据...") + QString::number(rows));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const SpreadsheetError &e) {
        setWindowTitle(caption);
        ShowMessageBox(QStringLiteral("Excel保存错误，请关闭Excel表重新导入！") + QStringLiteral("\r") + e.text());
        return;
    }
    setWindowTitle(caption);
    for (QComboBox *box : std::as_const(m_map)) {
        box->clear();
        box->addItems(m_sheet.header);
        box->setEditText(QString());
    }
    ShowMessageBox(QStringLiteral("Excel数据保存成功，请设置对应字段！"));
    Btn_sc_dr->setText(QStringLiteral("导入"));
}

void PurchaseRecallDialog::import()
{
    if (m_map.value(QStringLiteral("pjbm"))->currentText().isEmpty()) {
        ShowMessageBox(QStringLiteral("[配件编码]不能为空！"));
        m_map.value(QStringLiteral("pjbm"))->setFocus();
        return;
    }
    if (m_map.value(QStringLiteral("pjmc"))->currentText().isEmpty()) {
        ShowMessageBox(QStringLiteral("[配件名称]不能为空！"));
        m_map.value(QStringLiteral("pjmc"))->setFocus();
        return;
    }
    QHash<QString, QString> mapping;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it)
        mapping.insert(it.key(), it.value()->currentText());
    const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(m_sheet, mapping);
    if (lines.isEmpty()) {
        ShowMessageBox(QStringLiteral("Excel表中没有任何数据！"));
        return;
    }
    const QString caption = windowTitle();
    try {
        PurchaseDocumentOps::importLines(PurchaseDocumentRef::current(m_screen->number()), m_screen->head(), lines,
                                         PurchasePostingRules::fromParameters().rule,
                                         [this](PurchaseDocumentOps::ImportStep step, int done, int total) {
                                             setWindowTitle(PurchaseLineImport::progressCaption(step, done, total));
                                             QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                         });
    } catch (...) {
        setWindowTitle(caption);
        throw;
    }
    setWindowTitle(caption);
    m_screen->linesImported();
    ShowMessageBox(QStringLiteral("Excel表数据导入成功！"));
    accept();
}

bool PurchaseRecallDialog::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = OwnKeyPress(this, watched, event);
    if (!key)
        return QDialog::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    if (key->key() == Qt::Key_F1) {
        // The query of the shown tab; the Excel tab runs the first tab's
        // query except on the receipt's dialog, where it does nothing.
        QWidget *tab = m_tabs->currentWidget();
        if (GridEh_dd && tab == GridEh_dd->parentWidget())
            Btn_cx_dd->click();
        else if (tab == GridEh_zc->parentWidget() || !m_withOrders)
            Btn_cx->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && qobject_cast<ListGrid *>(focus))
        return true;
    return QDialog::eventFilter(watched, event);
}
