/*
 * Edits one stock row in a form built from a table of boxes, where the edit mode decides which
 * boxes can be changed. The constructor copies the grid's current row into the boxes and remembers
 * its id and quantity. save() checks the required fields, gathers every box into a StockRowEdit
 * and passes it with the mode to StockMaintenanceOps. A failed check keeps the dialog open,
 * whereas a database error closes it as rejected.
 */
#include "stock/TForm_kcgl_kcxg_edit.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/DbError.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberFormat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// One entry drives one form row. The name serves as grid field, widget name and key in m_boxes, so
// it must match the names used in save().
struct Box {
    const char *name, *caption, *list; // list: value list of a combo box, else nullptr
    bool number;
};
const Box kBoxes[] = {
    {"pjbm", "配件编码", nullptr, false}, {"pjmc", "配件名称", nullptr, false}, {"cx", "车型", "车型", false},
    {"tycx", "通用车型", nullptr, false}, {"cd", "产地", "产地", false}, {"dw", "单位", "单位", false},
    {"pjfl", "配件分类", "配件分类", false}, {"gg", "规格", nullptr, false}, {"ycbm", "原厂编码", nullptr, false},
    {"hhm", "互换码", nullptr, false}, {"ck", "仓库", "仓库", false}, {"hw", "货位", "货位", false},
    {"kcsx", "库存上限", nullptr, true}, {"kcxx", "库存下限", nullptr, true}, {"pjmc_jm", "配件简码", nullptr, false},
    {"pjmc_wbjm", "五笔简码", nullptr, false}, {"sl", "数量", nullptr, true}, {"jhdj", "进货单价", nullptr, true},
    {"xsdj", "销售单价", nullptr, true}, {"ycdj", "原厂单价", nullptr, true}, {"pfdj", "批发单价", nullptr, true},
    {"dbdj", "调拨单价", nullptr, true}, {"wbdj", "外币单价", nullptr, true}, {"bz", "备注", nullptr, false},
};

// An empty list means no restriction, which is how the All mode enables every box.
QStringList enabledBoxes(StockEditMode mode)
{
    switch (mode) {
    case StockEditMode::All: return {};
    case StockEditMode::Quantity: return {QStringLiteral("sl")};
    case StockEditMode::Prices:
        return {QStringLiteral("jhdj"), QStringLiteral("xsdj"), QStringLiteral("ycdj"), QStringLiteral("pfdj"),
                QStringLiteral("dbdj"), QStringLiteral("wbdj")};
    case StockEditMode::Model: return {QStringLiteral("cx")};
    case StockEditMode::Origin: return {QStringLiteral("cd")};
    case StockEditMode::Bin: return {QStringLiteral("hw")};
    }
    return {};
}
} // namespace

TForm_kcgl_kcxg_edit::TForm_kcgl_kcxg_edit(StockEditMode mode, const QString &caption, const ListGrid *grid, QWidget *parent)
    : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("TForm_kcgl_kcxg_edit"));
    setWindowTitle(caption);
    m_id = grid->value(QStringLiteral("id")).toLongLong();
    // Kept apart from the "sl" box, which the user may change. With 10 on screen and 12 typed,
    // save() sends 10 as shownQuantity and 12 as sl.
    m_shownQuantity = grid->dec(QStringLiteral("sl"));
    const QStringList enabled = enabledBoxes(mode);
    auto *form = new QFormLayout;
    for (const Box &b : kBoxes) {
        const QString name = QLatin1String(b.name);
        QWidget *w;
        // Numbers go through Decimal instead of the grid's display text.
        const QString value = b.number ? grid->dec(name).toString() : grid->text(name);
        if (b.list) {
            QComboBox *c = MakeEditableCombo(this, name);
            FillComboFromTable(c, ComboSource::valueList(QString::fromUtf8(b.list)));
            c->setCurrentText(value);
            w = c;
        } else {
            QLineEdit *e = MakeLineEdit(this, name);
            e->setText(value);
            w = e;
        }
        // Disabled boxes are still created and filled, because save() reads all of them in every
        // mode.
        w->setEnabled(enabled.isEmpty() || enabled.contains(name));
        m_boxes.insert(name, w);
        form->addRow(QString::fromUtf8(b.caption) + QStringLiteral(":"), w);
    }
    auto *name = qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjmc")));
    // textEdited fires only on typing, not on setText, so loading a row keeps its stored short
    // codes. Typing a name replaces both codes, including any entered by hand.
    connect(name, &QLineEdit::textEdited, this, [this](const QString &t) {
        qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjmc_jm")))->setText(PinyinInitials(t));
        qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjmc_wbjm")))->setText(WubiInitials(t));
    });
    auto *saveButton = MakeButton(this, QStringLiteral("Btn_xg"), QStringLiteral("修改[&M]"));
    auto *close = MakeButton(this, QStringLiteral("Btn_gb"), QStringLiteral("关闭[&E]"));
    LayOutEntryDialog(this, form, saveButton, close);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

