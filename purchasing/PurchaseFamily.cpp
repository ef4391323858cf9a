/*
 * Builds the fixed definitions of the purchase documents that share one entry screen, and finds
 * the right one by accessor or by document number. A table row holds the texts and right codes of
 * one document, and make() turns it into a PurchaseFamily and adds the button list that suits how
 * its lines are entered. member() does this for the whole table on first use and keeps the results
 * for the rest of the program, so the references and pointers handed out stay valid and callers
 * must not delete them. codeOf() then maps a button's action to the right code stored in that
 * definition.
 */
#include "purchasing/PurchaseFamily.h"

namespace {

using Effect = PurchaseFamily::StockEffect;
using A = PurchaseFamily::Action;
using B = PurchaseFamily::Button;

// One row per member. Rights in the order 作废, 修改配件, 删除配件, 旧单转入,
// 导出, 打印, 开单, 入库历史 ("" where the member has no such gate).
struct Row {
    // Rows fill these fields by position. Nearly all are plain strings, so two swapped values
    // still compile and show up as a wrong caption or right at run time.
    const char *prefix, *caption, *screen, *open;
    const char *codes[8];
    const char *picker, *supplier, *lists, *lineMode, *lineCaption, *printTitle, *textTitle, *logName;
    Effect stock;
};
const Row kRows[] = {
    {"RK", "入库单", "TForm_jhgl_rkd", "qx58", {"qx59", "qx60", "qx61", "qx62", "qx63", "qx64", "qx65", ""},
     "RK_ADD", "RK", "RKD", "rkxg", "入库配件[修改]", "入 库 单", "入库单", "入库单据", Effect::Into},
    {"RD", "入库调拨单", "TForm_jhgl_dbd", "qx82", {"qx83", "qx84", "qx85", "qx86", "qx87", "qx88", "qx89", ""},
     "RD_ADD", "RD", "RDB", "dbxg", "调拨配件[修改]", "入库调拨单", "入库调拨单", "入库调拨单据", Effect::Into},
    {"DH", "订货询价单", "TForm_jhgl_dhd", "qx70", {"qx71", "qx72", "qx73", "qx74", "qx75", "qx76", "qx77", ""},
     "DH_ADD", "DH", "RDH", "dhxg", "订货配件[修改]", "订 货 单", "订货单", "订货单据", Effect::None},
    // The return edits its lines in dialogs of its own; its supplier dialog
    // hands the supplier back as to a goods receipt.
    {"RT", "入库退货单", "TForm_jhgl_thd", "qx94", {"", "qx96", "qx97", "qx95", "qx98", "qx99", "qx100", "qx67"},
     "", "RK", "RTH", "", "", "入库退货单", "入库退货单", "入库退货单据", Effect::OutOf},
};

// Taking a QKeyCombination lets the tables pass both a bare key such as Qt::Key_F1 and a modifier
// combination such as Qt::CTRL | Qt::Key_Z.
QKeySequence key(QKeyCombination k) { return QKeySequence(k); }

// The buttons of the members whose lines are typed; `allKeys` false keeps
// only F1, Ctrl+A, Alt+S and Alt+C (the purchase order), and hides 入库历史.
QList<B> typedButtons(bool allKeys)
{
    // With allKeys false this yields an empty sequence: the button stays in the list and loses
    // just its shortcut.
    auto k = [allKeys](QKeyCombination code) { return allKeys ? key(code) : QKeySequence(); };
    return {
        {A::AddLine, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"), key(Qt::ALT | Qt::Key_S)},
        {A::ClearLine, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"), key(Qt::ALT | Qt::Key_C)},
        {A::Settle, QStringLiteral("Btn_kd"), QStringLiteral("开单[F1]"), key(Qt::Key_F1)},
        {A::NewDocument, QStringLiteral("Btn_1"), QStringLiteral("新建"), k(Qt::CTRL | Qt::Key_N)},
        {A::Park, QStringLiteral("Btn_2"), QStringLiteral("暂存"), k(Qt::CTRL | Qt::Key_S)},
        {A::Void, QStringLiteral("Btn_3"), QStringLiteral("作废"), k(Qt::SHIFT | Qt::Key_Delete), true,
         QStringLiteral("快捷键:Shift+D")},
        {A::EditLine, QStringLiteral("Btn_4"), QStringLiteral("修改配件"), k(Qt::CTRL | Qt::Key_E)},
        {A::DeleteLine, QStringLiteral("Btn_5"), QStringLiteral("删除配件"), k(Qt::CTRL | Qt::Key_D)},
        {A::Recall, QStringLiteral("Btn_6"), QStringLiteral("旧单转入"), k(Qt::CTRL | Qt::Key_Z)},
        {A::Export, QStringLiteral("Btn_7"), QStringLiteral("导出"), k(Qt::CTRL | Qt::Key_X)},
        {A::SupplierArchive, QStringLiteral("Btn_8"), QStringLiteral("供应商档案"), k(Qt::CTRL | Qt::Key_1)},
        {A::ValueLists, QStringLiteral("Btn_9"), QStringLiteral("数据字典"), k(Qt::CTRL | Qt::Key_2)},
        {A::PartHistory, QStringLiteral("Btn_10"), QStringLiteral("入库历史"), k(Qt::CTRL | Qt::Key_R), allKeys},
        {A::Print, QStringLiteral("Btn_11"), QStringLiteral("打印"), QKeySequence(), false}, // never shown; does nothing
        {A::AddSupplier, QStringLiteral("But_add"), QStringLiteral("+"), key(Qt::CTRL | Qt::Key_A), true,
         QStringLiteral("快捷键:Ctrl+A")},
    };
}

// Object names are reused with other meanings than in typedButtons(): Btn_1 is the received-line
// query here but 新建 there, and Btn_6 is 入库历史 here but 旧单转入 there. Identify a button by its action,
// not its name.
QList<B> returnButtons()
{
    return {
        {A::Settle, QStringLiteral("Btn_kd"), QStringLiteral("开单[F1]"), key(Qt::Key_F1)},
        {A::QueryReceived, QStringLiteral("Btn_1"), QStringLiteral("查询"), key(Qt::Key_Insert)},
        {A::Recall, QStringLiteral("Btn_2"), QStringLiteral("旧单转入"), key(Qt::CTRL | Qt::Key_Z)},
        {A::EditLine, QStringLiteral("Btn_4"), QStringLiteral("修改配件"), key(Qt::CTRL | Qt::Key_E)},
        {A::DeleteLine, QStringLiteral("Btn_5"), QStringLiteral("删除配件"), key(Qt::CTRL | Qt::Key_D)},
        {A::ReceiptHistory, QStringLiteral("Btn_6"), QStringLiteral("入库历史"), key(Qt::CTRL | Qt::Key_R)},
        {A::Export, QStringLiteral("Btn_7"), QStringLiteral("导出"), key(Qt::CTRL | Qt::Key_X)},
        {A::SupplierArchive, QStringLiteral("Btn_8"), QStringLiteral("供应商档案"), key(Qt::CTRL | Qt::Key_1)},
        {A::ValueLists, QStringLiteral("Btn_9"), QStringLiteral("数据字典"), key(Qt::CTRL | Qt::Key_2)},
        // Voiding has a key and no button.
        {A::Void, QStringLiteral("Btn_zf"), QStringLiteral("作废"), key(Qt::SHIFT | Qt::Key_D), false},
        {A::AddSupplier, QStringLiteral("But_add"), QStringLiteral("+"), key(Qt::CTRL | Qt::Key_A), true,
         QStringLiteral("快捷键:Ctrl+A")},
    };
}

PurchaseFamily make(const Row &r)
{
    // The literals hold Chinese text, so they must reach the program as UTF-8 for this conversion
    // to be right.
    auto t = [](const char *s) { return QString::fromUtf8(s); };
    PurchaseFamily f;
    f.prefix = t(r.prefix);
    f.caption = t(r.caption);
    f.screen = t(r.screen);
    f.openCode = t(r.open);
    // The targets stand in the same order as Row's codes, and both must change together. For the
    // return, codes[3] is "qx95" and lands in recallCode, while codes[1], "qx96", becomes
    // editCode.
    QString *codes[8] = {&f.voidCode, &f.editCode, &f.deleteCode, &f.recallCode,
                         &f.exportCode, &f.printCode, &f.settleCode, &f.historyCode};
    for (int i = 0; i < 8; ++i)
        *codes[i] = t(r.codes[i]);
    f.pickerMode = t(r.picker);
    f.supplierKind = t(r.supplier);
    f.valueListKind = t(r.lists);
    f.lineDialogMode = t(r.lineMode);
    f.lineDialogCaption = t(r.lineCaption);
    f.printTitle = t(r.printTitle);
    f.textTitle = t(r.textTitle);
    f.logName = t(r.logName);
    f.stock = r.stock;
    // The prefix decides how lines are entered. Other members leave lineEntry as PurchaseFamily
    // initialises it.
    if (f.prefix == QLatin1String("RT")) {
        f.lineEntry = PurchaseFamily::LineEntry::FromReceived;
        f.buttons = returnButtons();
    } else {
        // The purchase order is the row with Effect::None, so it gets the reduced set of keys; the
        // receipt and the transfer move stock and get the full set.
        f.buttons = typedButtons(f.stock != Effect::None);
    }
    return f;
}

const PurchaseFamily &member(int i)
{
    // Built once, on the first call. The index is not checked, so i must be 0 to 3, and a new row
    // in kRows also needs an entry here.
    static const PurchaseFamily all[] = {make(kRows[0]), make(kRows[1]), make(kRows[2]), make(kRows[3])};
    return all[i];
}

} // namespace

QString PurchaseFamily::codeOf(Action action) const
{
    switch (action) {
    case Action::Settle: return settleCode;
    case Action::Void: return voidCode;
    case Action::EditLine: return editCode;
    case Action::DeleteLine: return deleteCode;
    case Action::Recall: return recallCode;
    case Action::Export: return exportCode;
    case Action::Print: return printCode;
    // Both history actions share one right: "qx67" for the return, empty for the other members.
    case Action::PartHistory:
    case Action::ReceiptHistory: return historyCode;
    // make() does not set this code or valueListCode, so both keep the values a new PurchaseFamily
    // starts with, the same for each member.
    case Action::SupplierArchive: return supplierArchiveCode;
    case Action::ValueLists: return valueListCode;
    // Actions without a right of their own, such as AddLine or Park, give an empty string, just as
    // a "" in the table does.
    default: return QString();
    }
}

// These indexes are row positions in kRows; reordering the rows would make the accessors return
// the wrong document.
const PurchaseFamily &PurchaseFamily::receipt() { return member(0); }
const PurchaseFamily &PurchaseFamily::transferIn() { return member(1); }
const PurchaseFamily &PurchaseFamily::order() { return member(2); }
const PurchaseFamily &PurchaseFamily::returnOut() { return member(3); }

// Matches the start of the number, case-sensitively: a number beginning "DH" gives the purchase
// order, while "dh", an empty number or an unknown prefix gives null. The four prefixes differ and
// have equal length, so at most one matches and the order of the search does not matter.
const PurchaseFamily *PurchaseFamily::ofNumber(const QString &number)
{
    for (int i = 0; i < 4; ++i)
        if (number.startsWith(member(i).prefix))
            return &member(i);
    return nullptr;
}
