#pragma once
// "Contains" searches (col LIKE '%text%') over the large tables on SQLite,
// served by FTS5 trigram tables ("mirrors"). PostgreSQL serves the same
// searches from the trigram indexes of migration 0057 and needs none of this.
//
// Each table listed in all() has one mirror, <table>_fts: an external-content
// FTS5 table (content=<table>, content_rowid=<its integer key>) over the
// listed columns with the trigram tokenizer, kept true by three triggers on
// the table (after insert, after delete, after an update OF the mirrored
// columns only, so postings that change quantities and amounts never touch
// it). ensure() makes a missing mirror, or remakes one whose columns no longer
// match the list, and fills it from the table; Db::open runs it after the
// migrations, so the list here is the only place the mirrors are defined.
//
// A mirror is used only as a pre-filter of row ids: the search stays
//   t.id IN (SELECT rowid FROM T_fts WHERE T_fts MATCH 'col : "text"')
//   AND t.col LIKE '%text%' ESCAPE '\'
// The trigram tokenizer folds case more widely than LIKE (which folds the
// Latin letters only), so the MATCH finds every row the LIKE finds and maybe
// a few more, which the LIKE drops: the rows are exactly those of the plain
// LIKE. A text shorter than three characters has no trigram and is searched
// by the plain LIKE (a scan), as before.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace ContainsMirrors {

struct Mirror {
    QString table;       // as the schema spells it, e.g. "JCDA003"
    QString key;         // its integer key (the rowid), "id"
    QStringList columns; // the text columns searched by "contains"

    QString name() const { return table + QStringLiteral("_fts"); }
};

// The mirrored tables and columns.
const QList<Mirror> &all();
// The mirror of `table` (any case), or nullptr.
const Mirror *find(const QString &table);
// True for a mirror and for the tables FTS5 keeps beside it (the database's
// catalogue lists them as tables; they are no business tables).
bool isMirrorTable(const QString &name);

// The shortest text, in characters, that a mirror can serve.
inline constexpr int kMinChars = 3;

// SQLite: makes every missing or outdated mirror with its triggers and fills
// it, and removes mirrors of tables no longer listed. Does nothing when every
// mirror is as listed; otherwise works in one write transaction of its own.
// Raises DbError.
void ensure(QSqlDatabase &db);

// The pre-filter of "`column` contains `text`" on SQLite:
//   <q>.<key> IN (SELECT rowid FROM <mirror> WHERE <mirror> MATCH ?)
// with the MATCH value, where the column is mirrored and the text long
// enough; nothing otherwise. `column` is a checked column reference, "col" or
// "q.col". The table is `table` when given (with "q.col" the qualifier q is
// the table's alias in the statement; with "col" the statement names the
// table without an alias), else the qualifier when it is the name of a
// mirrored table; a column of an unknown table is not served.
struct Prefilter {
    QString text;
    QString match;
};
std::optional<Prefilter> prefilter(const QString &column, const QString &text, const QString &table = {});

// The MATCH expression that finds the rows whose `column` holds `text`: the
// column filter and the text as one FTS5 string ("" for a quote in it).
QString matchExpression(const QString &column, const QString &text);

} // namespace ContainsMirrors
