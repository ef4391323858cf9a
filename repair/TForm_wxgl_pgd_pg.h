#pragma once
// The mechanics dialog "选择派工人员": assigns a mechanic to the opener's
// current labour line (the dialog stays open, "下一条" moves on) or to all
// of its labour lines ("全部派工", then closes). Opened by the dispatch
// screen ("PGD") and the quick order ("KXKD"); the opener hands over its
// order and its labour list, which is reopened at the same line after each
// assignment.

#include "repair/MechanicListTarget.h"
#include "repair/RepairOrderOps.h"

#include <QDialog>

class ListGrid;
class QComboBox;
class QLineEdit;

class TForm_wxgl_pgd_pg : public QDialog, public MechanicListTarget {
    Q_OBJECT
public:
    explicit TForm_wxgl_pgd_pg(QWidget *parent = nullptr);

    // "PGD" or "KXKD", the opener's order, the head state it shows (an
    // order changed elsewhere meanwhile is refused) and its labour list.
    void setOpener(const QString &openMode, const OrderKey &order, const QString &shownState, ListGrid *labour);
    const QString &openMode() const { return m_openMode; }

    void assign();     // 派工 / 继续派工[&X] / Enter / double click
    void assignAll();  // 全部派工
    void refreshMechanics() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(QLineEdit *box);
    void showAll();
    void addMechanic();
    bool currentMechanic(struct Mechanic &m) const;

    QString m_openMode;
    OrderKey m_order;
    QString m_shownState;
    ListGrid *m_labour = nullptr;
    QLineEdit *m_xm, *m_gh;
    QComboBox *m_wxbz;
    ListGrid *m_list;
    bool m_shown = false;
};
