#pragma once
// The radio rows of the history and statistics lists: the record mode
// (current tables, archives, both) and a plain row of choices.

#include <QList>
#include <QStringList>
#include <QWidget>

class QRadioButton;

// 当前记录 (current tables), 历史记录 (archives), 关联查询 (both).
enum class RecordMode { Current, History, Both };

// "当前记录" (default), "历史记录", "关联查询" named prefix_1 .. prefix_3.
class RecordModeBox : public QWidget {
    Q_OBJECT
public:
    RecordModeBox(QWidget *parent, const QString &prefix);
    RecordMode mode() const;
    QRadioButton *button(RecordMode m) const { return m_buttons[static_cast<int>(m)]; }

private:
    QRadioButton *m_buttons[3];
};

// Radios with the given object names and captions, one ticked.
class RadioRow : public QWidget {
    Q_OBJECT
public:
    RadioRow(QWidget *parent, const QStringList &names, const QStringList &captions, int ticked = 0);
    int ticked() const;
    QRadioButton *button(int i) const { return m_buttons.at(i); }

signals:
    void clicked(int index);

private:
    QList<QRadioButton *> m_buttons;
};
