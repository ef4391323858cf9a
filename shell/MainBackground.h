#pragma once
// The client area of the main window: a tiled background texture with the
// workstation's picture placed on it.

#include <QPixmap>
#include <QWidget>

class MainBackground : public QWidget {
    Q_OBJECT
public:
    enum class Placement { Center = 1, TopLeft = 2, FitTopLeft = 3, Stretch = 4, Tile = 5 };

    explicit MainBackground(QWidget *parent = nullptr);

    void setPicture(const QPixmap &p) { m_picture = p; update(); }
    void clearPicture() { m_picture = QPixmap(); update(); }
    void setPlacement(Placement p) { m_placement = p; update(); }
    void setTexture(const QPixmap &p) { m_texture = p; update(); }
    const QPixmap &picture() const { return m_picture; }
    const QPixmap &texture() const { return m_texture; }
    Placement placement() const { return m_placement; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    QPixmap m_texture;
    Placement m_placement = Placement::Center;
};
