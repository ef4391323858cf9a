/*
 * Keeps a list of child pages and shows the one at m_index to the right of a painted navigation
 * strip. Mouse presses and the property setters lead to select(), which places and shows the new
 * page, moves the focus and emits pageChanged(). The strip is divided into equal bands by
 * bandRect() for painting and by pageAt() for hit testing, so these two must use the same band
 * height. m_index is a position in the list and not tied to a page, so code that reorders or
 * removes pages resets it before selecting again.
 */
#include "toolkit/TASPageControl.h"

#include "toolkit/TASPage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

TASPageControl::TASPageControl(QWidget *parent) : QWidget(parent)
{
    resize(150, 150);
    m_navFont = font();
    m_navFont.setBold(true);
    m_navActiveFont = m_navFont;
    // A new control already holds this page until setPages() or clearPages() removes it.
    addPage(QStringLiteral("默认页面"));
}

QStringList TASPageControl::pages() const
{
    QStringList out;
    for (const TASPage *p : m_pages)
        out << p->caption();
    return out;
}

void TASPageControl::setPages(const QStringList &captions)
{
    clearPages();
    // Each addPage() selects the page it adds, so the last caption ends up current and
    // pageChanged() is emitted once per caption.
    for (const QString &c : captions)
        addPage(c);
}

TASPage *TASPageControl::page(int index) const
{
    // Gives null for an index out of range, including the -1 that stands for no selection;
    // currentPage() relies on this.
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

TASPage *TASPageControl::addPage(const QString &caption)
{
    auto *p = new TASPage(caption, this);
    m_pages << p;
    select(int(m_pages.size()) - 1);
    update();
    return p;
}

void TASPageControl::deletePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    TASPage *p = m_pages.takeAt(index);
    delete p;
    m_index = -1;
    if (!m_pages.isEmpty())
        select(0);
    update();
}

void TASPageControl::movePage(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_pages.size() || to >= m_pages.size())
        return;
    m_pages.swapItemsAt(from, to);
    // The page shown may have moved; select the page now at `to`.
    for (TASPage *p : std::as_const(m_pages))
        p->hide();
    // The old index may now point to the other swapped page. With -1, select() finds no previous
    // page, which is right because the loop above has hidden them all.
    m_index = -1;
    select(to);
    update();
}

void TASPageControl::clearPages()
{
    qDeleteAll(m_pages);
    m_pages.clear();
    m_index = -1;
    update();
}

void TASPageControl::setPageIndex(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_index)
        return;
    select(index);
}

QString TASPageControl::activePage() const
{
    const TASPage *p = currentPage();
    return p ? p->caption() : QString();
}

void TASPageControl::setActivePage(const QString &caption)
{
    // With duplicate captions the first match wins; an unknown caption leaves the selection as it
    // is.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->caption() == caption) {
            setPageIndex(i);
            return;
        }
    }
}

// Does no range check and emits pageChanged() even when the index is unchanged; setPageIndex()
// does the filtering for outside callers.
void TASPageControl::select(int index)
{
    TASPage *previous = currentPage();
    QWidget *focus = QApplication::focusWidget();
    // Must be read before the pages change, because Qt moves the focus elsewhere when the widget
    // holding it is hidden.
    const bool hadFocus = focus && (focus == this || isAncestorOf(focus));
    m_index = index;
    TASPage *next = currentPage();
    placePage();
    if (next)
        next->show();
    if (previous && previous != next)
        previous->hide();
    if (hadFocus && next)
        next->setFocus();
    update();
    emit pageChanged();
}

void TASPageControl::placePage()
{
    // The page gets what the strip leaves: at the initial 150 pixels with a 100 pixel strip, it is
    // 50 wide.
    if (TASPage *p = currentPage())
        p->setGeometry(m_navWidth, 0, width() - m_navWidth, height());
}

void TASPageControl::setNavigationWidth(int w)
{
    m_navWidth = w;
    placePage();
    update();
}

QRect TASPageControl::bandRect(int index) const
{
    if (m_pages.isEmpty())
        return {};
    // Whole-number division leaves spare rows at the bottom. With height 100 and 3 pages a band is
    // 33, the bands start at 0, 33 and 66, and row 99 belongs to none; pageAt(99) gets 99 / 33 = 3
    // and returns -1.
    const int band = height() / int(m_pages.size());
    return QRect(0, index * band, m_navWidth, band);
}

int TASPageControl::pageAt(int y) const
{
    if (m_pages.isEmpty())
        return -1;
    const int band = height() / int(m_pages.size());
    // The band height is 0 when there are more pages than pixel rows, which would divide by zero.
    // A small negative y would round to band 0, so it is refused too.
    if (band <= 0 || y < 0)
        return -1;
    const int i = y / band;
    return i < m_pages.size() ? i : -1;
}

void TASPageControl::paintEvent(QPaintEvent *)
{
    // The strip is drawn off screen and copied in one step.
    QPixmap strip(qMax(1, m_navWidth), qMax(1, height()));
    strip.fill(m_color);
    {
        // The inner scope ends this painter before the strip is copied to the widget.
        QPainter p(&strip);
        for (int i = 0; i < m_pages.size(); ++i) {
            const QRect r = bandRect(i);
            const bool active = i == m_index;
            if (active) {
                p.fillRect(r, m_color);
                p.setFont(m_navActiveFont);
                p.setPen(Qt::black);
            } else {
                if (m_nav3D)
                    qDrawShadePanel(&p, r, palette(), false, 1, nullptr);
                p.fillRect(r.adjusted(1, 1, -1, -1), m_navColor);
                if (!m_nav3D) {
                    p.setPen(palette().dark().color());
                    // drawRect() draws its right and bottom lines one pixel beyond the given size,
                    // so the rectangle is reduced to stay inside the band.
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                }
                p.setFont(m_navFont);
                p.setPen(Qt::white);
            }
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_pages.at(i)->caption());
            // Emitted while the painter is still open on the strip, so a directly connected slot
            // can draw over the band in strip coordinates. Font and pen are set again for the next
            // band; other painter settings a slot changes carry over.
            emit drawNavigation(&p, active, r);
        }
    }
    QPainter w(this);
    w.drawPixmap(0, 0, strip);
}

void TASPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePage();
}

void TASPageControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Presses that a page ignores are passed up to this widget as well, so x must lie within the
    // strip.
    if (pos.x() >= 0 && pos.x() < m_navWidth) {
        const int i = pageAt(pos.y());
        if (i >= 0)
            setPageIndex(i);
    }
    QWidget::mousePressEvent(event);
}
