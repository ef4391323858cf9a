#pragma once
// The accessory checklist of an order screen: 34 read-only boxes, each
// advanced by a left click (empty → "√" → "×" → "○" → empty), the legend,
// "保存附件" (store a new checklist) and "修改附件" / "保存修改" (edit the
// stored one). The quick order and the reception sheet use it with their
// own keys.
//
// States: new (boxes enabled, store enabled), stored (boxes and store
// disabled), editing (boxes enabled, the edit button reads "保存修改").

#include "repair/QuickOrderOps.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;

class RepairChecklistBox : public QGroupBox {
    Q_OBJECT
public:
    struct Keys {
        const char *storeName; // object name of the store button
        const char *storeKey;  // its key, e.g. "F8"
        const char *editName;
        const char *editKey;
    };
    RepairChecklistBox(const Keys &keys, QWidget *parent = nullptr);

    // The order the box stores into; `beforeStore` may refuse a store (it
    // tells the user itself).
    void setOrder(std::function<OrderKey()> order, std::function<bool()> beforeStore = {});
    // The keys of both buttons as shortcuts of `window`.
    void installKeys(QWidget *window);

    // Marked boxes only.
    QuickOrderOps::Checklist marks() const;
    // Every box, empty ones with an empty mark (what a print shows).
    QuickOrderOps::Checklist shown() const;

    // A new document: boxes empty and enabled, store enabled, edit caption reset.
    void reset();
    // Reads the stored checklist of the order again; a stored one disables
    // the boxes and the store button. Raises DbError.
    void load();
    void store(); // 保存附件
    void edit();  // 修改附件 / 保存修改

    QPushButton *storeButton() const { return m_store; }
    QPushButton *editButton() const { return m_edit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBoxesEnabled(bool on);

    QString m_editCaption, m_saveChangeCaption;
    QList<QLineEdit *> m_boxes;
    QPushButton *m_store, *m_edit;
    Keys m_keys;
    std::function<OrderKey()> m_order;
    std::function<bool()> m_beforeStore;
};
