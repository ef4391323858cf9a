/*
 * Shows the accessory marks of an order as small boxes that a left click steps through, and stores
 * or changes them through QuickOrderOps. The object name of a box is its checklist key, which ties
 * the screen to the stored map in both directions. Which step comes next is held in the widgets
 * themselves: whether the boxes are enabled and which caption the edit button shows. setOrder must
 * run before load, store or edit, since these call the order function without testing it.
 */
#include "repair/RepairChecklistBox.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

using namespace RepairOrder;

RepairChecklistBox::RepairChecklistBox(const Keys &keys, QWidget *parent)
    : QGroupBox(QStringLiteral("随车附件"), parent),
      m_editCaption(QStringLiteral("修改附件[") + QLatin1String(keys.editKey) + QStringLiteral("]")),
      m_saveChangeCaption(QStringLiteral("保存修改[") + QLatin1String(keys.editKey) + QStringLiteral("]")), m_keys(keys)
{
    setObjectName(QStringLiteral("RepairChecklistBox"));
    // Nine items a row and the hint beside the buttons: the box stays low,
    // so the order screens fit a 1366x768 desktop.
    constexpr int kPerRow = 9;
    auto *bg = new QGridLayout(this);
    for (int i = 0; i < 34; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(kChecklistItems[i].key));
        e->setReadOnly(true);
        e->setMaxLength(1);
        e->setFixedWidth(24);
        // A QLineEdit has no click signal, so the presses are caught in eventFilter.
        e->installEventFilter(this);
        // Label and box take two grid columns: item 10 lands in row 1, columns 2 and 3.
        bg->addWidget(new QLabel(QString::fromUtf8(kChecklistItems[i].label), this), i / kPerRow, (i % kPerRow) * 2);
        bg->addWidget(e, i / kPerRow, (i % kPerRow) * 2 + 1);
        m_boxes << e;
    }
    // Rounds up to the first free row: (34 + 8) / 9 = 4, below item rows 0 to 3.
    const int last = (34 + kPerRow - 1) / kPerRow;
    bg->addWidget(new QLabel(QStringLiteral("鼠标左键单击文本框: √ - 有   × - 无   ○ - 损"), this), last, 0, 1, 10);
    m_store = MakeButton(this, QLatin1String(keys.storeName),
                         QStringLiteral("保存附件[") + QLatin1String(keys.storeKey) + QStringLiteral("]"));
    m_edit = MakeButton(this, QLatin1String(keys.editName), m_editCaption);
    bg->addWidget(m_store, last, 10, 1, 4);
    bg->addWidget(m_edit, last, 14, 1, 4);
    connect(m_store, &QPushButton::clicked, this, &RepairChecklistBox::store);
    connect(m_edit, &QPushButton::clicked, this, &RepairChecklistBox::edit);
}

// The function is asked again at each use, so the box follows the screen when its order number
// changes.
void RepairChecklistBox::setOrder(std::function<OrderKey()> order, std::function<bool()> beforeStore)
{
    m_order = std::move(order);
    m_beforeStore = std::move(beforeStore);
}

void RepairChecklistBox::installKeys(QWidget *window)
{
    RouteToButton(new QShortcut(QKeySequence(QLatin1String(m_keys.storeKey)), window), m_store);
    RouteToButton(new QShortcut(QKeySequence(QLatin1String(m_keys.editKey)), window), m_edit);
}

QuickOrderOps::Checklist RepairChecklistBox::marks() const
{
    QuickOrderOps::Checklist m;
    for (QLineEdit *e : m_boxes)
        if (!e->text().isEmpty())
            m.insert(e->objectName(), e->text());
    return m;
}

QuickOrderOps::Checklist RepairChecklistBox::shown() const
{
    QuickOrderOps::Checklist m;
    for (QLineEdit *e : m_boxes)
        m.insert(e->objectName(), e->text());
    return m;
}

void RepairChecklistBox::setBoxesEnabled(bool on)
{
    for (QLineEdit *e : std::as_const(m_boxes))
        e->setEnabled(on);
}

void RepairChecklistBox::reset()
{
    for (QLineEdit *e : std::as_const(m_boxes))
        e->clear();
    setBoxesEnabled(true);
    m_store->setEnabled(true);
    m_edit->setText(m_editCaption);
}

void RepairChecklistBox::load()
{
    // Starts from the new state, so an order without a stored checklist is left ready to store
    // one.
    reset();
    const auto m = QuickOrderOps::loadChecklist(m_order());
    // A key missing from the map gives an empty text, which blanks the box.
    for (QLineEdit *e : std::as_const(m_boxes))
        e->setText(m.value(e->objectName()));
    if (!m.isEmpty()) {
        setBoxesEnabled(false);
        m_store->setEnabled(false);
    }
}

void RepairChecklistBox::store()
{
    if (m_beforeStore && !m_beforeStore())
        return;
    const auto m = marks();
    if (m.isEmpty()) {
        ShowMessageBox(QStringLiteral("您没有选择任何随车附件,不能保存!"));
        return;
    }
    // The boxes lock only after the store succeeded; on an error the marks stay open for another
    // try.
    if (RunAction([&] { QuickOrderOps::saveChecklist(m_order(), m); })) {
        setBoxesEnabled(false);
        m_store->setEnabled(false);
    }
}

void RepairChecklistBox::edit()
{
    // The caption is the state: the save caption means an edit is under way. Unlike store, this
    // passes on an empty set of marks too.
    if (m_edit->text() == m_saveChangeCaption) {
        if (RunAction([this] { QuickOrderOps::changeChecklist(m_order(), marks()); })) {
            setBoxesEnabled(false);
            m_edit->setText(m_editCaption);
        }
    } else if (!m_boxes.first()->isEnabled()) {
        // Reached only with locked boxes, so on a new checklist the edit button does nothing.
        setBoxesEnabled(true);
        m_edit->setText(m_saveChangeCaption);
    }
}

bool RepairChecklistBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (e && event->type() == QEvent::MouseButtonPress && e->isEnabled()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QString t = e->text();
        // One step per click: a box showing the damaged mark becomes empty again.
        e->setText(t.isEmpty() ? kMarkPresent : t == kMarkPresent ? kMarkAbsent : t == kMarkAbsent ? kMarkDamaged : QString());
        // The press ends here, so the line edit does not handle it as well.
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}
