/*
 * Builds and runs a five-tab settings dialog that edits one company row and one parameter row. The
 * builders create the controls and register each column-bound one in per-tab lists (choices,
 * ticks, ratios, secrets), and the loading, default and save code then walks those lists instead
 * of naming each control. Showing the dialog reads both rows and remembers their ids; a tab's save
 * button checks that tab, writes only its own columns and reads the parameters back. Controls that
 * share one column or need special handling, such as the match and tax boxes and the paper
 * settings, stay outside the lists and are handled by hand in the default, load and save steps.
 */
#include "shell/admin/TForm_sjwh_xtcs.h"
#include "shell/TForm_main.h"
#include "shell/admin/SystemParameterOps.h"
#include "core/common/Decimal.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/PasswordHash.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/NumberKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Also matches an empty text, so a line count may be cleared while editing.
const QRegularExpression kDigits(QStringLiteral("^\\d*$"));

// A page of group boxes shows them side by side in two columns of about
// equal height, so the tallest page fits a 1366x768 desktop with its
// buttons. A page laid out otherwise (a form) is left as it is.
void twoColumns(QVBoxLayout *layout)
{
    // First pass only collects. Nothing is moved until the whole page is known to consist of
    // widgets, so an early return leaves the layout untouched.
    QList<QWidget *> boxes;
    for (int i = 0; i < layout->count(); ++i) {
        // widget() is null for a nested layout, which is how the company tab's form is recognised
        // and left alone.
        QWidget *w = layout->itemAt(i)->widget();
        if (!w)
            return;
        boxes << w;
    }
    if (boxes.size() < 2)
        return;
    // A box hidden on purpose, like the password box on the repair tab, takes no room and so must
    // not count towards the balance.
    const auto height = [](const QWidget *w) { return w->isHidden() ? 0 : w->sizeHint().height(); };
    int total = 0;
    for (QWidget *w : boxes)
        total += height(w);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    int placed = 0;
    // A box goes left while the boxes placed so far fill less than half the total. With heights
    // 100, 60, 80 and 40 (total 280) the first two go left, since 0 and 200 are below 280; then
    // 320 is not, so the last two go right, giving 160 against 120. The order within each column
    // stays that of the builder.
    for (QWidget *w : boxes) {
        // removeWidget only takes the box out of the layout. It remains a child of the page, so it
        // is neither deleted nor orphaned before it joins its column.
        layout->removeWidget(w);
        (2 * placed < total ? left : right)->addWidget(w);
        placed += height(w);
    }
    // The stretches take up the spare height, so the shorter column keeps its boxes at the top
    // instead of spreading them out.
    left->addStretch();
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
}
} // namespace

// The tabs are added in the order of the Tab enum, so a tab's index equals its enum value. All
// five builders must run before applyDefaults, which uses the controls they create without null
// checks.
TForm_sjwh_xtcs::TForm_sjwh_xtcs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtcs"));
    setWindowTitle(QStringLiteral("系统参数"));
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->addTab(buildCompanyTab(), QStringLiteral("单位信息"));
    RzPageControl1->addTab(buildReceiptTab(), QStringLiteral("入库参数"));
    RzPageControl1->addTab(buildIssueTab(), QStringLiteral("出库参数"));
    RzPageControl1->addTab(buildRepairTab(), QStringLiteral("维修参数"));
    RzPageControl1->addTab(buildOtherTab(), QStringLiteral("其它参数"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzPageControl1);
    applyDefaults();
    // Enter moves to the next control, Left to the previous one, Esc closes.
    KeyNavigator::install(this);
}

// Must be the last call of a builder: it rearranges the boxes already in the layout and then
// closes the page with the button row. The tab number is captured by the save button and also ends
// the object names, for example Btn_save1 for the receipt tab.
void TForm_sjwh_xtcs::addButtons(Tab tab, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *save = new QPushButton(QStringLiteral("保存[&S]"));
    save->setObjectName(QStringLiteral("Btn_save%1").arg(int(tab)));
    auto *close = new QPushButton(QStringLiteral("关闭[&E]"));
    close->setObjectName(QStringLiteral("Btn_close%1").arg(int(tab)));
    // In a dialog, push buttons are auto-default and would be clicked by Enter; here Enter has to
    // move between the controls instead.
    save->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this, tab] { saveTab(tab); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(save);
    row->addWidget(close);
    // Has to run before the stretch and the button row are added. Those items are not widgets, and
    // twoColumns gives up as soon as it meets one.
    twoColumns(layout);
    layout->addStretch();
    layout->addLayout(row);
}

