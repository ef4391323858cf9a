/*
 * Paints in layers over what QLabel has drawn: gradient columns, a line along the bottom, then
 * shadow and caption. Later layers cover earlier ones, so the order of steps in paintEvent decides
 * what stays visible. The static functions supply the column colours and the shadow's shift.
 */
#include "toolkit/TwqLabel.h"

#include <QPainter>
#include <cmath>

TwqLabel::TwqLabel(QWidget *parent) : QLabel(parent) {}
TwqLabel::TwqLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

QColor TwqLabel::gradientColumnColor(const QColor &base, int x, int width)
{
    if (width <= 0)
        return base;
    // Moves a channel toward 255 by the share x / width: c = 0 at x = 50 of 100 gives
    // lround(127.5) = 128, and x = width gives 255.
    auto raise = [&](int c) { return c + int(std::lround(double(x) / double(width) * double(255 - c))); };
    return QColor(qBound(0, raise(base.red()), 255), qBound(0, raise(base.green()), 255), qBound(0, raise(base.blue()), 255));
}

QPoint TwqLabel::shadowOffset(ShadowPosition pos, int size)
{
    switch (pos) {
    case spLeftTop: return {-size, -size};
    case spLeftBottom: return {-size, size};
    case spRightBottom: return {size, size};
    case spRightTop: return {size, -size};
    }
    return {};
}

void TwqLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (m_gradient) {
        for (int x = 1; x <= w; ++x) {
            // With w = 100, x = 1 fills column 0, or column 99 when running right to left.
            const int col = m_gradientRtoL ? w - x : x - 1;
            p.fillRect(QRect(col, 0, 1, h), gradientColumnColor(m_gradientColor, x, w));
        }
    }
    if (m_line) {
        QPen pen(m_lineColor, m_lineWidth, m_lineStyle);
        p.setPen(pen);
        p.drawLine(1, h - 1, w - 1, h - 1);
    }
    // The gradient has covered the caption QLabel drew, so it is drawn again, after the shadow to
    // lie on top.
    if (m_gradient || m_shadow) {
        p.setFont(font());
        const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
        int x = 0;
        int y = 0;
        const Qt::Alignment a = alignment();
        if (a & Qt::AlignRight)
            x = w - textSize.width();
        else if (a & Qt::AlignHCenter)
            x = (w - textSize.width()) / 2;
        if (a & Qt::AlignBottom)
            y = h - textSize.height();
        else if (a & Qt::AlignVCenter)
            y = (h - textSize.height()) / 2;
        const QRect place(QPoint(x, y), textSize);
        if (m_shadow) {
            p.setPen(m_shadowColor);
            p.drawText(place.translated(shadowOffset(m_shadowPos, m_shadowSize)), Qt::TextSingleLine, text());
        }
        p.setPen(palette().color(foregroundRole()));
        p.drawText(place, Qt::TextSingleLine, text());
    }
}
