#pragma once
// A heading label that can lay a gradient behind its caption (from
// GradientColor to white), underline itself and cast a shadow.

#include <QLabel>

class TwqLabel : public QLabel {
    Q_OBJECT
public:
    enum ShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
    Q_ENUM(ShadowPosition)

    Q_PROPERTY(bool Gradient READ gradient WRITE setGradient)
    Q_PROPERTY(QColor GradientColor READ gradientColor WRITE setGradientColor)
    Q_PROPERTY(bool GradientRtoL READ gradientRtoL WRITE setGradientRtoL)
    Q_PROPERTY(bool Line READ line WRITE setLine)
    Q_PROPERTY(Qt::PenStyle LineStyle READ lineStyle WRITE setLineStyle)
    Q_PROPERTY(QColor LineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(int LineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(bool Shadow READ shadow WRITE setShadow)
    Q_PROPERTY(QColor ShadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(int ShadowSize READ shadowSize WRITE setShadowSize)
    Q_PROPERTY(ShadowPosition ShadowPos READ shadowPos WRITE setShadowPos)

    explicit TwqLabel(QWidget *parent = nullptr);
    TwqLabel(const QString &text, QWidget *parent = nullptr);

    bool gradient() const { return m_gradient; }
    void setGradient(bool on) { change(m_gradient, on); }
    QColor gradientColor() const { return m_gradientColor; }
    void setGradientColor(const QColor &c) { change(m_gradientColor, c); }
    bool gradientRtoL() const { return m_gradientRtoL; }
    void setGradientRtoL(bool on) { change(m_gradientRtoL, on); }
    bool line() const { return m_line; }
    void setLine(bool on) { change(m_line, on); }
    Qt::PenStyle lineStyle() const { return m_lineStyle; }
    void setLineStyle(Qt::PenStyle s) { change(m_lineStyle, s); }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &c) { change(m_lineColor, c); }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int w) { change(m_lineWidth, qMax(1, w)); }
    bool shadow() const { return m_shadow; }
    void setShadow(bool on) { change(m_shadow, on); }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c) { change(m_shadowColor, c); }
    int shadowSize() const { return m_shadowSize; }
    void setShadowSize(int s) { change(m_shadowSize, qMax(1, s)); }
    ShadowPosition shadowPos() const { return m_shadowPos; }
    void setShadowPos(ShadowPosition p) { change(m_shadowPos, p); }

    // Colour of the gradient column at distance x (1..width) from its start
    // edge: each channel c of `base` raised to c + round(x / width * (255 - c)).
    static QColor gradientColumnColor(const QColor &base, int x, int width);
    // Offset of the shadow for a position and size.
    static QPoint shadowOffset(ShadowPosition pos, int size);
    // How many times the control has been repainted because a value changed.
    int repaintRequests() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <typename T>
    void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        ++m_repaints;
        update();
    }

    bool m_gradient = false;
    QColor m_gradientColor = QColor(0xFF, 0x00, 0xFF);
    bool m_gradientRtoL = false;
    bool m_line = false;
    Qt::PenStyle m_lineStyle = Qt::SolidLine;
    QColor m_lineColor = Qt::black;
    int m_lineWidth = 1;
    bool m_shadow = false;
    QColor m_shadowColor = Qt::white;
    int m_shadowSize = 1;
    ShadowPosition m_shadowPos = spLeftTop;
    int m_repaints = 0;
};
