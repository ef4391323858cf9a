#pragma once
// 业务导航, the business guide: a modeless tool window on top at the left
// edge. Its first page counts what needs attention (GuideOps) and opens the
// list behind a counter with one click; the other pages hold picture
// buttons that click items of the main menu, so the items' rights apply.
//
// A counter's link works only for a user holding the right of the menu item
// that opens the same screen, and only while that screen is registered and
// takes the link's settings (ScreenRegistry); otherwise it shows as text.

#include "shell/GuideOps.h"
#include "core/common/ScreenSettings.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QToolButton;
class TASPageControl;
class myImage1;

class TForm_help_ywdh : public QWidget {
    Q_OBJECT
public:
    explicit TForm_help_ywdh(QWidget *parent = nullptr);
    ~TForm_help_ywdh() override;

    // What a counter's link opens.
    struct Link {
        QString screen;          // registry key
        QString code;            // right of the menu item opening the same screen; empty: none
        ScreenSettings settings; // handed to the screen
        bool afterPassword = false; // the administrator password check first
    };
    static Link linkOf(Guide::Counter counter);
    static Link closingLink();

    // The page titles and, per page, the main-menu items of its buttons.
    static const QList<QPair<QString, QStringList>> &buttonPages();

    // Recomputes every counter and the closing reminder.
    Q_INVOKABLE void count_fresh();
    // Chooses the page as a click on its band does ("业务信息" recounts).
    void MPageControlClick(int page);
    // A click on a counter, on the closing label.
    void clickCounter(Guide::Counter counter);
    void clickClosing();
    // True while the counter's / the closing label's link can be clicked.
    bool linkEnabled(Guide::Counter counter) const;
    bool closingEnabled() const;

    QLabel *counterLabel(Guide::Counter counter) const;
    QLabel *closingLabel() const { return RzL_kcjc; }
    TASPageControl *pageControl() const { return MPageControl; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // The hidden keys: Ctrl+Alt+R the report designer, Space the quick
    // order, Enter the goods receipt (through the main menu), Esc closes.
    // True when the key is one of them; runs it when `run`.
    bool runKey(const QKeyEvent *key, bool run);
    void open(const Link &link);
    bool usable(const Link &link) const;
    void refreshButtons();
    void styleLink(QLabel *label, bool enabled);
    QWidget *buildInfoPage(QWidget *parent);

    myImage1 *m_banner;
    TASPageControl *MPageControl;
    QLabel *RzL_kcjc;
    QHash<Guide::Counter, QLabel *> m_counters;
    QHash<QLabel *, Guide::Counter> m_counterOf;
    QList<QToolButton *> m_buttons; // object name "Btn_" + menu item name
    Guide::ClosingReminder m_closing;
    bool m_shown = false;
};
