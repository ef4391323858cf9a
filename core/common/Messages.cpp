/*
 * Turns short codes into standard texts, shows them in message boxes and writes log rows to
 * SJWH005. The kind "2" both makes a box a Yes/No question and selects a second set of texts.
 * DeleteAndLog calls WriteSystemLog inside its own transaction, so the log row shares the fate of
 * the delete.
 */
#include "core/common/Messages.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

// The same code reads differently by kind: "1" reports a successful save, but asks about deleting
// a record when kind is "2". Anything that is not a code passes through unchanged, and so does "0"
// when kind is "2".
QString StandardMessageText(const QString &text, const QString &kind)
{
    if (kind != QStringLiteral("2")) {
        if (text == QStringLiteral("1")) return QStringLiteral("数据保存成功！");
        if (text == QStringLiteral("2")) return QStringLiteral("数据修改成功！");
        if (text == QStringLiteral("3")) return QStringLiteral("不能为空！");
        if (text == QStringLiteral("0")) return QStringLiteral("数据保存失败,请检查您是否输入了非法字符如:单引号 ' 等！");
        return text;
    }
    if (text == QStringLiteral("1")) return QStringLiteral("您确定要删除此条记录吗？");
    if (text == QStringLiteral("2")) return QStringLiteral("确认删除记录  是-删除  否-不删除");
    if (text == QStringLiteral("3")) return QStringLiteral("您确认删除所有记录吗？");
    return text;
}

bool ShowMessageBox(const QString &text, const QString &icon, const QString &kind)
{
    Seams::MessageRequest r;
    r.caption = LoginContext().MessageCaption;
    r.text = StandardMessageText(text, kind);
    r.yesNo = kind == QStringLiteral("2");
    // A Yes/No box asks a question, so it shows the question mark whatever
    // icon the caller named.
    if (r.yesNo)
        r.icon = Seams::MessageIcon::Question;
    else if (icon == QStringLiteral("1"))
        r.icon = Seams::MessageIcon::Information;
    else if (icon == QStringLiteral("2"))
        r.icon = Seams::MessageIcon::Warning;
    else if (icon == QStringLiteral("3"))
        r.icon = Seams::MessageIcon::Critical;
    else
        r.icon = Seams::MessageIcon::Question;
    return Seams::showMessage(r);
}

void WriteSystemLog(const QString &description, const QString &operation)
{
    // The parameter is empty until it is loaded, so nothing is logged before then.
    if (SystemParameters().rzsz_kg != QStringLiteral("1"))
        return;
    const LoginContextData &c = LoginContext();
    Sql::exec(QStringLiteral("INSERT INTO SJWH005 (sj, yh, jssm, ms, cz, SOFT_ZFDMC, sys_Code, sys_Name) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), c.OperatorName,
               c.ComputerName + QStringLiteral("(") + c.ComputerIP + QStringLiteral(")"), description, operation,
               c.ShopCode, c.OperatorCode, c.OperatorName});
}

bool DeleteAndLog(const QString &table, qint64 id, const QString &nameColumn, const QString &before,
                  const QString &after, QString *name)
{
    Transaction tx;
    // Table and column names cannot be bound as parameters, so they are put into the text and only
    // the id is bound. The name has to be read before the row is deleted.
    const QVariant found = Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(nameColumn, table), {id});
    if (!found.isValid())
        return false;
    WriteSystemLog(before + found.toString() + after, QStringLiteral("删除"));
    if (Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}) != 1)
        return false; // deleted meanwhile: the guard takes the log entry back
    // The name is handed out only after the commit; on a false return the caller's variable keeps
    // its old value.
    tx.commit();
    if (name)
        *name = found.toString();
    return true;
}

void ShowSaveFailed(const QString &databaseText)
{
    // With the database text appended this is no longer a bare code, so ShowMessageBox does not
    // translate it again.
    ShowMessageBox(StandardMessageText(QStringLiteral("0"), QStringLiteral("1")) + QLatin1Char('\n') + databaseText,
                   QStringLiteral("3"));
}
