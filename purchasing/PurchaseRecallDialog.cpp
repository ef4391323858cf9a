/*
 * Lets the user fill a purchase entry screen from a parked document, a purchase order or a
 * spreadsheet. The constructor builds the pages asked for, and each page's buttons lead to one
 * method here, which calls the database operations and then hands the result to the screen. The
 * dialog is accepted only after a load, transfer or import has gone through; a refusal or a
 * cancelled question leaves it open. The spreadsheet page works in two steps that share m_sheet
 * and m_map: the sheet must be read and its columns assigned before lines can be imported.
 */
#include "purchasing/PurchaseRecallDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/PurchaseHistoryOps.h"
#include "purchasing/PurchaseLineImport.h"
#include "purchasing/TForm_jhgl_rkd_jd_dh.h"
#include "purchasing/TForm_jhgl_rkd_jd_mx.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Short form for callers that only choose whether orders are offered; the import page is always
// included and the party caption keeps its default.
PurchaseRecallDialog::PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, bool withOrders,
                                           QWidget *parent)
    : PurchaseRecallDialog(screen, objectName, Pages{withOrders, true}, parent)
{
}

PurchaseRecallDialog::PurchaseRecallDialog(PurchaseEntryScreen *screen, const QString &objectName, Pages pages,
                                           QWidget *parent)
    : RecallDialog(objectName, parent ? parent : screen), m_screen(screen)
{
    const QString party = pages.partyCaption, partyField = QStringLiteral("gysmc");
    RecallPageSpec parked = RecallPageSpec::named(party, partyField, QString(), QStringLiteral("GridEh_zc"));
    parked.choices = {{QStringLiteral("R_zc"), QStringLiteral("暂存")}, {QStringLiteral("R_wsh"), QStringLiteral("未审核")}};
    parked.buttons = {{QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"), [this] { queryParked(); }}};
    parked.chosen = [this] { reopenChosen(); };
    parked.hint = QStringLiteral("双击选择转入的业务单据");
    m_parked = addPage(QStringLiteral("暂存转入"), parked);
    GridEh_zc = m_parked.grid;
    // Choices are fetched by position, so this index depends on the order of parked.choices above:
    // 0 is R_zc, 1 is R_wsh.
    R_wsh = m_parked.choices.at(1);
    if (pages.orders) {
        RecallPageSpec orders = RecallPageSpec::named(party, partyField, QStringLiteral("_dd"), QStringLiteral("GridEh_dd"),
                                                      QStringLiteral("dh_bs"));
        orders.buttons = {{QStringLiteral("Btn_cx_dd"), QStringLiteral("查询[F1]"), [this] { queryOrders(); }},
                          {QStringLiteral("Btn_zdzr"), QStringLiteral("整单转入"), [this] { transferWhole(); }},
                          {QStringLiteral("Btn_bfzr"), QStringLiteral("部分转入"), [this] { transferPart(); }},
                          {QStringLiteral("Btn_ddmx"), QStringLiteral("订单明细"), [this] { orderDetail(); }}};
        orders.legend = QStringLiteral("○ - 整单未入    ◐ - 部分转入");
        m_orders = addPage(QStringLiteral("订单转入"), orders);
        GridEh_dd = m_orders.grid;
        // Position 1 is the second entry of orders.buttons. Reordering that list without changing
        // this index would enable and disable the wrong button.
        Btn_zdzr = m_orders.buttons.at(1);
        // A partly transferred order goes through the partial transfer only.
        connect(GridEh_dd, &ListGrid::currentRowChanged, this,
                [this] { Btn_zdzr->setEnabled(!GridEh_dd->isOpen() || GridEh_dd->text(QStringLiteral("dh_bs")) != QLatin1String("1")); });
    } else {
        // The import page's F1 runs the parked documents' query, except on
        // the receipt's dialog, where it does nothing.
        setQueryElsewhere(m_parked.query());
    }
    if (pages.import)
        addOtherPage(buildExcelTab(), QStringLiteral("Excel转入"));

    // Awaiting documents are offered to approvers only.
    if (!LoginContext().PermissionString.contains(QStringLiteral("*qx960@"))) {
        // queryParked() passes this button's state as the query's flag, so disabling it keeps a
        // user without the permission from choosing awaiting documents.
        R_wsh->setChecked(false);
        R_wsh->setEnabled(false);
    }
}

// Builds the spreadsheet page. The mapping boxes are created from PurchaseLineImport::fields(),
// and m_map keeps each one under its field name for upload() and import() to find.
QWidget *PurchaseRecallDialog::buildExcelTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    excel_path = new QLineEdit(page);
    excel_path->setObjectName(QStringLiteral("excel_path"));
    // The path can only come from chooseFile(), which accepts existing files only.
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
        // Four fields share a row, and each takes two columns, label then box. Field 5 lands in
        // row 1 with its label in column 2 and its box in column 3.
        grid->addWidget(new QLabel(PurchaseLineImport::caption(fields.at(i)) + QStringLiteral(":"), page), i / 4, (i % 4) * 2);
        grid->addWidget(box, i / 4, (i % 4) * 2 + 1);
    }
    v->addLayout(grid);
    v->addStretch(1);
    connect(file, &QPushButton::clicked, this, [this] { chooseFile(); });
    // The action runs inside RunAction, so exceptions that upload() or import() let through arrive
    // there and not in Qt's event loop.
    connect(Btn_sc_dr, &QPushButton::clicked, this, [this] { RunAction([this] { uploadOrImport(); }); });
    return page;
}

