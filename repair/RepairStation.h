#pragma once
// The order list and head panel of the staged stations (dispatch,
// requisition, completion): the type-ahead boxes cphm_cx and ywdh_cx, the
// refresh button Btn_1, the list GridEh_ywdh of the shop's staged orders in
// the station's state, and the read-only head fields of the current order.
// The station screen places it and listens to orderChanged.

#include "repair/RepairOrderOps.h"

#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

class ListGrid;
class QComboBox;
class QLineEdit;

class RepairStation : public QWidget {
    Q_OBJECT
public:
    // The read-only head fields in panel order: object name (the head
    // column) and caption.
    using HeadFields = QList<std::pair<const char *, const char *>>;
    // The panel of the dispatch and requisition screens.
    static const HeadFields &workshopFields();

    // `state`: the head state the station lists; `fields`: the screen's own
    // head panel.
    RepairStation(const QString &state, const HeadFields &fields, QWidget *parent);

    // Opens the list on all orders of the state, newest first. Raises DbError.
    void openAll();
    // "刷新": an open list with rows is reopened at the same row with its
    // query (a type-ahead result stays); otherwise all orders, oldest first.
    void refresh();
    // After an order left the station: the list refreshed, the search boxes
    // and the head fields emptied.
    void afterLeave();

    // When the station screen is first shown: the history button disabled
    // while no settled-order query is registered, the focus in the plate
    // search, the list opened.
    void start(QPushButton *historyButton);
    // "维修历史": the settled-order query on the current order's plate.
    void showHistory();
    // The ways back ("1" 返回接车, "2" 返回派工, "3" 返回领料): the question,
    // the head from the station's state to `newState` (refused when another
    // workstation moved it), the list refreshed and the confirmation.
    void sendBack(const QString &newState);

    bool hasOrder() const;
    QString number() const;
    OrderKey order() const { return OrderKey::ofLogin(number()); }
    // A column of the current order row.
    QString field(const QString &name) const;
    const QString &state() const { return m_state; }
    ListGrid *list() const { return m_list; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLineEdit *plateSearch() const { return m_cphm; }

signals:
    // The current order changed (or the list emptied).
    void orderChanged();

public:
    // Also installed on the stations' line grids: Ctrl+Delete does nothing
    // in any of them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(QLineEdit *box);
    void showHead();
    void clearHead();

    QString m_state;
    QLineEdit *m_cphm, *m_ywdh;
    QPushButton *m_refresh;
    ListGrid *m_list;
    QHash<QString, QLineEdit *> m_head;
    QComboBox *m_zdy = nullptr;
};

// A button of a station screen: object name, caption, key (or nullptr) and
// the screen's action.
template <class Screen>
struct StationTool {
    const char *name, *caption, *key;
    void (Screen::*action)();
};

// The screen's button row: each button runs its action, its key clicks it
// (so a key needs the button's right).
template <class Screen>
QHBoxLayout *MakeStationTools(Screen *screen, std::initializer_list<StationTool<Screen>> tools)
{
    QList<QPushButton *> buttons;
    for (const StationTool<Screen> &t : tools) {
        QPushButton *b = MakeButton(screen, QLatin1String(t.name), QString::fromUtf8(t.caption));
        QObject::connect(b, &QPushButton::clicked, screen, t.action);
        if (t.key)
            RouteToButton(new QShortcut(QKeySequence(QLatin1String(t.key)), screen), b);
        buttons << b;
    }
    return MakeButtonRow(buttons);
}
