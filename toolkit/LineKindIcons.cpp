/*
 * Turns stored flag values into small drawn badges with a tooltip. A field name selects one of two
 * tables, and the picture, the meaning and the delegate all rest on the same lookup in it, so a
 * value missing there has neither badge nor meaning and its cell is painted as ordinary text.
 */
#include "toolkit/LineKindIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

struct Kind {
    const char *value;
    const char *glyph;
    const char *meaning;
    QRgb colour;
};

// The same value means different things in the two tables, so a lookup needs the column as well.
const Kind kLabour[] = {
    {"0", "实", "实际项目", 0x2e7d32},
    {"1", "虚", "虚拟项目(只在开单中显示)", 0x9e9e9e},
};
const Kind kPart[] = {
    {"0", "库", "库存配件", 0x1565c0},
    {"1", "替", "替换配件(开单中显示开单配件)", 0xef6c00},
    {"2", "虚", "虚拟配件(只在开单中显示)", 0x9e9e9e},
    {"3", "急", "急件", 0xc62828},
};

const Kind *find(LineKindIcons::Column column, const QString &value)
{
    // A generic lambda, because the two arrays differ in length and so in type. The returned
    // pointer refers to a static table and stays valid.
    const auto scan = [&](const auto &list) -> const Kind * {
        for (const Kind &k : list)
            if (value == QLatin1String(k.value))
                return &k;
        return nullptr;
    };
    return column == LineKindIcons::Column::Labour ? scan(kLabour) : scan(kPart);
}

QPixmap draw(const Kind &k)
{
    const int side = 16;
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    // The table colours carry no alpha; fromRgb ignores it and gives an opaque colour.
    g.setBrush(QColor::fromRgb(k.colour));
    g.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 3, 3);
    QFont f = QApplication::font();
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString::fromUtf8(k.glyph));
    return p;
}

class IconDelegate : public QStyledItemDelegate {
public:
    IconDelegate(LineKindIcons::Column column, QObject *parent) : QStyledItemDelegate(parent), m_column(column)
    {
        // This name is the mark isOurs() looks for, so both texts must stay the same.
        setObjectName(QStringLiteral("LineKindIcons"));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString value = index.data(Qt::DisplayRole).toString();
        const QIcon icon = LineKindIcons::icon(m_column, value);
        if (icon.isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Cleared after initStyleOption, which fills the text in from the index. The style then
        // still draws background and selection, without the flag beneath the badge.
        o.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        const QSize size(16, 16);
        const QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, option.rect);
        icon.paint(painter, r);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        const QString text = LineKindIcons::meaning(m_column, index.data(Qt::DisplayRole).toString());
        // Other help events, and values without a meaning, go to the base class.
        if (event->type() == QEvent::ToolTip && !text.isEmpty()) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    LineKindIcons::Column m_column;
};

} // namespace

std::optional<LineKindIcons::Column> LineKindIcons::columnFor(const QString &field)
{
    if (field.compare(QLatin1String("xz_bs"), Qt::CaseInsensitive) == 0)
        return Column::Labour;
    if (field.compare(QLatin1String("dd_bs"), Qt::CaseInsensitive) == 0)
        return Column::Part;
    return std::nullopt;
}

QString LineKindIcons::meaning(Column column, const QString &value)
{
    // Padding is ignored, so "1 " finds the entry for "1"; icon() trims the same way, which keeps
    // picture and tooltip in step.
    const Kind *k = find(column, value.trimmed());
    return k ? QString::fromUtf8(k->meaning) : QString();
}

QIcon LineKindIcons::icon(Column column, const QString &value)
{
    const Kind *k = find(column, value.trimmed());
    // The badge is drawn anew on each call, in the application font of that moment.
    return k ? QIcon(draw(*k)) : QIcon();
}

QAbstractItemDelegate *LineKindIcons::delegate(Column column, QObject *parent) { return new IconDelegate(column, parent); }

bool LineKindIcons::isOurs(const QAbstractItemDelegate *d) { return d && d->objectName() == QLatin1String("LineKindIcons"); }