// The first string of each pair serves as object name and as key in m_company. FormShow and
// saveTab look the edits up by the same keys and use the result directly, so a key renamed here
// but not there would give a null pointer.
QWidget *TForm_sjwh_xtcs::buildCompanyTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    const QList<QPair<QString, QString>> fields = {
        {"dwmc", "单位名称"}, {"ywmc", "英文名称"}, {"dwdz", "单位地址"}, {"dh", "电话"},     {"cz", "传真"},     {"yb", "邮编"},
        {"wz", "网址"},       {"yx", "邮箱"},     {"khyh", "开户银行"}, {"yhzh", "银行帐号"}, {"sh", "税号"}, {"zjxx", "注脚信息"}};
    for (const auto &f : fields) {
        auto *e = new QLineEdit;
        e->setObjectName(f.first);
        m_company.insert(f.first, e);
        form->addRow(f.second + QStringLiteral(":"), e);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    addButtons(CompanyTab, layout);
    return page;
}

// Each tuple holds object name, caption and stored value. fallback and byDefault are object names
// from that list; a name that matches no button leaves the pointer null, and the load and default
// code then skip it. The finished group is registered under the tab, which is all that loading and
// saving need to handle its column.
QGroupBox *TForm_sjwh_xtcs::choiceGroup(Tab tab, const QString &title, const QString &column,
                                        const QList<std::tuple<QString, QString, QString>> &buttons, const QString &fallback,
                                        const QString &byDefault, bool vertical)
{
    auto *box = new QGroupBox(title);
    // The buttons become children of this box, and radio buttons exclude each other only among
    // siblings. Each group therefore needs a box of its own, even when two groups sit in one
    // frame.
    QBoxLayout *l = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box)) : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    Choice c;
    c.column = column;
    for (const auto &[name, caption, value] : buttons) {
        auto *r = new QRadioButton(caption);
        r->setObjectName(name);
        l->addWidget(r);
        c.buttons.append({r, value});
        if (name == fallback)
            c.fallback = r;
        if (name == byDefault)
            c.byDefault = r;
    }
    m_choices[tab].append(c);
    return box;
}

// on and off are the texts written to the column for ticked and unticked. They are passed in
// because the sense can be reversed: the rounding box stores "0" when ticked.
QCheckBox *TForm_sjwh_xtcs::tick(Tab tab, const QString &name, const QString &caption, const QString &column, const QString &on,
                                 const QString &off, bool byDefault)
{
    auto *b = new QCheckBox(caption);
    b->setObjectName(name);
    m_ticks[tab].append({column, b, on, off, byDefault});
    return b;
}

// The caption is kept only for the message shown when the text does not parse. The column name
// doubles as object name.
QLineEdit *TForm_sjwh_xtcs::ratio(Tab tab, const QString &column, const QString &caption)
{
    auto *e = new QLineEdit;
    e->setObjectName(column);
    // Digits, and "." or "-" while the box holds no "."; what is still no
    // number ("1-2") is refused when the tab is saved.
    new NumberKeys(e, false);
    m_ratios[tab].append({column, e, caption});
    return e;
}

// The edit only ever takes a new password: loading clears it, and saving skips it while it is
// empty.
QLineEdit *TForm_sjwh_xtcs::secret(Tab tab, const QString &column)
{
    auto *e = new QLineEdit;
    e->setObjectName(column);
    e->setEchoMode(QLineEdit::Password);
    m_secrets[tab].append({column, e});
    return e;
}

