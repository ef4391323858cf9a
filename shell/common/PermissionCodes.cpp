/*
 * Holds the ordered table of permission codes and offers it as a list and as one complete rights
 * string. AllPermissionCodes() converts the table on the first call and returns the same list from
 * then on. FullPermissionString() goes through that list, wraps each code with PermissionToken()
 * and joins the results with commas, which is the form HasPermission() searches. A code added to
 * the table therefore turns up in both results without further changes, at the place where it was
 * inserted.
 */
#include "shell/common/PermissionCodes.h"
#include "shell/common/Permissions.h"

namespace {
// The permission boxes of the user screen, tab by tab, in the order their
// tokens are joined into a user's rights.
const char *const kCodes[] = {
    // 数据维护
    "qx1", "qx2", "qx3", "qx4", "qx5", "qx6", "qx7", "qx8", "qx9", "qx10", "qx11", "qx12", "qx13",
    "qx14", "qx15", "qx16", "qx17", "qx18", "qx19",
    // 基础档案
    "qx20", "qx21", "qx22", "qx23", "qx24", "qx25", "qx26", "qx27", "qx28", "qx29", "qx30", "qx31",
    "qx32", "qx33", "qx34", "qx35", "qx36", "qx37", "qx38", "qx39", "qx40", "qx41", "qx42", "qx43",
    "qx44", "qx998", "qx45", "qx46", "qx47", "qx48", "qx49", "qx50", "qx51", "qx997", "qx52",
    "qx53", "qx54", "qx55", "qx56", "qx57",
    // 进货管理
    "qx1103", "qx58", "qx59", "qx60", "qx61", "qx62", "qx63", "qx64", "qx65", "qx66", "qx67",
    "qx68", "qx69", "qx70", "qx71", "qx72", "qx73", "qx74", "qx75", "qx76", "qx77", "qx78", "qx79",
    "qx80", "qx81", "qx82", "qx83", "qx84", "qx85", "qx86", "qx87", "qx88", "qx89", "qx90", "qx91",
    "qx92", "qx93", "qx94", "qx95", "qx96", "qx97", "qx98", "qx99", "qx100", "qx101", "qx102",
    "qx103", "qx104", "qx960",
    // 销售管理
    "qx105", "qx106", "qx107", "qx108", "qx109", "qx110", "qx111", "qx112", "qx500", "qx501",
    "qx502", "qx113", "qx114", "qx115", "qx116", "qx117", "qx118", "qx119", "qx120", "qx121",
    "qx122", "qx123", "qx124", "qx125", "qx126", "qx127", "qx128", "qx129", "qx130", "qx131",
    "qx132", "qx133", "qx134", "qx135", "qx136", "qx137", "qx138", "qx139", "qx140", "qx141",
    "qx142", "qx143", "qx144", "qx145", "qx146", "qx147", "qx148", "qx149", "qx150", "qx151",
    "qx152", "qx153", "qx154", "qx503", "qx1100", "qx1101", "qx155", "qx156", "qx157", "qx158",
    "qx159", "qx160", "qx161", "qx162", "qx163", "qx164", "qx165", "qx166", "qx167", "qx961",
    "qx962",
    // 库存管理
    "qx168", "qx169", "qx170", "qx171", "qx172", "qx173", "qx174", "qx175", "qx176", "qx177",
    "qx178", "qx179", "qx180", "qx181", "qx182", "qx183", "qx184", "qx185", "qx186", "qx187",
    "qx188", "qx189", "qx190", "qx191", "qx192", "qx193", "qx194", "qx195", "qx196", "qx197",
    "qx198", "qx199", "qx200", "qx201", "qx202", "qx203", "qx204", "qx205", "qx206",
    // 维修管理
    "qx800", "qx801", "qx802", "qx803", "qx804", "qx805", "qx806", "qx807", "qx808", "qx809",
    "qx810", "qx811", "qx812", "qx813", "qx814", "qx815", "qx816", "qx817", "qx818", "qx819",
    "qx900", "qx901", "qx902", "qx821", "qx826", "qx827", "qx1000", "qx1001", "qx1002", "qx1003",
    "qx1004", "qx1005", "qx1006", "qx1007", "qx829", "qx828", "qx830", "qx831", "qx832", "qx833",
    "qx834", "qx835", "qx836", "qx837", "qx894", "qx895", "qx838", "qx839", "qx840", "qx841",
    "qx842", "qx843", "qx844", "qx845", "qx846", "qx847", "qx848", "qx999",
    // 洗车美容
    "qx980", "qx981", "qx982", "qx983", "qx984", "qx985", "qx986", "qx987", "qx988", "qx1008",
    "qx989", "qx990", "qx991", "qx992", "qx993", "qx994", "qx995", "qx996", "qx970", "qx971",
    "qx972", "qx973", "qx974", "qx975", "qx976", "qx977", "qx978", "qx979", "qx969",
    // 保险管理
    "qx849", "qx850", "qx851", "qx852", "qx854",
    // 工具管理
    "qx857", "qx858", "qx859", "qx860", "qx861", "qx862", "qx863", "qx864", "qx865", "qx866",
    "qx867", "qx868",
    // 帐务管理
    "qx869", "qx870", "qx871", "qx872", "qx873", "qx874", "qx875", "qx876", "qx877", "qx878",
    "qx207", "qx208", "qx209", "qx210", "qx211", "qx212", "qx213", "qx214", "qx215", "qx216",
    "qx217", "qx218", "qx219", "qx879", "qx880", "qx881", "qx882", "qx220", "qx221", "qx222",
    "qx223", "qx224", "qx225", "qx226", "qx227", "qx245", "qx246", "qx247", "qx248", "qx249",
    "qx250", "qx251", "qx252", "qx253", "qx254", "qx255", "qx256", "qx228", "qx229", "qx230",
    "qx231", "qx232", "qx233", "qx234", "qx235", "qx236", "qx237", "qx238", "qx239", "qx240",
    "qx241", "qx242", "qx243", "qx244",
    // 统计报表
    "qx883", "qx884", "qx885", "qx886", "qx887", "qx257", "qx258", "qx259", "qx260", "qx261",
    "qx262", "qx263",
    // 客户管理
    "qx888", "qx889", "qx890", "qx891", "qx892", "qx893", "qx264", "qx265", "qx266", "qx267",
    "qx268", "qx269", "qx600", "qx270", "qx271", "qx272", "qx273", "qx274", "qx275",
};
} // namespace

// The list follows the table, not the numbers in the codes, so a position cannot be worked out
// from a code: qx44 is at index 43, qx998 at 44, qx45 at 45, and qx52 only at 53 because qx997
// comes before it.
const QStringList &AllPermissionCodes()
{
    // A local static is initialised once, even when several threads make the first call together.
    // It lives until the program ends, so callers may keep the returned reference.
    static const QStringList codes = [] {
        QStringList l;
        // The loop takes its length from the array itself, so no separate count has to be kept in
        // step when codes are added or removed.
        for (const char *c : kCodes)
            l << QString::fromLatin1(c);
        return l;
    }();
    return codes;
}

// Builds the string anew on each call. The result equals what UserOps::buildPermissionString()
// makes of the same list, so full rights look just like rights granted box by box.
QString FullPermissionString()
{
    QStringList tokens;
    // Using PermissionToken() keeps the stored text identical to the text that is searched for
    // later; a token in another form would not be found and its right would count as missing.
    for (const QString &code : AllPermissionCodes())
        tokens << PermissionToken(code);
    // join() puts commas only between tokens, so the string ends in "*qx275@".
    return tokens.join(QLatin1Char(','));
}
