#pragma once
// The screens the menu, the business guide and other openers can open, by
// key (the screen's class name). Opening a screen: create it, centre it when
// the opener asks, hand it the opener's settings through its typed setters,
// show it modally and free it when it closes.
//
// A screen takes from its opener what its setters accept:
//   void setDocumentKind(const QString &kind);   // "RK", "XS", ...
//   void setFilter(const DocumentFilter &filter);
//   void runQuery();                              // run its query before it is shown
//   void setClosingOnly(bool on);                 // month-end closing without its settings
//   void setReadOnly(bool on);                    // for looking only
//   void setPage(int page);                       // the page (tab) shown first, 1 for the first
//   void setPart(const PartQuery &part);          // the part a history shows
//   void setDocumentNumber(const QString &number); // the document a lines window shows
// The caption goes through setWindowTitle. Registering a built screen is one
// line in ScreenRegistry.cpp: r.add<TForm_xxx>();

#include "core/common/ScreenSettings.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class ScreenRegistry {
public:
    using Factory = std::function<QWidget *(const ScreenSettings &)>;
    // Which settings a screen can take.
    struct Accepts {
        bool documentKind = false;
        bool filter = false;
        bool runQuery = false;
        bool closingOnly = false;
        bool readOnly = false;
        bool page = false;
        bool part = false;
        bool documentNumber = false;
    };

    static ScreenRegistry &instance();

    template <class T>
    void add(const QString &key = QString::fromLatin1(T::staticMetaObject.className()));
    void add(const QString &key, Factory make, Accepts accepts);
    void remove(const QString &key);
    bool has(const QString &key) const;
    Accepts accepts(const QString &key) const;
    QStringList keys() const;

    // Creates the screen, centres it when asked and hands it the settings,
    // without showing it; the caller owns it. nullptr when the key is not
    // registered. Raises DbError (the screen's start-up) or std::exception
    // (settings the screen cannot take). With a parent the screen is a
    // window of that parent.
    QWidget *create(const QString &key, const ScreenSettings &settings, QWidget *parent = nullptr) const;
    // The opening steps: create, centre, set, show modally, free. A failure
    // while creating is shown and nothing opens. False when nothing was shown.
    bool open(const QString &key, const ScreenSettings &settings = {}, QWidget *parent = nullptr);
    // Shows a window made elsewhere (the help) modally as open() shows its
    // screens: listed among the open screens, the business guide stepped back.
    void exec(QWidget *w);
    // Screens shown by open() that have not closed yet, the newest last.
    QList<QWidget *> openScreens() const;

    // Top-left corner of a centred document screen: left = (screen width -
    // window width) / 2, top = (screen height - window height - 34) / 2, both
    // rounded to the nearest pixel with halves to even.
    static QPoint centredPosition(const QSize &screen, const QSize &window);
    // The same within `area` (its corner added), never above or left of it.
    static QPoint centredIn(const QRect &area, const QSize &window);
    // Where screens are placed: the desktop less its taskbar. The business
    // guide steps back while a screen is open, so it takes nothing from it.
    static QRect freeArea();
    // Sizes the screen by its layout (shrunk to the free area where it is
    // larger and its layout allows), then centres it in the free area when
    // `centred`, else keeps a position it set itself inside that area.
    static void place(QWidget *w, bool centred);

    // A tool window (the business guide) that steps back while a screen
    // opened here is shown: hidden when the first screen opens, shown again
    // when the last one closes, if it was showing.
    void setStepAside(QWidget *w) { m_aside = w; }

private:
    ScreenRegistry();
    struct Entry {
        Factory make;
        Accepts accepts;
    };
    QHash<QString, Entry> m_entries;
    QList<QPointer<QWidget>> m_open;
    QPointer<QWidget> m_aside;
};

template <class T>
void ScreenRegistry::add(const QString &key)
{
    Accepts a;
    a.documentKind = requires(T *w, const QString &k) { w->setDocumentKind(k); };
    a.filter = requires(T *w, const DocumentFilter &f) { w->setFilter(f); };
    a.runQuery = requires(T *w) { w->runQuery(); };
    a.closingOnly = requires(T *w) { w->setClosingOnly(true); };
    a.readOnly = requires(T *w) { w->setReadOnly(true); };
    a.page = requires(T *w) { w->setPage(1); };
    a.part = requires(T *w, const PartQuery &p) { w->setPart(p); };
    a.documentNumber = requires(T *w, const QString &n) { w->setDocumentNumber(n); };
    add(
        key,
        [](const ScreenSettings &s) -> QWidget * {
            auto w = std::make_unique<T>();
            if constexpr (requires(T *p, const QString &k) { p->setDocumentKind(k); }) {
                if (!s.documentKind.isEmpty())
                    w->setDocumentKind(s.documentKind);
            }
            if constexpr (requires(T *p, const DocumentFilter &f) { p->setFilter(f); }) {
                if (s.filter.isSet())
                    w->setFilter(s.filter);
            }
            if constexpr (requires(T *p) { p->setClosingOnly(true); }) {
                if (s.closingOnly)
                    w->setClosingOnly(true);
            }
            if constexpr (requires(T *p) { p->setReadOnly(true); }) {
                if (s.readOnly)
                    w->setReadOnly(true);
            }
            if constexpr (requires(T *p) { p->setPage(1); }) {
                if (s.page > 0)
                    w->setPage(s.page);
            }
            if constexpr (requires(T *p, const PartQuery &q) { p->setPart(q); }) {
                if (s.part)
                    w->setPart(*s.part);
            }
            if constexpr (requires(T *p, const QString &n) { p->setDocumentNumber(n); }) {
                if (!s.documentNumber.isEmpty())
                    w->setDocumentNumber(s.documentNumber);
            }
            if (!s.caption.isEmpty())
                w->setWindowTitle(s.caption);
            if constexpr (requires(T *p) { p->runQuery(); }) {
                if (s.runQuery)
                    w->runQuery();
            }
            return w.release();
        },
        a);
}