void PurchaseRecallDialog::queryParked()
{
    // The screen's family prefix limits the list to its own kind of document.
    GridEh_zc->open(PurchaseHistoryOps::recallDocuments(m_screen->family().prefix, R_wsh->isChecked(), m_parked.filter()));
}

void PurchaseRecallDialog::queryOrders()
{
    // The order grid exists only when the dialog was built with the orders page, so without it the
    // query does nothing.
    if (!GridEh_dd)
        return;
    GridEh_dd->open(PurchaseHistoryOps::recallOrders(m_orders.filter()));
    // Set again after each query for the row now current. An empty result leaves the button
    // enabled, since there is no order to judge; transferWhole() checks for a row itself.
    Btn_zdzr->setEnabled(GridEh_dd->isEmpty() || GridEh_dd->text(QStringLiteral("dh_bs")) != QLatin1String("1"));
}

void PurchaseRecallDialog::reopenChosen()
{
    // An empty number means there is nothing to reopen, so the dialog stays as it is.
    const QString number = confirmedRecall(GridEh_zc);
    if (number.isEmpty())
        return;
    // If the screen does not load the document, the dialog stays open and another one can be
    // chosen.
    if (m_screen->loadDocument(number)) {
        m_screen->clearLineBoxes();
        accept();
    }
}

void PurchaseRecallDialog::transferWhole()
{
    // The method is public and can be called without a click, so the button's state is tested here
    // too; otherwise a partly transferred order could be taken over whole.
    if (!hasRow(GridEh_dd) || !Btn_zdzr->isEnabled())
        return;
    const QString order = GridEh_dd->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("您确定要将订货单号为【") + order + QStringLiteral("】单据中的配件全部转成入库单吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    // The transfer comes first and returns the order's head values for the screen. If it throws,
    // neither takeOrder() nor accept() runs and the screen's head is left alone.
    const OrderHeadValues h = OrderTransferOps::transferWhole(PurchaseDocumentRef::current(m_screen->number()), order);
    m_screen->takeOrder(h);
    accept();
}

void PurchaseRecallDialog::transferPart()
{
    if (!hasRow(GridEh_dd))
        return;
    TForm_jhgl_rkd_jd_dh part(m_screen, this);
    part.setOrder(GridEh_dd->text(QStringLiteral("ywdh")));
    // Cancelling the partial transfer returns to this dialog with the order still selected; only
    // an accepted one closes both.
    if (Seams::execModal(&part) == QDialog::Accepted)
        accept();
}

void PurchaseRecallDialog::orderDetail()
{
    if (!hasRow(GridEh_dd))
        return;
    TForm_jhgl_rkd_jd_mx detail(this);
    // The detail window must know its order before it is run. Its result is ignored because it
    // decides nothing here.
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
    // A cancelled choice or a file that does not exist keeps the path chosen before.
    if (!path.isEmpty() && QFileInfo::exists(path))
        excel_path->setText(path);
}

void PurchaseRecallDialog::uploadOrImport()
{
    // The button's caption is also the state of the page. upload() changes it only after a
    // successful read, so after a failed one the next click reads again.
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
        // The callback shows the row count in the title while the file is read. User input is held
        // back during processEvents(), so the title can repaint but no click can start a second
        // action in the middle of the read.
        m_sheet = ReadSheet(excel_path->text(), e_page->value(), [this](int rows) {
            setWindowTitle(QStringLiteral("正在读取Excel数据...") + QString::number(rows));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const SpreadsheetError &e) {
        // The title is restored before the message appears. m_sheet is assigned only when
        // ReadSheet() returns, so a failed read does not replace its contents.
        setWindowTitle(caption);
        ShowMessageBox(QStringLiteral("Excel保存错误，请关闭Excel表重新导入！") + QStringLiteral("\r") + e.text());
        return;
    }
    setWindowTitle(caption);
    for (QComboBox *box : std::as_const(m_map)) {
        box->clear();
        box->addItems(m_sheet.header);
        // Filling an empty combo box selects its first entry. Without clearing the text, each
        // field would look assigned to the first column and the required-field checks in import()
        // would pass unasked.
        box->setEditText(QString());
    }
    ShowMessageBox(QStringLiteral("Excel数据保存成功，请设置对应字段！"));
    Btn_sc_dr->setText(QStringLiteral("导入"));
}

void PurchaseRecallDialog::import()
{
    // m_map.value() yields a null pointer for an unknown key, so PurchaseLineImport::fields() must
    // contain both pjbm and pjmc for these checks to work.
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
    // Maps field name to the chosen column heading. Fields left blank are passed on with an empty
    // heading; only the code and the name are required.
    QHash<QString, QString> mapping;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it)
        mapping.insert(it.key(), it.value()->currentText());
    const QList<PurchaseLine> lines = PurchaseLineImport::linesFromSheet(m_sheet, mapping);
    // Checked before the database is touched, so a sheet without usable lines leaves the document
    // unchanged.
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
        // The progress text must not stay in the title after a failure. The exception is then
        // passed on, so the success steps below are skipped.
        setWindowTitle(caption);
        throw;
    }
    setWindowTitle(caption);
    // The screen is told about the new lines before the success message and before the dialog
    // closes.
    m_screen->linesImported();
    ShowMessageBox(QStringLiteral("Excel表数据导入成功！"));
    accept();
}