// Everything here goes through the per-tab lists except the match boxes, which together form the
// single column rkppbz and are kept in m_match.
QWidget *TForm_sjwh_xtcs::buildReceiptTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *ratios = new QGroupBox(QStringLiteral("价格比率"));
    auto *rf = new QFormLayout(ratios);
    rf->addRow(QStringLiteral("销售单价 ＝ 进货单价 × "), ratio(ReceiptTab, "bl_xsdj", QStringLiteral("销售单价比率")));
    rf->addRow(QStringLiteral("原厂单价 ＝ 进货单价 × "), ratio(ReceiptTab, "bl_ycdj", QStringLiteral("原厂单价比率")));
    rf->addRow(QStringLiteral("批发单价 ＝ 进货单价 × "), ratio(ReceiptTab, "bl_pfdj", QStringLiteral("批发单价比率")));
    rf->addRow(QStringLiteral("调拨单价 ＝ 进货单价 × "), ratio(ReceiptTab, "bl_dbdj", QStringLiteral("调拨单价比率")));
    rf->addRow(QStringLiteral("外币单价 ＝ 进货单价 × "), ratio(ReceiptTab, "bl_wbdj", QStringLiteral("外币单价比率")));
    layout->addWidget(ratios);

    auto *match = new QGroupBox(QStringLiteral("入库匹配标准 (必选项)"));
    auto *ml = new QHBoxLayout(match);
    // The order fixes the indexes in m_match. applyDefaults, loadParameterControls and saveTab all
    // rely on it, above all on the name box being at index 1, which saveTab insists on.
    const QList<QPair<QString, QString>> boxes = {{"pjbm", "配件编码"}, {"pjmc", "配件名称"}, {"cx", "车型"}, {"cd", "产地"}, {"ck", "仓库"}};
    for (int i = 0; i < 5; ++i) {
        m_match[i] = new QCheckBox(boxes[i].second);
        m_match[i]->setObjectName(boxes[i].first);
        ml->addWidget(m_match[i]);
    }
    layout->addWidget(match);

    layout->addWidget(choiceGroup(ReceiptTab, QStringLiteral("入库是否审核"), "rksfsh",
                                  {{"R_zjshrk", "直接审核入库", "0"}, {"R_xshhrk", "先审核后入库", "1"}}, "R_zjshrk", "R_zjshrk"));
    layout->addWidget(choiceGroup(ReceiptTab, QStringLiteral("入库价格标准 (选定一标准后请不要随意修改)"), "rkjgbz",
                                  {{"R_ydjqpj", "移动加权平均", "JJRK"},
                                   {"R_xrwz", "先入为主", "XRWZ"},
                                   {"R_hrwz", "后入为主", "HRWZ"},
                                   {"R_fjjrk", "非均价入库", "FJJRK"}},
                                  "R_fjjrk", "R_fjjrk"));
    layout->addWidget(choiceGroup(ReceiptTab, QStringLiteral("入库默认焦点设置"), "rkmrjdsz",
                                  {{"R_rk_pjmc", "配件名称", "M"}, {"R_rk_pjbm", "配件编码", "B"}, {"R_rk_gysmc", "供应商名称", "K"}},
                                  "R_rk_gysmc", "R_rk_gysmc"));
    auto *print = new QGroupBox(QStringLiteral("默认打印设置"));
    (new QHBoxLayout(print))->addWidget(tick(ReceiptTab, "rk_dydj", QStringLiteral("打印单据"), "rk_dydj", "1", "0", false));
    layout->addWidget(print);
    layout->addWidget(choiceGroup(ReceiptTab, QStringLiteral("查询库存/属性入库"), "rk_kcsxsz",
                                  {{"R_kc", "查询库存入库", "KC"}, {"R_sx", "查询属性入库", "SX"}}, "R_kc", "R_kc"));
    addButtons(ReceiptTab, layout);
    return page;
}

