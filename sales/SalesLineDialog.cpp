/*
 * Enters or changes one line of a sales document and stores it through SalesDocumentOps. The
 * constructor fills the fields from the request; save() reads them back, runs the stock checks if
 * the document's kind wants them, writes the line and accepts the dialog. A second panel describes
 * the part as it should appear on the document, with its own quantity and price; the box C_kdd
 * opens it and faceToggled fills or clears it. m_newState receives the state the store call
 * reports, so it has a meaning only after the dialog was accepted.
 */
#include "sales/SalesLineDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "sales/SalesScreenKind.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesLineDialog::SalesLineDialog(Mode mode, const SalesLineRequest &request, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_request(request)
{
    // The document's kind by its number (TForm_xsgl_bjd_add, TForm_xsgl_dbd_edit, ...).
    const SalesFamily *family = SalesFamily::ofNumber(request.doc.number);
    // A number that belongs to no family is treated as a sales order, so m_family is never null
    // afterwards. The family also gives the object name and, in save(), the rules for the kind.
    m_family = family ? family : &SalesFamily::order();
    setObjectName(m_family->screen + (mode == Mode::Add ? QStringLiteral("_add") : QStringLiteral("_edit")));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("添加配件") : QStringLiteral("修改配件"));
    auto text = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto list = [this](const char *name, const QString &kind) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        // Each list is loaded under its own guard: a failed one leaves an editable box to type in,
        // and the dialog still opens.
        RunAction([&] { FillComboFromTable(c, ComboSource::valueList(kind)); });
        return c;
    };
    const SalesLine &l = request.line;
    pjbm = text("pjbm", true);
    pjmc = text("pjmc", true);
    cx = list("cx", QStringLiteral("车型"));
    cd = list("cd", QStringLiteral("产地"));
    sl = new CurrencyEdit(QStringLiteral("sl"), this);
    dj = new CurrencyEdit(QStringLiteral("dj"), this);
    C_kdd = new QCheckBox(QStringLiteral("虚拟开单"), this);
    C_kdd->setObjectName(QStringLiteral("C_kdd"));
    pjbm_dd = text("pjbm_dd", false);
    pjmc_dd = text("pjmc_dd", false);
    cx_dd = list("cx_dd", QStringLiteral("车型"));
    cd_dd = list("cd_dd", QStringLiteral("产地"));
    sl_dd = new CurrencyEdit(QStringLiteral("sl_dd"), this);
    dj_dd = new CurrencyEdit(QStringLiteral("dj_dd"), this);
    bz_dd = text("bz_dd", false);
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *root = new QHBoxLayout(this);
    auto *main = new QGridLayout;
    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("配件编码"), pjbm}, {QStringLiteral("配件名称"), pjmc}, {QStringLiteral("车型"), cx},
        {QStringLiteral("产地"), cd},       {QStringLiteral("数量"), sl},       {QStringLiteral("单价"), dj}};
    for (int i = 0; i < rows.size(); ++i) {
        main->addWidget(new QLabel(rows[i].first + QStringLiteral(":"), this), i, 0);
        main->addWidget(rows[i].second, i, 1);
    }
    main->addWidget(C_kdd, int(rows.size()), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_1);
    buttons->addWidget(Btn_2);
    main->addLayout(buttons, int(rows.size()) + 1, 0, 1, 2);
    root->addLayout(main);
    m_faceBox = new QWidget(this);
    auto *face = new QGridLayout(m_faceBox);
    const QList<QPair<QString, QWidget *>> faceRows = {
        {QStringLiteral("开单编码"), pjbm_dd}, {QStringLiteral("开单名称"), pjmc_dd}, {QStringLiteral("开单车型"), cx_dd},
        {QStringLiteral("开单产地"), cd_dd},   {QStringLiteral("开单数量"), sl_dd},   {QStringLiteral("开单单价"), dj_dd},
        {QStringLiteral("开单备注"), bz_dd}};
    for (int i = 0; i < faceRows.size(); ++i) {
        // The fields were made as children of the dialog. Moving them into m_faceBox lets one hide
        // or show of the box cover them all.
        faceRows[i].second->setParent(m_faceBox);
        face->addWidget(new QLabel(faceRows[i].first + QStringLiteral(":"), m_faceBox), i, 0);
        face->addWidget(faceRows[i].second, i, 1);
    }
    root->addWidget(m_faceBox);
    m_faceBox->hide();

    pjbm->setText(l.pjbm);
    pjmc->setText(l.pjmc);
    cx->setEditText(l.cx);
    cd->setEditText(l.cd);
    // A new line without a quantity starts at 1. When editing, the stored quantity is shown even
    // if it is zero.
    sl->setValue(mode == Mode::Add && l.sl.isZero() ? Decimal(1) : l.sl);
    dj->setValue(l.xsdj);
    // The toggled signal is not connected yet and is blocked as well, so faceToggled does not run
    // for this check mark and the panel has to be shown here.
    if (mode == Mode::Edit && l.face) {
        QSignalBlocker block(C_kdd);
        C_kdd->setChecked(true);
        pjbm_dd->setText(l.pjbm_dd);
        pjmc_dd->setText(l.pjmc_dd);
        cx_dd->setEditText(l.cx_dd);
        cd_dd->setEditText(l.cd_dd);
        sl_dd->setValue(l.sl_dd);
        dj_dd->setValue(l.xsdj_dd);
        m_faceBox->show();
    }
    connect(C_kdd, &QCheckBox::toggled, this, [this](bool on) { faceToggled(on); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { save(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    // Installed on the application, so the keys work whichever field has the focus. The filter
    // therefore sees the events of every window, and eventFilter must sort out its own. Qt removes
    // it when the dialog is destroyed.
    qApp->installEventFilter(this);
    sl->setFocus();
}

// Opening the panel on a stored line that already had face values brings those back; otherwise it
// copies what the main fields hold now. With a stored face quantity of 3, typing 5, clearing the
// box and ticking it again gives 3, not 5.
void SalesLineDialog::faceToggled(bool on)
{
    m_faceBox->setVisible(on);
    adjustSize();
    if (on) {
        const SalesLine &l = m_request.line;
        const bool stored = m_mode == Mode::Edit && l.face;
        pjbm_dd->setText(stored ? l.pjbm_dd : pjbm->text());
        pjmc_dd->setText(stored ? l.pjmc_dd : pjmc->text());
        cx_dd->setEditText(stored ? l.cx_dd : cx->currentText());
        cd_dd->setEditText(stored ? l.cd_dd : cd->currentText());
        sl_dd->setValue(stored ? l.sl_dd : sl->valueOrZero());
        dj_dd->setValue(stored ? l.xsdj_dd : dj->valueOrZero());
        if (m_mode == Mode::Add)
            dj_dd->setFocus();
        return;
    }
    for (QLineEdit *e : {pjbm_dd, pjmc_dd})
        e->clear();
    cx_dd->setEditText(QString());
    cd_dd->setEditText(QString());
    sl_dd->clear();
    dj_dd->clear();
    if (m_mode == Mode::Add)
        sl->setFocus();
}

// Turns a check result into a yes or no for the caller. Pass is silent and Refuse shows its text
// and ends there. Any other result asks the user, and the answer No puts the focus on the field to
// correct.
bool SalesLineDialog::checkPasses(LineCheck check, const QString &question, const QString &refusal, QWidget *focus)
{
    if (check == LineCheck::Pass)
        return true;
    if (check == LineCheck::Refuse) {
        ShowMessageBox(refusal);
        return false;
    }
    if (ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return true;
    focus->setFocus();
    return false;
}

void SalesLineDialog::save()
{
    Decimal qty, price, faceQty, facePrice;
    // The reads stop at the first amount that is refused, so the user gets one message at a time
    // and nothing is stored.
    if (!ReadAmountOrRefuse(sl, QStringLiteral("数量"), qty) || !ReadAmountOrRefuse(dj, QStringLiteral("单价"), price)
        || !ReadAmountOrRefuse(sl_dd, QStringLiteral("开单数量"), faceQty)
        || !ReadAmountOrRefuse(dj_dd, QStringLiteral("开单单价"), facePrice))
        return;
    const SalesScreenKind &kind = SalesScreenKind::of(*m_family);
    // Tested before the stock checks, which would otherwise ask about a line that can't be saved
    // anyway.
    if (qty.isZero()) {
        ShowMessageBox(kind.zeroQuantityText);
        sl->setFocus();
        return;
    }
    if (kind.stockChecked && !stockChecksPass(qty))
        return;
    // Starts from the requested line, so values this dialog does not show keep what they had.
    SalesLine l = m_request.line;
    l.cx = cx->currentText().trimmed();
    l.cd = cd->currentText().trimmed();
    l.sl = qty;
    l.xsdj = price;
    l.face = C_kdd->isChecked();
    l.pjbm_dd = pjbm_dd->text();
    l.pjmc_dd = pjmc_dd->text();
    l.cx_dd = cx_dd->currentText();
    l.cd_dd = cd_dd->currentText();
    l.sl_dd = faceQty;
    l.xsdj_dd = facePrice;
    l.bz_dd = bz_dd->text();
    // Both calls receive the state the caller expects the document to be in. Adding returns the
    // new state through the pointer, editing as its result. If either throws, accept() is not
    // reached and the dialog stays open with the entries.
    if (m_mode == Mode::Add)
        SalesDocumentOps::addLine(m_request.doc, m_request.head, l, m_request.expectedState, &m_newState);
    else
        m_newState = SalesDocumentOps::editLine(m_request.doc, m_request.head, m_request.lineId, l, m_request.expectedState);
    accept();
}

// An edit looks up the figures of the stored line now, while a new line uses those that came with
// the request. Quantity is judged first, and if it fails the price question is not asked.
bool SalesLineDialog::stockChecksPass(const Decimal &qty)
{
    const LineStockFigures stock = m_mode == Mode::Edit ? SalesDocumentOps::lineStock(m_request.doc, m_request.lineId)
                                                        : m_request.stock;
    const SystemParametersData &p = SystemParameters();
    // Only what is still to issue has to come from stock.
    return checkPasses(SalesDocumentOps::quantityCheck(qty - stock.posted, stock.available, p.ckslsz),
                       QStringLiteral("出库数量大于库存数量，你确定要添加此配件吗？"),
                       QStringLiteral("出库数量大于库存数量,不能出库!"), sl)
        && checkPasses(SalesDocumentOps::priceCheck(dj->valueOrZero(), stock.cost, p.ckjgsz),
                       QStringLiteral("销售单价低于成本价，你确定要添加此配件吗？"),
                       QStringLiteral("销售单价低于成本价,不有出库!"), dj);
}

bool SalesLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    // While a message box is open the dialog is not the active window, so F1 can't start a second
    // save. Qt offers an ignored key to the parent widgets in turn; accepting it only at the focus
    // widget keeps it from being handled twice.
    if (event->type() != QEvent::KeyPress || !isActiveWindow() || !watched->isWidgetType()
        || QApplication::focusWidget() != watched)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1) {
        // Goes through the button, so the key takes the same guarded path as a mouse click.
        Btn_1->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (HandleNavigationKey(this, key))
        return true;
    return QDialog::eventFilter(watched, event);
}
