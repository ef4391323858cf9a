/*
 * Collects up to seven search values and sends the matching stock rows to the screen that opened
 * the dialog. The constructor builds the boxes and connects the radio buttons to the stored
 * preferences; the first show fills the lists and checks the radios from those preferences. A
 * search can start from the button, from F1, from a name chosen in the list or from Enter in the
 * code box, the last two depending on the stored condition. All of these end in search(), which
 * delivers the rows and closes the dialog.
 */
#include "sales/TForm_xsgl_xsd_pjcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "masterdata/ValueListOps.h"
#include "sales/SalesPartSearch.h"
#include "sales/SalesPartSearchOps.h"
#include "sales/SalesStockTarget.h"
#include "sales/StockNameList.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_xsgl_xsd_pjcx::TForm_xsgl_xsd_pjcx(SalesStockTarget *target, QWidget *parent) : QDialog(parent), m_target(target)
{
    setObjectName(QStringLiteral("TForm_xsgl_xsd_pjcx"));
    setWindowTitle(QStringLiteral("配件查询"));
    auto text = [this](const char *n) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(n));
        return e;
    };
    auto list = [this](const char *n) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(n));
        c->setEditable(true);
        return c;
    };
    auto radio = [this](const char *n, const QString &caption) {
        auto *r = new QRadioButton(caption, this);
        r->setObjectName(QString::fromLatin1(n));
        return r;
    };
    pjbm = text("pjbm");
    pjmc = text("pjmc");
    cx = list("cx");
    cd = list("cd");
    ck = list("ck");
    ycbm = text("ycbm");
    hhm = text("hhm");
    m_names = new StockNameList(pjmc, this);
    R_mc = radio("R_mc", QStringLiteral("名称"));
    R_bm = radio("R_bm", QStringLiteral("编码"));
    R_all = radio("R_all", QStringLiteral("全部条件查询"));
    R_pjbm = radio("R_pjbm", QStringLiteral("配件编码查询"));
    R_pjmc = radio("R_pjmc", QStringLiteral("配件名称查询"));
    // All five radio buttons share one parent, where Qt would let only one be checked. The two
    // groups keep the choice of field (R_mc, R_bm) apart from the choice of condition (R_all,
    // R_pjbm, R_pjmc).
    auto *field = new QButtonGroup(this);
    field->addButton(R_mc);
    field->addButton(R_bm);
    auto *condition = new QButtonGroup(this);
    for (QRadioButton *r : {R_all, R_pjbm, R_pjmc})
        condition->addButton(r);
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QList<QPair<QString, QWidget *>> rows = {
        {QStringLiteral("配件编码"), pjbm}, {QStringLiteral("配件名称"), pjmc}, {QStringLiteral("车型"), cx},
        {QStringLiteral("产地"), cd},       {QStringLiteral("仓库"), ck},       {QStringLiteral("原厂编码"), ycbm},
        {QStringLiteral("互换码"), hhm}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first + QStringLiteral(":"), this), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    root->addLayout(grid);
    root->addWidget(m_names->grid());
    auto *radios = new QHBoxLayout;
    for (QRadioButton *r : {R_mc, R_bm, R_all, R_pjbm, R_pjmc})
        radios->addWidget(r);
    root->addLayout(radios);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_1);
    buttons->addWidget(Btn_2);
    root->addLayout(buttons);

    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    // A name chosen searches at once when the search is by name.
    connect(m_names, &StockNameList::chosen, this, [this] {
        // With any other condition the chosen name is just one of several values, so the dialog
        // waits for the user to start the search.
        if (SystemParameters().ckcxtjsz == QLatin1String("M"))
            RunAction([this] { search(); });
    });
    // Pairs each radio button with the preference it stands for and the value to store: R_bm, for
    // instance, stores "B" under ckbmmcmr.
    const QList<QPair<QRadioButton *, QPair<const char *, QString>>> remembered = {
        {R_mc, {"ckbmmcmr", QStringLiteral("M")}},   {R_bm, {"ckbmmcmr", QStringLiteral("B")}},
        {R_all, {"ckcxtjsz", QStringLiteral("A")}},  {R_pjbm, {"ckcxtjsz", QStringLiteral("B")}},
        {R_pjmc, {"ckcxtjsz", QStringLiteral("M")}}};
    for (const auto &r : remembered)
        connect(r.first, &QRadioButton::toggled, this, [this, r](bool on) {
            // A change toggles two buttons, one off and one on. Reacting only to the one switched
            // on stores the preference once.
            if (on)
                RunAction([&] { remember(r.second.first, r.second.second); });
        });
    // The filter sits on the application because keys go to whichever box has the focus, not to
    // the dialog. eventFilter() therefore sees the events of other windows too and has to sort
    // them out.
    qApp->installEventFilter(this);
}