// All controls of this tab are registered in the lists, so saveTab needs no extra step for it.
QWidget *TForm_sjwh_xtcs::buildIssueTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(choiceGroup(IssueTab, QStringLiteral("出库数量设置"), "ckslsz",
                                  {{"R_jzsl", "禁止零库存出库", "N"}, {"R_yxsl", "允许零库存出库", "Y"}}, "R_jzsl", "R_jzsl"));
    layout->addWidget(choiceGroup(IssueTab, QStringLiteral("出库价格设置"), "ckjgsz",
                                  {{"R_cbjbc", "低于成本价不能出库", "N"}, {"R_cbjnc", "低于成本价可以出库", "Y"}}, "R_cbjbc", "R_cbjbc"));
    layout->addWidget(choiceGroup(IssueTab, QStringLiteral("出库查询设置"), "ckcxsz",
                                  {{"R_flcx", "配件编码、名称、车型 分离查询", "0"}, {"R_lhcx", "配件编码、名称＋车型 联合查询", "1"}},
                                  "R_flcx", "R_flcx"));
    auto *cost = new QGroupBox(QStringLiteral("出库成本价设置"));
    auto *cf = new QFormLayout(cost);
    // The tick and the password are separate columns. Unticking stores "0" but leaves the stored
    // hash in place, so ticking again later brings the earlier password back into use.
    cf->addRow(tick(IssueTab, "cbjmm_bs", QStringLiteral("使用成本价密码"), "cbjmm_bs", "1", "0", false));
    cf->addRow(QStringLiteral("成本价密码："), secret(IssueTab, "cbjmm"));
    cf->addRow(QStringLiteral("成本价基数："), ratio(IssueTab, "cbjjs", QStringLiteral("成本价基数")));
    layout->addWidget(cost);
    layout->addWidget(choiceGroup(IssueTab, QStringLiteral("出库是否审核"), "cksfsh",
                                  {{"R_zjshck", "直接审核出库", "0"}, {"R_xshhck", "先审核后出库", "1"}}, "R_zjshck", "R_zjshck"));
    layout->addWidget(choiceGroup(IssueTab, QStringLiteral("出库默认焦点设置"), "ckmrjdsz",
                                  {{"R_jd_pjmc", "配件名称", "M"}, {"R_jd_pjbm", "配件编码", "B"}, {"R_jd_khmc", "客户名称", "K"}},
                                  "R_jd_khmc", "R_jd_khmc"));
    auto *print = new QGroupBox(QStringLiteral("默认打印设置"));
    (new QHBoxLayout(print))->addWidget(tick(IssueTab, "ck_dydj", QStringLiteral("打印单据"), "ck_dydj", "1", "0", false));
    layout->addWidget(print);
    auto *warn = new QGroupBox(QStringLiteral("出库库存警戒限设置"));
    (new QHBoxLayout(warn))->addWidget(tick(IssueTab, "ck_jjxsz", QStringLiteral("使用颜色显示"), "ck_jjxsz", "1", "0", false));
    layout->addWidget(warn);
    addButtons(IssueTab, layout);
    return page;
}

// The tax boxes share one column and are kept in m_tax; the other inputs use the per-tab lists.
QWidget *TForm_sjwh_xtcs::buildRepairTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The add and edit passwords are kept but not shown on this screen.
    auto *pw = new QGroupBox(QStringLiteral("密码设置"));
    auto *pl = new QFormLayout(pw);
    pl->addRow(tick(RepairTab, "wxadd", QStringLiteral("新增密码"), "wxadd", "1", "0", false), secret(RepairTab, "wxaddmm"));
    pl->addRow(tick(RepairTab, "wxedit", QStringLiteral("修改密码"), "wxedit", "1", "0", false), secret(RepairTab, "wxeditmm"));
    // The hidden controls are still registered, so their ticks are loaded and written back with
    // the rest of the tab, and their empty password edits leave the stored hashes alone.
    pw->setVisible(false);
    layout->addWidget(pw);

    auto *tax = new QGroupBox(QStringLiteral("税金设置"));
    auto *tl = new QHBoxLayout(tax);
    tl->addWidget(new QLabel(QStringLiteral("税金 = (")));
    // The order matters: indexes 0, 1 and 2 stand for the letters X, C and Q in the stored text.
    const QList<QPair<QString, QString>> taxBoxes = {{"wxxm", "项目金额 +"}, {"wxcl", "材料金额 +"}, {"fjfy", "附加费用)"}};
    for (int i = 0; i < 3; ++i) {
        m_tax[i] = new QCheckBox(taxBoxes[i].second);
        m_tax[i]->setObjectName(taxBoxes[i].first);
        tl->addWidget(m_tax[i]);
    }
    tl->addWidget(new QLabel(QStringLiteral("× 税率")));
    layout->addWidget(tax);

    auto *cat = new QGroupBox(QStringLiteral("维修项目是否使用车型分类"));
    (new QHBoxLayout(cat))->addWidget(tick(RepairTab, "wxcxfl", QStringLiteral("使用车型分类"), "wxcxfl", "1", "0", false));
    layout->addWidget(cat);
    layout->addWidget(choiceGroup(RepairTab, QStringLiteral("默认焦点设置"), "wxjdsz",
                                  {{"cphm", "车牌号码", "CP"}, {"khdm", "客户代码", "DM"}, {"khmc", "客户名称", "MC"}}, "cphm", "cphm"));
    auto *print = new QGroupBox(QStringLiteral("维修结算打印默认设置"));
    (new QHBoxLayout(print))->addWidget(tick(RepairTab, "wxjsdprint", QStringLiteral("打印结算单"), "wxjsdprint", "1", "0", true));
    layout->addWidget(print);
    // Fallback and default differ here: a column without a value selects R_ys_1, while a stored
    // value other than "1" or "2" selects R_ys_2.
    layout->addWidget(choiceGroup(RepairTab, QStringLiteral("维修结算单样式设置"), "wxjsdprint_ys",
                                  {{"R_ys_1", "经典样式", "1"}, {"R_ys_2", "豪华样式  (注:不能用于快修开单)", "2"}}, "R_ys_2", "R_ys_1"));
    auto *ratios = new QGroupBox(QStringLiteral("工时/单价比率"));
    auto *rf = new QFormLayout(ratios);
    rf->addRow(QStringLiteral("内部工时 ＝ 标准工时 × "), ratio(RepairTab, "wx_nbgsbl", QStringLiteral("内部工时比率")));
    rf->addRow(QStringLiteral("内部单价 ＝ 标准单价 × "), ratio(RepairTab, "wx_nbdjbl", QStringLiteral("内部单价比率")));
    layout->addWidget(ratios);
    auto *round = new QGroupBox(QStringLiteral("维修结算(快修开单)金额四舍五入"));
    // Ticked means amounts are rounded to whole yuan, stored as "0".
    (new QHBoxLayout(round))->addWidget(tick(RepairTab, "wx_num_bs", QStringLiteral("四舍五入"), "wx_num_bs", "0", "1", false));
    layout->addWidget(round);
    addButtons(RepairTab, layout);
    return page;
}

