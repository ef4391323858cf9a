/*
 * Gives the order screens and their dialogs common buttons, line pages, filter boxes and
 * questions. addButtons makes new buttons and connectButtons looks up existing ones by object
 * name; both go through the same wiring of key, tooltip and action. addLinePage and makeRecallList
 * return the widgets they made, so that the caller can fill them. The confirm functions only ask
 * and return the answer, while park also runs the caller's save.
 */
#include "repair/OrderScreenParts.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {

// Swallows a press of Ctrl+Delete before the watched widget sees it. The modifier is tested as a
// bit, so Ctrl+Shift+Delete is blocked too, while plain Delete passes.
class CtrlDeleteBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void wire(QWidget *form, QPushButton *b, const OrderButton &spec)
{
    if (spec.key) {
        b->setToolTip(QStringLiteral("快捷键:") + QLatin1String(spec.key));
        RouteToButton(new QShortcut(QKeySequence(QLatin1String(spec.key)), form), b);
    }
    // The form is the context object, so the action is no longer called once the form is
    // destroyed. A button without an action stays visible but disabled.
    if (spec.action)
        QObject::connect(b, &QPushButton::clicked, form, spec.action);
    else
        b->setEnabled(false);
}

} // namespace

void OrderScreenParts::gateButtons(QWidget *form, const ButtonRights &rights)
{
    // A button listed with two codes goes through GateButton twice, once for each code.
    for (const auto &[name, codes] : rights)
        for (const QString &code : codes)
            GateButton(form->findChild<QPushButton *>(QLatin1String(name)), code);
}

void OrderScreenParts::addButtons(QWidget *form, QBoxLayout *bar, const QList<OrderButton> &buttons)
{
    for (const OrderButton &spec : buttons) {
        QPushButton *b = MakeButton(form, QLatin1String(spec.name), QString::fromUtf8(spec.caption));
        bar->addWidget(b);
        wire(form, b, spec);
    }
}

void OrderScreenParts::connectButtons(QWidget *form, const QList<OrderButton> &buttons)
{
    // Each name must already belong to a button somewhere below the form, since wire uses the
    // result at once.
    for (const OrderButton &spec : buttons)
        wire(form, form->findChild<QPushButton *>(QLatin1String(spec.name)), spec);
}

OrderScreenParts::LinePage OrderScreenParts::addLinePage(QTabWidget *tabs, const QString &caption, const char *gridName,
                                                         const QList<GridColumn> &columns, QObject *gridFilter,
                                                         const char *labelName,
                                                         const QList<std::pair<const char *, const char *>> &buttons)
{
    // The page starts without a parent; addTab at the end hands it to the tab widget, which then
    // owns it with its grid, label and buttons.
    LinePage p{new QWidget, nullptr, nullptr};
    auto *l = new QVBoxLayout(p.page);
    p.grid = new ListGrid(QLatin1String(gridName), p.page);
    p.grid->setColumns(columns);
    p.grid->installEventFilter(gridFilter);
    l->addWidget(p.grid, 1);
    // Without a label name p.label stays null, and the caller must not use it.
    if (labelName) {
        p.label = new QLabel(p.page);
        p.label->setObjectName(QLatin1String(labelName));
        l->addWidget(p.label);
    }
    auto *bl = new QHBoxLayout;
    // These buttons get no action here. connectButtons can find them by name once the tab widget
    // is part of the form.
    for (auto [name, text] : buttons)
        bl->addWidget(MakeButton(p.page, QLatin1String(name), QString::fromUtf8(text)));
    l->addLayout(bl);
    tabs->addTab(p.page, caption);
    return p;
}

void OrderScreenParts::addPageKeys(QWidget *form, QTabWidget *tabs, int n)
{
    // Keys count from 1 and tabs from 0, so i = 0 makes Ctrl+1 open the first tab. i is captured
    // by value because the loop is long over when a key is pressed.
    for (int i = 0; i < n; ++i)
        QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)), form), &QShortcut::activated, tabs,
                         [tabs, i] { tabs->setCurrentIndex(i); });
}

QObject *OrderScreenParts::ctrlDeleteBlocker(QObject *parent) { return new CtrlDeleteBlocker(parent); }

bool OrderScreenParts::confirmNew(const QString &number)
{
    return ShowMessageBox(QStringLiteral("业务单号为【") + number
                              + QStringLiteral("】将被暂存,您可以在[旧单]中调出继续编辑,确认要新建一个单据吗?"),
                          QStringLiteral("4"), QStringLiteral("2"));
}

void OrderScreenParts::park(const QString &number, bool content, const std::function<void()> &save)
{
    if (!content) {
        // Nothing is stored, and the user learns what the order still needs.
        ShowMessageBox(kNothingToPark);
        return;
    }
    // The success message depends on the result of RunAction, so the order is not reported as
    // parked when that returns false.
    if (RunAction(save))
        ShowMessageBox(QStringLiteral("业务单据【") + number + QStringLiteral("】暂存成功!"));
}

bool OrderScreenParts::confirmVoid(const QString &number)
{
    return ShowMessageBox(QStringLiteral("是否作废业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                          QStringLiteral("2"));
}

QList<QLineEdit *> OrderScreenParts::addFilterBoxes(QWidget *dialog, QGridLayout *grid, const QList<FilterBox> &boxes)
{
    QList<QLineEdit *> edits;
    for (const FilterBox &b : boxes) {
        auto *e = new QLineEdit(dialog);
        e->setObjectName(QLatin1String(b.name));
        // A filter box holds a whole number, or a plate or name of that length.
        KeepWidthFor(e, BoxSample::documentNumber);
        // Each box takes two grid columns, the label and then the edit: column 1 puts the label in
        // grid column 2 and the edit in 3.
        grid->addWidget(new QLabel(QString::fromUtf8(b.caption), dialog), b.row, b.column * 2);
        grid->addWidget(e, b.row, b.column * 2 + 1);
        edits << e;
    }
    // The edits come back in the order of the list passed in, whatever their places in the grid,
    // so a caller can pick them by index.
    return edits;
}

OrderScreenParts::RecallList OrderScreenParts::makeRecallList(QWidget *dialog, const QList<GridColumn> &columns,
                                                              const std::function<void()> &search,
                                                              const std::function<void()> &take)
{
    RecallList r{MakeButton(dialog, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]")),
                 MakeButton(dialog, QStringLiteral("RzBitBtn1"), QStringLiteral("选中返回")),
                 new ListGrid(QStringLiteral("GridEh_jd"), dialog)};
    r.list->setColumns(columns);
    QObject::connect(r.search, &QPushButton::clicked, dialog, search);
    QObject::connect(r.take, &QPushButton::clicked, dialog, take);
    // Routing the grid to the take button lets both ways of choosing a document end in the same
    // take function.
    RouteToButton(r.list, r.take);
    KeyNavigator::install(dialog, r.search);
    return r;
}

bool OrderScreenParts::confirmTakeOver(const QString &number)
{
    return ShowMessageBox(QStringLiteral("是否确定转入业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                          QStringLiteral("2"));
}
