#pragma once
// A picture that tells when the mouse enters and leaves it.

#include <QLabel>

class myImage1 : public QLabel {
    Q_OBJECT
public:
    explicit myImage1(QWidget *parent = nullptr);

signals:
    void mouseEnter();
    void mouseLeave();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