// The paper settings are plain members rather than list entries because they have defaults of
// their own, so each one must be added to applyDefaults, loadParameterControls and saveTab by
// hand.
QWidget *TForm_sjwh_xtcs::buildOtherTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *numbering = choiceGroup(OtherTab, QStringLiteral("单据编号设置 (软件开始正常使用时将不能修改,请在软件使用前设置)"), "djbhsz",
                                  {{"R_nyr", "年月日 + 流水号", "3"}, {"R_ny", "年月 + 流水号", "2"}, {"R_n", "年 + 流水号", "1"}, {"R_sl", "流水号", "0"}},
                                  "R_sl", "R_nyr");
    // last() is the numbering group only at this point, so this loop has to stay ahead of the next
    // choiceGroup call for this tab. The collected buttons let FormShow lock the group.
    for (const auto &b : m_choices[OtherTab].last().buttons)
        m_numbering << b.first;
    layout->addWidget(numbering);
    auto *codeName = new QGroupBox(QStringLiteral("编码/名称查询设置"));
    auto *cl = new QVBoxLayout(codeName);
    // Both groups have an empty title and share one outer box, so twoColumns moves them together.
    cl->addWidget(choiceGroup(OtherTab, QString(), "bmcxsz",
                              {{"R_bm_1", "从起始位置查询编码", "S"}, {"R_bm_2", "从末尾位置查询编码", "E"}, {"R_bm_3", "从任意位置查询编码", "M"}},
                              "R_bm_3", "R_bm_3"));
    cl->addWidget(choiceGroup(OtherTab, QString(), "mccxsz",
                              {{"R_mc_1", "从起始位置查询名称", "S"}, {"R_mc_2", "从末尾位置查询名称", "E"}, {"R_mc_3", "从任意位置查询名称", "M"}},
                              "R_mc_3", "R_mc_3"));
    layout->addWidget(codeName);
    layout->addWidget(choiceGroup(OtherTab, QStringLiteral("精确/模糊查询设置"), "jqmhsz",
                                  {{"R_jq", "精确查询", "J"}, {"R_mh", "模糊查询", "M"}}, "R_mh", "R_mh"));
    layout->addWidget(choiceGroup(OtherTab, QStringLiteral("打印样式设置"), "dysz",
                                  {{"R_tz", "退纸打印", "TZ"}, {"R_bg", "表格打印", "BG"}}, "R_bg", "R_bg"));
    auto *tz = new QGroupBox(QStringLiteral("打印退纸设置"));
    auto *tf = new QFormLayout(tz);
    print_dydk = new QLineEdit;
    print_dydk->setObjectName(QStringLiteral("print_dydk"));
    print_zzhs = new QLineEdit;
    print_zzhs->setObjectName(QStringLiteral("print_zzhs"));
    print_zzhs->setValidator(new QRegularExpressionValidator(kDigits, print_zzhs));
    print_tzhs = new QLineEdit;
    print_tzhs->setObjectName(QStringLiteral("print_tzhs"));
    print_tzhs->setValidator(new QRegularExpressionValidator(kDigits, print_tzhs));
    // The caption itself is what gets stored, not the index. If an item is reworded, rows holding
    // the old wording no longer match and load as the first item.
    print_btdx = new QComboBox;
    print_btdx->setObjectName(QStringLiteral("print_btdx"));
    print_btdx->addItems({QStringLiteral("中号字体"), QStringLiteral("大号字体")});
    tf->addRow(QStringLiteral("打印端口:"), print_dydk);
    tf->addRow(QStringLiteral("走纸行数:"), print_zzhs);
    tf->addRow(QStringLiteral("退纸行数:"), print_tzhs);
    tf->addRow(QStringLiteral("标题大小:"), print_btdx);
    tf->addRow(tick(OtherTab, "print_tz", QStringLiteral("使用退纸"), "print_tz", "1", "0", true));
    layout->addWidget(tz);
    layout->addWidget(choiceGroup(OtherTab, QStringLiteral("打印是否预览"), "printpreview",
                                  {{"R_yes", "是", "Y"}, {"R_no", "否", "N"}}, "R_yes", "R_yes"));
    addButtons(OtherTab, layout);
    return page;
}

