#pragma once
// A drop-down box for choosing several entries (the shop fields): dropping
// it down opens a tick list of its items right under it; when the list is
// left, the box's text becomes the ticked items in list order, each cut
// before the first SplitterFlag, joined by ",".

#include <QComboBox>

class QFrame;
class QListWidget;

class TXSpaceMutiSelectComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool HorzScrollBar READ horzScrollBar WRITE setHorzScrollBar)
    Q_PROPERTY(QString SplitterFlag READ splitterFlag WRITE setSplitterFlag)
public:
    explicit TXSpaceMutiSelectComboBox(QWidget *parent = nullptr);
    TXSpaceMutiSelectComboBox(const QString &objectName, QWidget *parent);

    bool horzScrollBar() const { return m_horzScrollBar; }
    void setHorzScrollBar(bool on) { m_horzScrollBar = on; }
    QString splitterFlag() const { return m_splitter; }
    void setSplitterFlag(const QString &flag) { m_splitter = flag; }

    // Replaces the items; no item is ticked.
    void setItems(const QStringList &items);
    QStringList items() const;
    QString text() const { return currentText(); }
    void setText(const QString &text);
    // The items ticked when the list was last left, in list order.
    QList<int> checkedIndexes() const { return m_checked; }

    // Opens the tick list under the box (the items ticked last time ticked again).
    void showPopup() override;
    void hidePopup() override;
    bool isListOpen() const;
    QListWidget *tickList() const { return m_list; }
    // Height of the open list for `itemHeight`: itemHeight times the
    // smaller of the item count and maxVisibleItems, plus 5, plus 20 with
    // the horizontal scroll bar.
    int listHeight(int itemHeight) const;

    // The text for a set of ticked indexes.
    QString textFor(const QList<int> &checked) const;

private:
    void takeOver();

    bool m_horzScrollBar = false;
    QString m_splitter = QStringLiteral(" ");
    QList<int> m_checked;
    QFrame *m_popup = nullptr;
    QListWidget *m_list = nullptr;
};
