#pragma once
// The exact/fuzzy choice of the list screens: "精确查询" (R_jq) compares
// whole texts, "模糊查询" (R_mh) looks for the text anywhere. The default
// follows the parameter jqmhsz ("J" exact, anything else fuzzy).

#include "toolkit/SearchClause.h"

#include <QWidget>

class QRadioButton;

class MatchModeFilter : public QWidget {
    Q_OBJECT
public:
    explicit MatchModeFilter(QWidget *parent = nullptr, const QString &exactName = QStringLiteral("R_jq"),
                             const QString &fuzzyName = QStringLiteral("R_mh"));

    bool isExact() const;
    void setExact(bool exact);
    // Back to the shop's default (jqmhsz).
    void reset();

    // TextFilter for the current choice (no condition for an empty text).
    SqlCondition condition(const QString &column, const QString &typed, Initials initials = Initials::None,
                           const QString &table = {}) const
    {
        return TextFilter(column, typed, isExact(), initials, table);
    }

    QRadioButton *exactButton() const { return m_exact; }
    QRadioButton *fuzzyButton() const { return m_fuzzy; }

signals:
    void changed();

private:
    QRadioButton *m_exact;
    QRadioButton *m_fuzzy;
};