void TForm_xsgl_xsd_pjcx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(cd, ComboSource::valueList(QStringLiteral("产地")));
        ck->clear();
        // Starts at -1 for "no default". An entry marked "1" sets it to its own index: as the
        // second entry it makes count() 2 and def 1. If several are marked, the last wins.
        int def = -1;
        for (const ValueListOps::Entry &e : ValueListOps::entries(ValueListOps::kWarehouse, true)) {
            ck->addItem(e.name);
            if (e.mark == QLatin1String("1"))
                def = ck->count() - 1;
        }
        // Needed even when def is -1: a combo box selects its first item when it is filled from
        // empty, and that warehouse would then narrow the search unasked.
        ck->setCurrentIndex(def);
    });
    const SystemParametersData &p = SystemParameters();
    // Anything other than "B" counts as search by name, and below anything other than "B" or "M"
    // counts as all conditions. Checking a button here emits toggled, so the first show also
    // passes through remember().
    if (p.ckbmmcmr == QLatin1String("B")) {
        R_bm->setChecked(true);
        pjbm->setFocus();
    } else {
        R_mc->setChecked(true);
        pjmc->setFocus();
    }
    if (p.ckcxtjsz == QLatin1String("B"))
        R_pjbm->setChecked(true);
    else if (p.ckcxtjsz == QLatin1String("M"))
        R_pjmc->setChecked(true);
    else
        R_all->setChecked(true);
}

// Only "ckbmmcmr" selects the quick field; every other column name is stored as the search field,
// so a third preference would need its own case.
void TForm_xsgl_xsd_pjcx::remember(const char *column, const QString &value)
{
    using SalesPartSearchOps::SearchPreference;
    SalesPartSearchOps::rememberPreference(
        qstrcmp(column, "ckbmmcmr") == 0 ? SearchPreference::QuickField : SearchPreference::SearchField, value);
}

void TForm_xsgl_xsd_pjcx::search()
{
    // The values are given by position and must keep the order of SalesPartSearch::Fields.
    SalesPartSearch::Fields f{pjbm->text().trimmed(), pjmc->text().trimmed(), cx->currentText().trimmed(),
                              cd->currentText().trimmed(), ck->currentText().trimmed(), ycbm->text().trimmed(),
                              hhm->text().trimmed()};
    // Without a target the dialog just closes as accepted. With one, the rows are shown before its
    // search boxes are cleared, and a search that throws reaches neither the clearing nor
    // accept(), so the dialog stays open.
    if (m_target) {
        m_target->showStockRows(SalesPartSearch::dialog(f, LoginContext().ShopCode), QStringLiteral("pjmc"));
        m_target->clearStockSearchBoxes();
    }
    accept();
}

bool TForm_xsgl_xsd_pjcx::eventFilter(QObject *watched, QEvent *event)
{
    // Lets through only key presses sent to the focused widget while this dialog is active. A key
    // the widget ignores is offered to its parents in turn; the focus test keeps it from being
    // handled again at each of them.
    if (event->type() != QEvent::KeyPress || !isActiveWindow() || !watched->isWidgetType()
        || QApplication::focusWidget() != watched)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    // Keys left over reach the name list (typing into its list, Down into it).
    switch (key->key()) {
    case Qt::Key_F1:
        Btn_1->click();
        return true;
    case Qt::Key_Escape:
        // Esc works in two steps: if hide() reports that it closed the name list, the dialog
        // stays, and only otherwise is it rejected.
        if (!m_names->hide())
            reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the code box Enter searches at once when the stored condition is "B"; elsewhere it
        // falls through to the navigation below.
        if (focus == pjbm && SystemParameters().ckcxtjsz == QLatin1String("B")) {
            Btn_1->click();
            return true;
        }
        break;
    default:
        break;
    }
    if (HandleNavigationKey(this, key))
        return true;
    return QDialog::eventFilter(watched, event);
}
