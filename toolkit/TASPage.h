#pragma once
// One page of a TASPageControl; its caption is its entry in the control's
// Pages. Hidden until selected.

#include <QWidget>

class TASPage : public QWidget {
    Q_OBJECT
public:
    explicit TASPage(const QString &caption, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }

private:
    QString m_caption;
};
