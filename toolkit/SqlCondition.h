#pragma once
// A WHERE condition: text assembled in code from fixed parts
// (column names chosen by the program, "?" for every value) together with
// the values it binds, in order. Typed text only ever travels as a value.
//
//   SqlCondition c = SqlCondition::equals("lx", kind)
//                 && SqlCondition::contains("pjmc", typed);
//   q.run("SELECT * FROM JCDA002 WHERE " + c.text(), c.values());

#include <QString>
#include <QVariantList>
#include <memory>

class SqlCondition {
public:
    SqlCondition() = default; // no condition: every row

    // Fixed condition text from code with its "?" values. The number of "?"
    // must match the values; the text must not come from typed or stored text.
    static SqlCondition raw(const QString &fixedText, const QVariantList &values = {});

    // column = value, compared as stored (codes, flags, states).
    static SqlCondition equals(const QString &column, const QVariant &value);
    // Case-insensitive text tests; "%" and "_" in the text match themselves.
    // Written in the form of the business database's engine that an index
    // can serve (Dialect::textEquals / textLike): a column filtered exactly
    // or by its beginning needs a case-insensitive index, see TOOLKIT.md.
    static SqlCondition equalsText(const QString &column, const QString &text);
    // `table` names the table the column belongs to (the column's qualifier,
    // if any, being its alias in the statement; an unqualified column with a
    // table given needs the statement to name the table without an alias).
    // On SQLite a contains or ends-with test of three characters or more
    // over a column that ContainsMirrors mirrors is then served by the
    // mirror; the rows are the same. A column qualified by a mirrored
    // table's own name ("KCGL001.pjmc") needs no `table`.
    static SqlCondition contains(const QString &column, const QString &text, const QString &table = {});
    static SqlCondition startsWith(const QString &column, const QString &text);
    static SqlCondition endsWith(const QString &column, const QString &text, const QString &table = {});
    // The column holds any of the values (an empty list matches nothing).
    static SqlCondition in(const QString &column, const QVariantList &values);

    bool isEmpty() const { return m_text.isEmpty(); }
    // The condition text, parenthesised when it is made of several parts;
    // "1=1" when empty, so it can always follow WHERE or AND.
    QString text() const;
    const QVariantList &values() const { return m_values; }

    // Both must hold / either may hold. An empty side is "no condition":
    // a && {} == a, a || {} == {} (every row).
    friend SqlCondition operator&&(const SqlCondition &a, const SqlCondition &b);
    friend SqlCondition operator||(const SqlCondition &a, const SqlCondition &b);
    SqlCondition &operator&=(const SqlCondition &other) { return *this = *this && other; }
    SqlCondition operator!() const;

    // Raises DbError unless `name` is a plain column reference such as
    // "pjmc" or "a.pjmc" (letters, digits, "_", one optional qualifier).
    static const QString &checkedColumn(const QString &name);
    static bool isIdentifier(const QString &name);
    // The LIKE pattern forms of a typed text, escaped for ESCAPE '\'.
    static QString containsPattern(const QString &text);
    static QString startsWithPattern(const QString &text);
    static QString endsWithPattern(const QString &text);
    // "col LIKE ? ESCAPE '\'" for a checked column, in the case-insensitive
    // form of the business database's engine (Dialect::textLike).
    static QString likeText(const QString &column);

private:
    SqlCondition(QString text, QVariantList values, bool compound)
        : m_text(std::move(text)), m_values(std::move(values)), m_compound(compound) {}
    // The same test without the mirrors' pre-filters. A pre-filter keeps the
    // rows for which the test is true, but turns a NULL of the test (a NULL
    // column) into false; a negation is therefore made of the plain form.
    const SqlCondition &plain() const { return m_plain ? *m_plain : *this; }
    // column LIKE pattern, with the mirror's pre-filter of rows holding
    // `text` where ContainsMirrors serves the column (see contains).
    static SqlCondition mirrored(const QString &column, const QString &text, const QString &table, const QString &pattern);
    // "a op b" (op " AND " or " OR "), with its plain form when either has one.
    static SqlCondition joined(const SqlCondition &a, const SqlCondition &b, const QString &op);
    QString m_text;
    QVariantList m_values;
    bool m_compound = false;
    std::shared_ptr<const SqlCondition> m_plain; // set only where it differs
};
