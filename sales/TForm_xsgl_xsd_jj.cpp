/*
 * Builds one dialog that either adds an urgent part line to a sales document or changes an
 * existing one, the mode deciding which boxes are created. Sales screens reach it through the two
 * functions install() sets, which copy the document, head and known state into a request and run
 * the dialog modally. Saving reads and checks the boxes in a fixed order, then hands the line and
 * the expected state to SalesDocumentOps and keeps the state it returns. The add-only boxes stay
 * null in edit mode, so code shared by both modes must test the pointer or the mode first.
 */
#include "sales/TForm_xsgl_xsd_jj.h"
#include "masterdata/ArchiveLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesEntryScreen.h"
#include "sales/SalesScreenKind.h"
#include "toolkit/ListGrid.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_xsgl_xsd_jj::TForm_xsgl_xsd_jj(Mode mode, const SalesFamily &family, const SalesUrgentRequest &request,
                                     QWidget *parent)
    : QDialog(parent), m_mode(mode), m_kind(SalesScreenKind::of(family)), m_request(request)
{
    const bool add = mode == Mode::Add;
    // The object name is built from the family's screen name, so each kind and mode gets its own:
    // "TForm_xsgl_xsd" gives "TForm_xsgl_xsd_jj" for adding and "TForm_xsgl_xsd_jj_edit" for
    // editing.
    setObjectName(family.screen + (add ? QStringLiteral("_jj") : QStringLiteral("_jj_edit")));
    setWindowTitle(add ? QStringLiteral("急件") : QStringLiteral("急件修改"));
    auto line = [this](const char *name) { return MakeLineEdit(this, QString::fromLatin1(name)); };
    auto list = [this](const char *name) { return MakeEditableCombo(this, QString::fromLatin1(name)); };
    auto amount = [this](const char *name) {
        auto *e = new CurrencyEdit(QString::fromLatin1(name), this);
        e->setValue(Decimal());
        return e;
    };
    pjbm = line("pjbm");
    pjmc = line("pjmc");
    cx = list("cx");
    cd = list("cd");
    dw = list("dw");
    sl = amount("sl");
    xsdj = amount("xsdj");
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("配件编码:"), pjbm);
    left->addRow(QStringLiteral("配件名称:"), pjmc);
    left->addRow(QStringLiteral("车型:"), cx);
    left->addRow(QStringLiteral("产地:"), cd);
    left->addRow(QStringLiteral("单位:"), dw);
    auto *right = new QFormLayout;
    // The quantity and price boxes already exist here, but each branch places them itself, because
    // adding puts them between the fetched figures under the kind's captions and editing shows
    // them alone under fixed ones.
    if (add) {
        sl_nh = amount("sl_nh");
        jhdj = amount("jhdj");
        fkfs = list("fkfs");
        nhr = list("nhr");
        nhrq = MakeDateEdit(this, QStringLiteral("nhrq"));
        gysmc = line("gysmc");
        bz = line("bz");
        left->addRow(QStringLiteral("备注:"), bz);
        right->addRow(QStringLiteral("拿货数量:"), sl_nh);
        right->addRow(m_kind.urgentQuantityCaption, sl);
        right->addRow(QStringLiteral("拿货单价:"), jhdj);
        right->addRow(m_kind.urgentPriceCaption, xsdj);
        right->addRow(QStringLiteral("付款方式:"), fkfs);
        right->addRow(QStringLiteral("拿货人:"), nhr);
        right->addRow(QStringLiteral("拿货日期:"), nhrq);
        right->addRow(QStringLiteral("供应商名称:"), gysmc);
        // The supplier box offers the supplier names.
        m_pick = new TForm_search_grid(this);
        m_pick->setObjectName(m_kind.urgentSupplierKey);
        m_pick->attach(gysmc, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});
        // The sold quantity follows the fetched one; the price follows the
        // cost by the shop's selling ratio. Both may be overwritten.
        connect(sl_nh, &QLineEdit::textEdited, sl, [this] { sl->setText(sl_nh->text()); });
        // textEdited fires for typing only, not for values set by code, so filling xsdj here
        // starts no further updates. With a cost of 10 and a ratio of 1.25 the price becomes
        // 12.50; the result is rounded to two decimals. While the cost box holds no readable value
        // the price keeps what it had. Each new edit of the cost replaces a price typed by hand.
        connect(jhdj, &QLineEdit::textEdited, xsdj, [this] {
            if (const std::optional<Decimal> cost = jhdj->value())
                xsdj->setValue((*cost * SystemParameters().bl_xsdj).rounded(2));
        });
    } else {
        right->addRow(QStringLiteral("数量:"), sl);
        right->addRow(QStringLiteral("单价:"), xsdj);
        // The lists are still empty at this point, so the line's texts go in as edit text, which
        // also allows a value that no list entry matches.
        const SalesUrgentLine &l = request.line;
        pjbm->setText(l.pjbm);
        pjmc->setText(l.pjmc);
        cx->setEditText(l.cx);
        cd->setEditText(l.cd);
        dw->setEditText(l.dw);
        sl->setValue(l.sl);
        xsdj->setValue(l.xsdj);
    }
    auto *forms = new QHBoxLayout;
    forms->addLayout(left);
    forms->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_1);
    buttons->addWidget(Btn_2);
    auto *root = new QVBoxLayout(this);
    root->addLayout(forms);
    root->addLayout(buttons);

    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    // Without this filter eventFilter() would not see Enter in the name box before the box itself
    // handles it.
    pjmc->installEventFilter(this);
    KeyNavigator::install(this, Btn_1);
}

