/*
 * Turns an editable combo box into a multiple choice, with a popup of tickable rows in place of
 * the normal list. showPopup() fills the rows from the combo's items and the ticks remembered in
 * m_checked. Whenever the popup hides, its callback runs takeOver(), which stores the ticks and
 * writes the joined text into the edit. The ticks are row numbers, so they hold only as long as
 * the items stay the same.
 */
#include "toolkit/TXSpaceMutiSelectComboBox.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// The tick list's window; leaving it hands the ticks to the box.
class TickPopup : public QFrame {
public:
    TickPopup(QWidget *owner, std::function<void()> onHide)
        : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), m_onHide(std::move(onHide)) {}

protected:
    // Hooking the hide event covers each way of closing: a click outside, which Qt::Popup closes
    // by itself, as well as hidePopup().
    void hideEvent(QHideEvent *e) override
    {
        QFrame::hideEvent(e);
        if (m_onHide)
            m_onHide();
    }

private:
    std::function<void()> m_onHide;
};
} // namespace

TXSpaceMutiSelectComboBox::TXSpaceMutiSelectComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Keeps text confirmed with Enter from being added as a new item, which would also appear as a
    // row to tick.
    setInsertPolicy(QComboBox::NoInsert);
}

TXSpaceMutiSelectComboBox::TXSpaceMutiSelectComboBox(const QString &objectName, QWidget *parent)
    : TXSpaceMutiSelectComboBox(parent)
{
    setObjectName(objectName);
}

void TXSpaceMutiSelectComboBox::setItems(const QStringList &items)
{
    // clear() also empties the edit text, so it is saved here and put back at the end. The ticks
    // are dropped because their row numbers refer to the old items.
    const QString keep = currentText();
    clear();
    addItems(items);
    m_checked.clear();
    setEditText(keep);
}

QStringList TXSpaceMutiSelectComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void TXSpaceMutiSelectComboBox::setText(const QString &text)
{
    setEditText(text);
}

int TXSpaceMutiSelectComboBox::listHeight(int itemHeight) const
{
    // Twelve items with 10 visible at most and rows of 17 pixels give 17 * 10 + 5 = 175, or 195
    // with the horizontal scroll bar.
    return itemHeight * qMin(count(), maxVisibleItems()) + 5 + (m_horzScrollBar ? 20 : 0);
}

void TXSpaceMutiSelectComboBox::showPopup()
{
    // The popup and its list are built on first use and kept; later openings only refill the rows.
    if (!m_popup) {
        m_popup = new TickPopup(this, [this] { takeOver(); });
        m_popup->setObjectName(QStringLiteral("tickPopup"));
        m_list = new QListWidget(m_popup);
        m_list->setObjectName(QStringLiteral("tickList"));
        m_list->setStyleSheet(QStringLiteral("QListWidget { background: aqua; }"));
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        auto *lay = new QVBoxLayout(m_popup);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(m_list);
        connect(m_list, &QListWidget::itemClicked, this, [](QListWidgetItem *it) {
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
        connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            QMenu menu(m_list);
            auto setAll = [this](Qt::CheckState s) {
                for (int i = 0; i < m_list->count(); ++i)
                    m_list->item(i)->setCheckState(s);
            };
            menu.addAction(QStringLiteral("&Select All"), m_list, [setAll] { setAll(Qt::Checked); });
            menu.addAction(QStringLiteral("&DeSelect All"), m_list, [setAll] { setAll(Qt::Unchecked); });
            menu.exec(m_list->viewport()->mapToGlobal(pos));
        });
    }
    // Rows are rebuilt at each opening, so item changes made since the last one appear. The popup
    // is still hidden here, so clearing them does not run takeOver().
    m_list->clear();
    m_list->setFont(font());
    for (int i = 0; i < count(); ++i) {
        auto *it = new QListWidgetItem(itemText(i), m_list);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(m_checked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    // An empty list has no row to measure, so the font height is used; the lower bound of 1 guards
    // against a size hint that is not positive.
    const int itemHeight = count() > 0 ? qMax(m_list->sizeHintForRow(0), 1) : fontMetrics().height();
    // With the scroll bar the list scrolls sideways over 1000 pixels.
    m_list->setHorizontalScrollBarPolicy(m_horzScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (m_horzScrollBar) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setSizeHint(QSize(1000, itemHeight));
    }
    // The popup is a window of its own, so the point just below the box is given in screen
    // coordinates.
    m_popup->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), listHeight(itemHeight))));
    m_popup->show();
    m_list->setFocus();
}

void TXSpaceMutiSelectComboBox::hidePopup()
{
    // hide() delivers the hide event at once, so the text and ticks are up to date when this
    // method returns.
    if (m_popup && m_popup->isVisible())
        m_popup->hide(); // takes the ticks over
    QComboBox::hidePopup();
}

bool TXSpaceMutiSelectComboBox::isListOpen() const
{
    return m_popup && m_popup->isVisible();
}

// Parts follow the order of the items and not the order of ticking. With "-" as splitter, ticking
// "02-B" and then "01-A", listed as "01-A", "02-B", gives "01,02". An item without the splitter is
// used whole, after trimming.
QString TXSpaceMutiSelectComboBox::textFor(const QList<int> &checked) const
{
    QStringList parts;
    for (int i = 0; i < count(); ++i) {
        if (!checked.contains(i))
            continue;
        const QString item = itemText(i).trimmed();
        // Searching for an empty string reports position 0, which would cut each item to nothing,
        // so an empty splitter counts as not found.
        const qsizetype cut = m_splitter.isEmpty() ? -1 : item.indexOf(m_splitter);
        parts << (cut < 0 ? item : item.left(cut));
    }
    return parts.join(QLatin1Char(','));
}

void TXSpaceMutiSelectComboBox::takeOver()
{
    if (!m_list)
        return;
    // The box takes the list's items and remembers what is ticked.
    QList<int> checked;
    QStringList listed;
    for (int i = 0; i < m_list->count(); ++i) {
        listed << m_list->item(i)->text();
        if (m_list->item(i)->checkState() == Qt::Checked)
            checked << i;
    }
    // The combo is refilled only when the rows differ, because clear() also resets its current
    // index.
    if (listed != items()) {
        clear();
        addItems(listed);
    }
    m_checked = checked;
    // Must follow the refill above, which wipes the edit text. The result replaces anything typed
    // by hand, and closing with no row ticked leaves the text empty.
    setEditText(textFor(checked));
}
