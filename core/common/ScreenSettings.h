#pragma once
// What an opener hands a screen before showing it: a document kind, a
// caption, a row filter. Everything travels as values; the receiving screen
// turns a filter into a condition of fixed text with bound values.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The rows a list screen is asked to show.
struct DocumentFilter {
    enum class Kind {
        Unset,          // the opener set nothing: the screen keeps its own default
        All,            // every row
        NumberContains, // document numbers (ywdh) that contain `numberPart`, e.g. "XS"
        PromisedUpTo,   // promised payment date (hkrq) on or before `promisedUpTo`
    };
    Kind kind = Kind::Unset;
    QString numberPart;
    QDate promisedUpTo;

    static DocumentFilter all();
    static DocumentFilter numberContains(const QString &part);
    static DocumentFilter promisedUntil(const QDate &day);

    bool isSet() const { return kind != Kind::Unset; }
    bool operator==(const DocumentFilter &o) const = default;

    // The condition for a WHERE clause, with "?" for each value it appends to
    // `values`. `alias` qualifies the columns ("a" gives "a.ywdh"); it must be
    // an identifier written in code. Unset and All give "1=1".
    QString condition(QVariantList &values, const QString &alias = {}) const;
};

// The part a part history is asked for; an empty field adds no condition.
struct PartQuery {
    QString code, name, model, origin, warehouse;
    bool operator==(const PartQuery &o) const = default;
};

// Everything an opener (a menu item, a guide link, another screen) sets on
// the screen it opens.
struct ScreenSettings {
    QString documentKind; // the ywdh prefix of the documents the screen lists ("RK", "XS", ...)
    QString caption;      // window caption; empty keeps the screen's own
    DocumentFilter filter;
    bool centred = false;  // document screens are placed in the middle of the screen
    bool runQuery = false; // run the screen's query before it is shown
    // The month-end closing opened from the business guide's reminder: only
    // the closing button is usable, the settings are locked.
    bool closingOnly = false;
    bool readOnly = false; // for looking only: writing buttons off (setReadOnly)
    int page = 0;          // the page (tab) shown first, 1 for the first; 0 keeps the screen's own (setPage)
    std::optional<PartQuery> part; // the part a history screen shows (setPart)
    QString documentNumber;        // the document a lines window shows (setDocumentNumber)

    bool operator==(const ScreenSettings &o) const = default;
};
