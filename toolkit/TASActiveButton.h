#pragma once
// A picture button that lifts its picture by two pixels while the mouse is
// over it; the business guide's picture links.

#include <QPixmap>
#include <QWidget>

class TASActiveButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    Q_PROPERTY(bool Center READ center WRITE setCenter)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool Proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool IncrementalDisplay READ incrementalDisplay WRITE setIncrementalDisplay)
public:
    explicit TASActiveButton(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &p);
    bool center() const { return m_center; }
    void setCenter(bool on) { m_center = on; update(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; update(); }
    bool proportional() const { return m_proportional; }
    void setProportional(bool on) { m_proportional = on; update(); }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // Pictures are drawn whole; the switch is kept for the screens that set it.
    bool incrementalDisplay() const { return m_incremental; }
    void setIncrementalDisplay(bool on) { m_incremental = on; }

    bool isActive() const { return m_active; }
    // Where the picture is drawn: its own size, the whole control when
    // stretched, the largest rectangle of its aspect ratio that fits when
    // proportional, centred when Center is on; lifted 2 pixels left and up
    // while active.
    QRect destRect() const;
    static QRect fitRect(QSize picture, QSize client, bool stretch, bool proportional, bool center);

signals:
    void activeChanged(bool active);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setActive(bool on);

    QPixmap m_picture;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_autoSize = false;
    bool m_incremental = false;
    bool m_active = false;
};