// Combo boxes are tried first and anything else is taken as a line edit, so the name must be one
// listed in kBoxes.
QString TForm_kcgl_kcxg_edit::text(const char *name) const
{
    QWidget *w = m_boxes.value(QLatin1String(name));
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return qobject_cast<QLineEdit *>(w)->text();
}

Decimal TForm_kcgl_kcxg_edit::number(const char *name) const
{
    // Drops thousands separators before parsing: "1,200.50" is read as 1200.50.
    return Decimal::fromString(text(name).remove(QLatin1Char(',')));
}

bool TForm_kcgl_kcxg_edit::save()
{
    // Shows the message and returns false for the caller to pass on. Focus moves only to an
    // enabled box: in Quantity mode an empty warehouse still blocks the save, but its box is
    // disabled.
    auto refuse = [this](const char *box, const QString &message) {
        ShowMessageBox(message);
        QWidget *w = m_boxes.value(QLatin1String(box));
        if (w->isEnabled())
            w->setFocus();
        return false;
    };
    if (text("pjmc").isEmpty())
        return refuse("pjmc", QStringLiteral("[配件名称]不能为空!"));
    if (text("ck").isEmpty())
        return refuse("ck", QStringLiteral("[仓库]不能为空!"));
    // Carries all fields whatever the mode; e.mode travels with them to tell saveRow which kind of
    // edit this is.
    StockRowEdit e;
    e.id = m_id;
    e.mode = m_mode;
    e.shownQuantity = m_shownQuantity;
    e.pjbm = text("pjbm"); e.pjmc = text("pjmc"); e.pjmc_jm = text("pjmc_jm"); e.pjmc_wbjm = text("pjmc_wbjm");
    e.cx = text("cx"); e.tycx = text("tycx"); e.cd = text("cd"); e.dw = text("dw"); e.pjfl = text("pjfl");
    e.gg = text("gg"); e.ycbm = text("ycbm"); e.hhm = text("hhm"); e.ck = text("ck"); e.hw = text("hw"); e.bz = text("bz");
    e.kcsx = number("kcsx"); e.kcxx = number("kcxx"); e.sl = number("sl"); e.jhdj = number("jhdj");
    e.xsdj = number("xsdj"); e.ycdj = number("ycdj"); e.pfdj = number("pfdj"); e.dbdj = number("dbdj"); e.wbdj = number("wbdj");
    try {
        StockMaintenanceOps::saveRow(e);
    } catch (const DbError &err) {
        // A refused or failed save: the list is reloaded by the caller.
        ShowMessageBox(err.text(), MsgIcon::Error);
        // Closing here ends the edit on values that may be outdated, so the user has to reopen the
        // row from the reloaded list.
        reject();
        return false;
    }
    accept();
    return true;
}
