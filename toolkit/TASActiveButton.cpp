/*
 * Draws one picture inside the widget and moves it by two pixels while the pointer is over it.
 * Enter and leave events go through setActive(), which stores the hover state, asks for a repaint
 * and reports the change. Painting takes its rectangle from destRect(), which adds the hover shift
 * to the layout computed by the static fitRect(). A left button release inside the widget emits
 * clicked().
 */
#include "toolkit/TASActiveButton.h"

#include <QMouseEvent>
#include <QPainter>

TASActiveButton::TASActiveButton(QWidget *parent) : QWidget(parent)
{
    resize(105, 105);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TASActiveButton::setPicture(const QPixmap &p)
{
    m_picture = p;
    if (m_autoSize && !p.isNull())
        resize(p.size());
    update();
}

void TASActiveButton::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

// Without stretch, proportional only shrinks a picture that is too big; a smaller one keeps its
// size. For a 200x100 picture in a 105x105 client the aspect is 2, wider than the client's 1, so w
// becomes 105 and h int(52.5) = 52; centring then moves it down by (105 - 52) / 2 = 26.
QRect TASActiveButton::fitRect(QSize picture, QSize client, bool stretch, bool proportional, bool center)
{
    int w = picture.width();
    int h = picture.height();
    const int cw = client.width();
    const int ch = client.height();
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            // The largest rectangle of the picture's aspect ratio inside the client area.
            const double aspect = double(w) / double(h);
            if (double(cw) / double(ch) < aspect) {
                h = int(double(cw) / aspect);
                w = cw;
            } else {
                w = int(double(ch) * aspect);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (center)
        r.translate((cw - w) / 2, (ch - h) / 2);
    return r;
}

QRect TASActiveButton::destRect() const
{
    QRect r = fitRect(m_picture.size(), size(), m_stretch, m_proportional, m_center);
    if (m_active)
        r.translate(-2, -2);
    return r;
}

void TASActiveButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(destRect(), m_picture);
}

void TASActiveButton::setActive(bool on)
{
    // Skips the repaint and the signal when the state stays the same.
    if (m_active == on)
        return;
    m_active = on;
    update();
    emit activeChanged(on);
}

void TASActiveButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setActive(true);
}

void TASActiveButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setActive(false);
}

void TASActiveButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget keeps the mouse after a press, so a release can arrive from outside it; the
    // position test lets the user cancel a click by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
