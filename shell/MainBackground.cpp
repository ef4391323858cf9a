/*
 * Paints the background in layers: the widget's own fill, the tiled texture over it, then the
 * picture as the placement says.
 */
#include "shell/MainBackground.h"

#include <QPainter>

MainBackground::MainBackground(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RzBackground1"));
    setAutoFillBackground(true);
}

void MainBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_texture.isNull())
        p.drawTiledPixmap(rect(), m_texture);
    if (m_picture.isNull())
        return;
    switch (m_placement) {
    case Placement::Center:
        // Negative for a larger picture: width 800 and picture 1000 give -100, cropping both
        // sides.
        p.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
        break;
    case Placement::TopLeft:
        p.drawPixmap(0, 0, m_picture);
        break;
    case Placement::FitTopLeft: {
        // A 200x100 picture in a 1000x800 area becomes 1000x500.
        const QSize s = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(0, 0), s), m_picture);
        break;
    }
    case Placement::Stretch:
        p.drawPixmap(rect(), m_picture);
        break;
    case Placement::Tile:
        p.drawTiledPixmap(rect(), m_picture);
        break;
    }
}