// Sets the state shown when no parameter row exists yet. It needs the controls of all tabs and
// runs once, from the constructor; after that, loading decides what is shown.
void TForm_sjwh_xtcs::applyDefaults()
{
    for (int t = 0; t < 5; ++t) {
        for (const Choice &c : m_choices[t])
            if (c.byDefault)
                c.byDefault->setChecked(true);
        for (const Tick &k : m_ticks[t])
            k.box->setChecked(k.byDefault);
        for (const Ratio &r : m_ratios[t])
            r.edit->clear();
        for (const Secret &s : m_secrets[t])
            s.edit->clear();
    }
    // Ticks the first two match boxes, code and name.
    for (int i = 0; i < 5; ++i)
        m_match[i]->setChecked(i < 2);
    for (auto *b : m_tax)
        b->setChecked(false);
    print_dydk->setText(QStringLiteral("LPT1"));
    print_zzhs->setText(QStringLiteral("15"));
    print_tzhs->setText(QStringLiteral("20"));
    print_btdx->setCurrentIndex(0);
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. Reloading then would throw away what the user has typed, so only a show made by the
// program loads the data.
void TForm_sjwh_xtcs::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// Loads in a fixed order: company, numbering lock, parameters. Both row ids are taken here and
// later handed to the save calls.
void TForm_sjwh_xtcs::FormShow()
{
    RzPageControl1->setCurrentIndex(0);
    m_company.value("dwmc")->setFocus();
    RunAction([this] {
        // The id is filled in through the pointer; saveTab passes it back so that the same row is
        // written.
        const CompanyData d = SystemParameterOps::loadCompany(&m_companyId);
        const QList<QPair<QString, QString>> values = {{"dwmc", d.dwmc}, {"ywmc", d.ywmc}, {"dwdz", d.dwdz}, {"dh", d.dh},
                                                       {"cz", d.cz},     {"yb", d.yb},     {"wz", d.wz},     {"yx", d.yx},
                                                       {"khyh", d.khyh}, {"yhzh", d.yhzh}, {"sh", d.sh},     {"zjxx", d.zjxx}};
        for (const auto &v : values)
            m_company.value(v.first)->setText(v.second);
        // Numbering can be changed only while no document exists. Disabled buttons keep their
        // checked state, so saving the tab still writes the loaded value back.
        const bool locked = SystemParameterOps::anyDocumentExists();
        for (auto *b : m_numbering)
            b->setEnabled(!locked);
        loadParameterControls();
    });
}

// Fills the controls of all tabs from one row, not just those of the tab being saved. FormShow and
// saveTab both call it inside RunAction.
void TForm_sjwh_xtcs::loadParameterControls()
{
    const QHash<QString, QVariant> p = SystemParameterOps::loadParameters(&m_parameterId);
    if (m_parameterId == 0)
        return; // without a row the controls keep their defaults
    auto text = [&](const QString &col) { return p.value(col).toString(); };
    // A column the row has never been given (a row first saved from another
    // tab) keeps the control's designed default rather than the choice that
    // stands for unknown values: saving that tab later must not silently
    // change, say, the numbering layout.
    for (int t = 0; t < 5; ++t) {
        for (const Choice &c : m_choices[t]) {
            // Three cases, shown for djbhsz: an empty column gives the default R_nyr, a stored "2"
            // gives R_ny, and an unknown value such as "9" gives the fallback R_sl. The loop below
            // can override the first guess only for a real match, because no button has an empty
            // value.
            QRadioButton *hit = text(c.column).isEmpty() ? c.byDefault : c.fallback;
            for (const auto &b : c.buttons)
                if (b.second == text(c.column))
                    hit = b.first;
            if (hit)
                hit->setChecked(true);
        }
        // Any stored text other than the on value counts as unticked. For wx_num_bs, "0" ticks the
        // box and "1" clears it.
        for (const Tick &k : m_ticks[t])
            k.box->setChecked(text(k.column).isEmpty() ? k.byDefault : text(k.column) == k.on);
        // Null is shown as an empty edit and saved as null again, so a ratio that was never set
        // does not turn into zero.
        for (const Ratio &r : m_ratios[t])
            r.edit->setText(p.value(r.column).isNull() ? QString() : Decimal::fromVariant(p.value(r.column)).toString(2));
        for (const Secret &s : m_secrets[t])
            s.edit->clear(); // stored hashes are never shown
    }
    // An empty column leaves the boxes as they are, which on first loading means the defaults,
    // instead of clearing all five.
    if (!text("rkppbz").isEmpty()) {
        const MatchFlags f = SystemParameterOps::parseMatchText(text("rkppbz"));
        const bool flags[5] = {f.pjbm, f.pjmc, f.cx, f.cd, f.ck};
        for (int i = 0; i < 5; ++i)
            m_match[i]->setChecked(flags[i]);
    }
    // Each letter stands for one box, so "XQ" ticks the first and third. "0" and an empty column
    // contain none of the letters and untick all three.
    const QString tax = text("wxslxmsz");
    m_tax[0]->setChecked(tax.contains(QLatin1Char('X')));
    m_tax[1]->setChecked(tax.contains(QLatin1Char('C')));
    m_tax[2]->setChecked(tax.contains(QLatin1Char('Q')));
    // Empty counts as never set: a cleared line count is stored as empty text and shown as its
    // default again on the next load.
    auto orDefault = [&](const QString &col, const QString &def) { return text(col).isEmpty() ? def : text(col); };
    print_dydk->setText(orDefault("print_dydk", QStringLiteral("LPT1")));
    print_zzhs->setText(orDefault("print_zzhs", QStringLiteral("15")));
    print_tzhs->setText(orDefault("print_tzhs", QStringLiteral("20")));
    // findText gives -1 for an empty or unknown caption, and the first item is chosen instead.
    const int idx = print_btdx->findText(text("print_btdx"));
    print_btdx->setCurrentIndex(idx < 0 ? 0 : idx);
}

// Lets the main window refresh after a successful save. Without a current main window there is
// nothing to refresh and the call does nothing.
void TForm_sjwh_xtcs::reloadContext()
{
    if (TForm_main *m = TForm_main::current())
        m->xtcs_fresh();
}

// All checks come before the write, so a refused input leaves the database unchanged and the user
// on the tab. For a parameter tab only its own columns are collected; the others may stay without
// a value in a new row, which is the case the loader covers with its defaults.
bool TForm_sjwh_xtcs::saveTab(Tab tab)
{
    if (tab == CompanyTab) {
        if (m_company.value("dwmc")->text().trimmed().isEmpty()) {
            ShowMessageBox(QStringLiteral("【单位名称】不能为空!"), QStringLiteral("1"), QStringLiteral("1"));
            m_company.value("dwmc")->setFocus();
            return false;
        }
        CompanyData d;
        // The two arrays are paired by index, so a field added or moved in one has to be changed
        // in the other, along with the count of 12 in the loop.
        QString *fields[] = {&d.dwmc, &d.ywmc, &d.dwdz, &d.dh, &d.cz, &d.yb, &d.wz, &d.yx, &d.khyh, &d.yhzh, &d.sh, &d.zjxx};
        const char *names[] = {"dwmc", "ywmc", "dwdz", "dh", "cz", "yb", "wz", "yx", "khyh", "yhzh", "sh", "zjxx"};
        for (int i = 0; i < 12; ++i)
            *fields[i] = m_company.value(QString::fromLatin1(names[i]))->text();
        // The returned id is kept, so that the next save passes this row's id and not the earlier
        // one, which is 0 if there was no row.
        const bool ok = RunAction([&] { m_companyId = SystemParameterOps::saveCompany(m_companyId, d); });
        if (!ok)
            return false;
        ShowMessageBox(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        reloadContext();
        return true;
    }

    if (tab == ReceiptTab && !m_match[1]->isChecked()) {
        ShowMessageBox(QStringLiteral("入库匹配标准中【配件名称】为必选项!"), QStringLiteral("1"), QStringLiteral("1"));
        return false;
    }
    QList<QPair<QString, QVariant>> cols;
    // A blank ratio is written as null, which is different from 0. Text that does not parse stops
    // the save at the first such edit; the columns collected so far are simply dropped.
    for (const Ratio &r : m_ratios[tab]) {
        const QString t = r.edit->text().trimmed();
        if (t.isEmpty()) {
            cols.append({r.column, QVariant()});
            continue;
        }
        const auto d = Decimal::parse(t);
        if (!d) {
            ShowMessageBox(QStringLiteral("【%1】必须是数字!").arg(r.caption), QStringLiteral("1"), QStringLiteral("1"));
            r.edit->setFocus();
            return false;
        }
        cols.append({r.column, d->toVariant()});
    }
    // A group contributes the value of its checked button. With none checked, its column is left
    // out of the write.
    for (const Choice &c : m_choices[tab]) {
        for (const auto &b : c.buttons)
            if (b.first->isChecked())
                cols.append({c.column, b.second});
    }
    for (const Tick &k : m_ticks[tab])
        cols.append({k.column, k.box->isChecked() ? k.on : k.off});
    for (const Secret &s : m_secrets[tab]) {
        // An empty edit keeps the stored hash; a typed one replaces it.
        if (!s.edit->text().isEmpty())
            cols.append({s.column, PasswordHash::make(s.edit->text())});
    }
    // The five boxes are packed into one text. The index order is the one set up in
    // buildReceiptTab and must agree with the flags array in loadParameterControls.
    if (tab == ReceiptTab) {
        MatchFlags f;
        f.pjbm = m_match[0]->isChecked();
        f.pjmc = m_match[1]->isChecked();
        f.cx = m_match[2]->isChecked();
        f.cd = m_match[3]->isChecked();
        f.ck = m_match[4]->isChecked();
        cols.append({QStringLiteral("rkppbz"), SystemParameterOps::buildMatchText(f)});
    }
    // Appends one letter per ticked box, always in the order X, C, Q: first and third ticked give
    // "XQ". With nothing ticked "0" is stored, so the column is not left empty.
    if (tab == RepairTab) {
        QString tax;
        if (m_tax[0]->isChecked()) tax += QLatin1Char('X');
        if (m_tax[1]->isChecked()) tax += QLatin1Char('C');
        if (m_tax[2]->isChecked()) tax += QLatin1Char('Q');
        cols.append({QStringLiteral("wxslxmsz"), tax.isEmpty() ? QStringLiteral("0") : tax});
    }
    if (tab == OtherTab) {
        cols.append({QStringLiteral("print_dydk"), print_dydk->text()});
        cols.append({QStringLiteral("print_zzhs"), print_zzhs->text()});
        cols.append({QStringLiteral("print_tzhs"), print_tzhs->text()});
        cols.append({QStringLiteral("print_btdx"), print_btdx->currentText()});
    }
    // Reading back right after the write shows what was really stored and empties the password
    // edits. If the write fails, the reload is not reached and the typed values stay on screen.
    const bool ok = RunAction([&] {
        m_parameterId = SystemParameterOps::saveParameterColumns(m_parameterId, cols);
        loadParameterControls();
    });
    if (!ok)
        return false;
    ShowMessageBox(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    reloadContext();
    return true;
}
