#pragma once
// Building blocks of the repair order screens (RepairOrderScreen): the
// toolbar, the line pages with their buttons, the page keys.

#include "toolkit/GridColumn.h"

#include <functional>
#include <QList>
#include <QStringList>
#include <utility>

class ListGrid;
class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QLabel;
class QObject;
class QTabWidget;
class QString;
class QWidget;

// A button of an order screen: object name, caption, key (a shortcut of
// the screen that presses the button; nullptr for none) and action (none:
// the button stays disabled).
struct OrderButton {
    const char *name, *caption, *key;
    std::function<void()> action;
};

namespace OrderScreenParts {

// The rights of a screen's buttons by object name: every code listed for a
// button must be held (GateButton with each).
using ButtonRights = QList<std::pair<const char *, QStringList>>;
void gateButtons(QWidget *form, const ButtonRights &rights);

// Makes the buttons into `bar`.
void addButtons(QWidget *form, QBoxLayout *bar, const QList<OrderButton> &buttons);
// Connects buttons made elsewhere on `form` (found by name; the caption is
// not used) to their actions and keys.
void connectButtons(QWidget *form, const QList<OrderButton> &buttons);

struct LinePage {
    QWidget *page;
    ListGrid *grid;
    QLabel *label; // nullptr without a label
};
// A page of `tabs`: a grid of `columns` (its key presses filtered by
// `gridFilter`), a label named `labelName` when given, and a row of
// buttons (name, caption) under it.
LinePage addLinePage(QTabWidget *tabs, const QString &caption, const char *gridName, const QList<GridColumn> &columns,
                     QObject *gridFilter, const char *labelName,
                     const QList<std::pair<const char *, const char *>> &buttons);
// An event filter for grids in which Ctrl+Delete does nothing (lines are
// deleted by the screens' delete buttons only); owned by `parent`.
QObject *ctrlDeleteBlocker(QObject *parent);
// Ctrl+1 .. Ctrl+n show the first n pages.
void addPageKeys(QWidget *form, QTabWidget *tabs, int n);

// "新建": "业务单号为【number】将被暂存,...确认要新建一个单据吗?" (Yes/No).
bool confirmNew(const QString &number);
// "暂存": with content, `save` runs and "业务单据【number】暂存成功!" follows
// its success; without content nothing is saved and kNothingToPark says why.
void park(const QString &number, bool content, const std::function<void()> &save);
inline const QString kNothingToPark =
    QStringLiteral("单据还没有可暂存的内容:请同时输入[车牌号码]和[客户陈述],或添加维修项目、材料、附加费用后再暂存!");
// "是否作废业务单号为【number】的单据?" (Yes/No).
bool confirmVoid(const QString &number);

// The recall dialogs of the order screens.
// Filter boxes, each named with its caption at (row, column) of `grid`;
// the boxes in the order given.
struct FilterBox {
    const char *name, *caption;
    int row, column;
};
QList<QLineEdit *> addFilterBoxes(QWidget *dialog, QGridLayout *grid, const QList<FilterBox> &boxes);
struct RecallList {
    QPushButton *search; // Btn_cx "查询[F1]"
    QPushButton *take;   // RzBitBtn1 "选中返回"
    ListGrid *list;      // GridEh_jd
};
// The search and take buttons (not placed) and the list of `columns`:
// search runs `search` and F1 presses it; take, Enter and a double click
// on a row run `take`.
RecallList makeRecallList(QWidget *dialog, const QList<GridColumn> &columns, const std::function<void()> &search,
                          const std::function<void()> &take);
// "是否确定转入业务单号为【number】的单据?" (Yes/No).
bool confirmTakeOver(const QString &number);

} // namespace OrderScreenParts