void TForm_xsgl_xsd_jj::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the lists load, so a dialog hidden and shown again neither refills its lists nor
    // resets a fetch date the user has changed.
    m_shown = true;
    fillLists();
    if (nhrq)
        nhrq->setDate(Clock::today());
}

void TForm_xsgl_xsd_jj::fillLists()
{
    RunAction([this] {
        // The boxes keep what they hold (an edited line's values).
        FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(cd, ComboSource::valueList(QStringLiteral("产地")));
        FillComboFromTable(dw, ComboSource::valueList(QStringLiteral("单位")));
        // fkfs and nhr are null when editing; the three lists above exist in both modes.
        if (fkfs)
            FillComboFromTable(fkfs, ComboSource::valueList(QStringLiteral("付款方式")));
        if (nhr)
            FillComboFromTable(nhr, ArchiveLists::employeeNames());
    });
}

bool TForm_xsgl_xsd_jj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pjmc && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter opens the part search only while the name box is empty, and is consumed so that it
        // does not also move the focus or press a button. With any text in the box, even a blank,
        // the key takes its normal way. The search gets this dialog as its target and finds the
        // name box through partNameEdit().
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && pjmc->text().isEmpty()) {
            TForm_jhgl_rkd_pjcx::openFor(m_mode == Mode::Add ? m_kind.urgentAddMode : m_kind.urgentEditMode, this, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the message first and then moves the focus, so the user returns to the box at fault. The
// result is always false; Btn_1Click() ignores it and returns by itself.
bool TForm_xsgl_xsd_jj::refuse(const QString &text, QWidget *focus)
{
    ShowMessageBox(text);
    focus->setFocus();
    return false;
}

void TForm_xsgl_xsd_jj::Btn_1Click()
{
    SalesUrgentLine l;
    l.pjmc = pjmc->text().trimmed();
    if (l.pjmc.isEmpty()) {
        refuse(QStringLiteral("[配件名称]不能为空!"), pjmc);
        return;
    }
    l.pjbm = pjbm->text().trimmed();
    l.cx = cx->currentText().trimmed();
    l.cd = cd->currentText().trimmed();
    l.dw = dw->currentText().trimmed();
    const bool edit = m_mode == Mode::Edit;
    // Turns a form label into the name used in a message, so "数量:" becomes "数量". The chain below
    // stops at the first amount that is refused, so one message appears at a time; the "!edit"
    // tests come first because sl_nh and jhdj are null when editing.
    const auto caption = [](const QString &label) { return QString(label).remove(QLatin1Char(':')); };
    // In the order of the form: fetched quantity, quantity, cost, price.
    if ((!edit && !ReadAmountOrRefuse(sl_nh, QStringLiteral("拿货数量"), l.sl_nh))
        || !ReadAmountOrRefuse(sl, edit ? QStringLiteral("数量") : caption(m_kind.urgentQuantityCaption), l.sl)
        || (!edit && !ReadAmountOrRefuse(jhdj, QStringLiteral("拿货单价"), l.jhdj))
        || !ReadAmountOrRefuse(xsdj, edit ? QStringLiteral("单价") : caption(m_kind.urgentPriceCaption), l.xsdj))
        return;
    // Editing ends inside this block. Everything after it may use the add-only boxes without
    // testing them.
    if (edit) {
        if (l.sl.isZero()) {
            refuse(QStringLiteral("[数量]不能为零!"), sl);
            return;
        }
        // accept() follows the save inside the same action, so a save that throws leaves the
        // dialog open with the entries intact and m_newState unchanged.
        RunAction([&] {
            m_newState = SalesDocumentOps::editUrgentLine(m_request.doc, m_request.head, m_request.lineId, l,
                                                          m_request.expectedState);
            accept();
        });
        return;
    }
    if (l.sl_nh.isZero()) {
        refuse(QStringLiteral("[拿货数量]不能为零!"), sl_nh);
        return;
    }
    if (l.sl.isZero()) {
        refuse(m_kind.urgentZeroText, sl);
        return;
    }
    // Applies only to kinds that set the flag. With 5 fetched, selling 5 passes and selling 6 is
    // refused; other kinds may sell more than was fetched.
    if (m_kind.urgentSoldWithinFetched && l.sl > l.sl_nh) {
        refuse(QStringLiteral("[销售数量]不能大于[拿货数量]!"), sl);
        return;
    }
    // The date travels as text in year-month-day order, for example "2024-03-05", independent of
    // the display format of the date box.
    l.nhrq = nhrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    l.nhr = nhr->currentText().trimmed();
    l.fkfs = fkfs->currentText().trimmed();
    l.gysmc = gysmc->text().trimmed();
    // The remark is the one text taken over untrimmed.
    l.bz = bz->text();
    RunAction([&] {
        m_newState = SalesDocumentOps::addUrgentLine(m_request.doc, m_request.head, l, m_request.expectedState);
        accept();
    });
}

namespace {

// The dialog of the screen's kind on the shown document; for an edit the
// line's values come from the screen's current line.
bool showUrgent(SalesEntryScreen *screen, TForm_xsgl_xsd_jj::Mode mode, qint64 lineId)
{
    // The request is a snapshot taken when the dialog opens. The known state goes along as the
    // expected state, so the save is made against what the screen was showing at that moment.
    SalesUrgentRequest r;
    r.doc = SalesDocumentRef::current(screen->number());
    r.head = screen->head();
    r.expectedState = screen->knownState();
    r.lineId = lineId;
    if (mode == TForm_xsgl_xsd_jj::Mode::Edit) {
        // These values come from the grid's current row while the id comes from the caller, and
        // nothing here compares the two. The caller must therefore pass the id of the current row.
        const ListGrid &g = *screen->GridEh_xsd_mx;
        r.line.pjbm = g.text(QStringLiteral("pjbm"));
        r.line.pjmc = g.text(QStringLiteral("pjmc"));
        r.line.cx = g.text(QStringLiteral("cx"));
        r.line.cd = g.text(QStringLiteral("cd"));
        r.line.dw = g.text(QStringLiteral("dw"));
        r.line.sl = g.dec(QStringLiteral("sl"));
        r.line.xsdj = g.dec(QStringLiteral("xsdj"));
    }
    TForm_xsgl_xsd_jj dialog(mode, screen->family(), r, screen);
    return Seams::execModal(&dialog) == QDialog::Accepted;
}

} // namespace

void TForm_xsgl_xsd_jj::install(SalesCompanions &c)
{
    // Adding has no line yet, so it passes 0, the default of SalesUrgentRequest::lineId, and
    // Btn_1Click() does not use the id in that mode.
    c.urgentAdd = [](SalesEntryScreen *screen) { return showUrgent(screen, Mode::Add, 0); };
    c.urgentEdit = [](SalesEntryScreen *screen, qint64 lineId) { return showUrgent(screen, Mode::Edit, lineId); };
}
