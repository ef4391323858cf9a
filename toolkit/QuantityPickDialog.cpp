/*
 * Builds a grid from a column specification, shows one table row for each row read, and hands the
 * edited numbers back keyed by line id. The id travels as Qt::UserRole data on the item in column
 * 0: fill() writes it and quantities() reads it, so the two must agree on the place. The checkbox
 * and the pick button lead to the virtual load() and pick(), run through RunAction. The
 * constructor loads nothing, so the grid stays empty until fill() is called.
 */
#include "toolkit/QuantityPickDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QuantityPickDialog::QuantityPickDialog(const QuantityPickSpec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto *root = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(spec.gridName);
    m_grid->setColumnCount(int(spec.columns.size()));
    QStringList titles;
    for (const QuantityPickColumn &c : spec.columns)
        titles << QString::fromUtf8(c.title);
    m_grid->setHorizontalHeaderLabels(titles);
    root->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    m_showAll = new QCheckBox(spec.showAllCaption, this);
    m_showAll->setObjectName(spec.showAllName);
    m_pick = MakeButton(this, spec.pickName, spec.pickCaption);
    m_close = MakeButton(this, spec.closeName, QStringLiteral("关闭窗口[Esc]"));
    buttons->addWidget(m_showAll);
    buttons->addStretch(1);
    buttons->addWidget(m_pick);
    buttons->addWidget(m_close);
    root->addLayout(buttons);
    resize(900, 400);
    // The virtual calls sit in lambdas that run on a signal, once the derived object is complete.
    // Calling load() directly from this constructor would reach a pure virtual function.
    connect(m_showAll, &QCheckBox::toggled, this, [this] { RunAction([this] { load(); }); });
    connect(m_pick, &QPushButton::clicked, this, [this] { RunAction([this] { pick(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The filter goes on the application because a key press is delivered to the focused child,
    // such as a cell editor, before the dialog could see it.
    qApp->installEventFilter(this);
}

QuantityPickDialog::~QuantityPickDialog() { qApp->removeEventFilter(this); }

bool QuantityPickDialog::showAll() const { return m_showAll->isChecked(); }

void QuantityPickDialog::fill(const RowSet &rows)
{
    // The old rows go before the columns are looked up, so a DbError leaves an empty grid instead
    // of outdated quantities.
    m_grid->setRowCount(0);
    // A column the read did not bring is a fault of the read, not an empty cell.
    const auto column = [&rows](const QString &name) {
        const int i = rows.fieldIndex(name);
        if (i < 0)
            throw DbError(QStringLiteral("列表缺少列 ") + name);
        return i;
    };
    const int id = column(QStringLiteral("id"));
    QList<int> fields;
    for (const QuantityPickColumn &col : m_spec.columns)
        fields << column(QString::fromLatin1(col.field));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        for (int c = 0; c < int(m_spec.columns.size()); ++c) {
            const QuantityPickColumn &col = m_spec.columns.at(c);
            const int field = fields.at(c);
            QString text = col.format ? FormatNumber(Decimal::fromVariant(rows.value(row, field)), QString::fromLatin1(col.format))
                                      : rows.text(row, field);
            // An empty quantity is shown as 0, which matches quantities(), where a cleared cell
            // also counts as zero.
            if (c == m_spec.editable && text.isEmpty())
                text = QStringLiteral("0");
            auto *item = new QTableWidgetItem(text);
            // Table items are editable by default, so the flag is taken away in the other columns.
            if (c != m_spec.editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 0)
                item->setData(Qt::UserRole, rows.value(row, id).toLongLong());
            m_grid->setItem(r, c, item);
        }
    }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, m_spec.editable);
    m_grid->setFocus();
}

bool QuantityPickDialog::quantities(QMap<qint64, Decimal> &out) const
{
    // On false, `out` still holds the rows read before the bad one, so callers must not use it.
    // Cells "2", "" and "1.5" for ids 7, 8 and 9 give 7: 2, 8: 0 and 9: 1.5. If two rows share an
    // id, the later row replaces the earlier.
    out.clear();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString text = m_grid->item(r, m_spec.editable)->text().trimmed();
        const std::optional<Decimal> d = text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(text);
        if (!d) {
            ShowMessageBox(m_spec.invalidText);
            return false;
        }
        if (d->isNegative()) {
            ShowMessageBox(m_spec.negativeText);
            return false;
        }
        out.insert(m_grid->item(r, 0)->data(Qt::UserRole).toLongLong(), *d);
    }
    return true;
}

bool QuantityPickDialog::pickedQuantities(QMap<qint64, Decimal> &out) const
{
    if (!quantities(out))
        return false;
    // quantities() has already refused negative values, so nothing can cancel out and the sum is
    // zero only when every value is. An empty grid also sums to zero and is refused.
    Decimal sum;
    for (const Decimal &d : std::as_const(out))
        sum += d;
    if (sum.isZero()) {
        ShowMessageBox(m_spec.zeroText);
        return false;
    }
    return true;
}

bool QuantityPickDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    // isAncestorOf() looks only within the same window, so keys pressed in a message box opened
    // over this dialog pass through untouched.
    if (w != this && !isAncestorOf(w))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1) {
        m_pick->click();
        return true;
    }
    // Taken before a cell editor sees it, so Escape closes the dialog even in the middle of an
    // edit.
    if (key->key() == Qt::Key_Escape) {
        m_close->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
