/*
 * Shows the orders whose parts are issued and takes them through last corrections to settlement.
 * The station object names the current order; its orderChanged signal leads to showOrder, which
 * fills or clears the pages, and the line and settlement actions do nothing without an order. Line
 * changes go through RepairLineActions, and repairLinesChanged reloads the one page concerned.
 * Settlement loads the totals first, then opens a dialog that calls back into settle,
 * printSettlement and afterSettlement. The hidden keys run the same actions as the buttons, behind
 * a password where the parameters ask for one.
 */
#include "repair/TForm_wxgl_jsd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/PasswordHash.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "repair/RepairLineActions.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairOrderPages.h"
#include "repair/RepairStation.h"
#include "repair/SettledOrderPrint.h"
#include "repair/TForm_wxgl_cksj_2.h"
#include "repair/TForm_wxgl_kxkd_js.h"
#include "report/ReportPrinter.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

// The completion screen's head panel: the workshop fields and what the
// settlement needs to show (category, way, receiver, ...).
const RepairStationFamily &completionFamily()
{
    // The rights are tied to button names, which must match those in the constructor's tool list.
    // They reach further than the buttons: F6 and F7 read the enabled state of Btn_6 and Btn_7.
    static const RepairStationFamily family{
        .objectName = "TForm_wxgl_jsd",
        .windowTitle = "完工",
        .state = kPartsOut,
        .opener = RepairOpener::Completion,
        .fields = {{"ywdh", "业务单号:"}, {"sgdh", "手工单号:"}, {"jcrq", "进厂日期:"}, {"zdy", "制单员:"},     {"cphm", "车牌号码:"},
                   {"khbh", "客户名称:"}, {"khmc", ""},          {"dh", "电话:"},       {"cxfl", "车型分类:"},   {"cx", "车    型:"},
                   {"csyc", "颜色:"},     {"cp", "厂牌:"},       {"fdjh", "发动机号:"}, {"vinh", "V I N号:"},    {"dph", "底盘号:"},
                   {"lc", "行驶里程:"},   {"wxlb", "维修类别:"}, {"wxfs", "维修方式:"}, {"jcr", "接车人:"},      {"sxr", "送修人:"},
                   {"dz", "客户地址:"},   {"ywgr", "预完工日:"}, {"ylb", "油量表:"}},
        .rights = {{"Btn_0", {QStringLiteral("qx817")}},
                   {"Btn_6", {QStringLiteral("qx818")}},
                   {"Btn_7", {QStringLiteral("qx819")}},
                   {"Btn_8", {QStringLiteral("qx902")}},
                   {"Btn_2", {QStringLiteral("qx815")}}},
        .historyButton = "Btn_2",
    };
    return family;
}

} // namespace

TForm_wxgl_jsd::TForm_wxgl_jsd(QWidget *parent) : RepairStationScreen(completionFamily(), parent)
{
    // Created before the grid connections and before orderChanged is connected, since both use
    // m_pages.
    m_pages = new RepairOrderPages(RepairOrderPages::completionShape(), this);
    root()->addWidget(m_pages, 1);

    addTools<TForm_wxgl_jsd>(this, {
        {"Btn_0", "结算[F1]", "F1", &TForm_wxgl_jsd::openSettlement},
        {"Btn_6", "添加项目", "F2", &TForm_wxgl_jsd::addLabour},
        {"Btn_7", "添加材料", "F3", &TForm_wxgl_jsd::addPart},
        {"Btn_8", "删除", "F4", &TForm_wxgl_jsd::deleteLine},
        {"Btn_2", "维修历史", nullptr, &TForm_wxgl_jsd::history},
        {"Btn_9", "附加费用", nullptr, &TForm_wxgl_jsd::addFee},
        {"Btn_10", "修改", nullptr, &TForm_wxgl_jsd::editLine},
        {"RzBitBtn1", "返回接车", nullptr, &TForm_wxgl_jsd::backToReception},
        {"RzBitBtn2", "返回派工", nullptr, &TForm_wxgl_jsd::backToDispatch},
        {"RzBitBtn3", "返回领料", nullptr, &TForm_wxgl_jsd::backToRequisition},
        {"LbSpeedButton2", "材料出库", nullptr, &TForm_wxgl_jsd::issueLate},
    });
    for (RepairOrderPages::Page p : {RepairOrderPages::LabourPage, RepairOrderPages::PartsPage, RepairOrderPages::FeesPage})
        connect(m_pages->grid(p), &ListGrid::rowActivated, this, &TForm_wxgl_jsd::editLine);

    // The hidden keys. Adding with F6/F7 needs the rights of their buttons
    // and, when wxadd is "1", the add password; editing with F9-F11 the edit
    // password when wxedit is "1".
    auto hidden = [this](const char *key, std::function<void()> action) {
        connect(new QShortcut(QKeySequence(QLatin1String(key)), this), &QShortcut::activated, this, std::move(action));
    };
    const QString addPrompt = QStringLiteral("请输入新增密码：");
    const QString editPrompt = QStringLiteral("请输入修改密码：");
    // Returns a closure that copies the prompt, the button name and the action, because the
    // constructor's locals are gone by the time a key is pressed. A null button, as for F8, skips
    // the test of the right.
    auto gatedAdd = [this, addPrompt](const char *button, void (TForm_wxgl_jsd::*action)()) {
        return [this, addPrompt, button, action] {
            // A key that runs a button's action needs the button's right.
            if (button && !findChild<QPushButton *>(QLatin1String(button))->isEnabled())
                return;
            // The parameters are read at the key press, not when the key is set up, so the values
            // current at that moment count.
            if (passwordAccepted(SystemParameters().wxadd, SystemParameters().wxaddmm, addPrompt))
                (this->*action)();
        };
    };
    hidden("F6", gatedAdd("Btn_6", &TForm_wxgl_jsd::addLabour));
    hidden("F7", gatedAdd("Btn_7", &TForm_wxgl_jsd::addPart));
    hidden("F8", gatedAdd(nullptr, &TForm_wxgl_jsd::addFee));
    const std::pair<const char *, RepairOrderPages::Page> edits[] = {
        {"F9", RepairOrderPages::LabourPage}, {"F10", RepairOrderPages::PartsPage}, {"F11", RepairOrderPages::FeesPage}};
    for (auto [key, page] : edits)
        hidden(key, [this, editPrompt, page = page] {
            // The page is turned first because editLine works on the current page. It stays turned
            // when the password is refused.
            m_pages->setCurrentIndex(page);
            if (passwordAccepted(SystemParameters().wxedit, SystemParameters().wxeditmm, editPrompt))
                editLine();
        });
    // Ctrl+1 opens page index 0 and Ctrl+4 index 3. The temporary byte array behind constData()
    // lives until the end of the statement, and hidden has built its key sequence from it by then.
    for (int i = 0; i < 4; ++i)
        hidden(QStringLiteral("Ctrl+%1").arg(i + 1).toLatin1().constData(), [this, i] { m_pages->setCurrentIndex(i); });
    connect(m_station, &RepairStation::orderChanged, this, &TForm_wxgl_jsd::showOrder);
}

bool TForm_wxgl_jsd::passwordAccepted(const QString &required, const QString &stored, const QString &prompt) const
{
    if (required != QLatin1String("1"))
        return true;
    QString typed;
    // Leaving the prompt without confirming counts as a refusal, and the caller simply does
    // nothing.
    if (!InputPassword(QStringLiteral("密码验证"), prompt, typed))
        return false;
    return PasswordHash::verify(typed, stored);
}

void TForm_wxgl_jsd::repairLinesChanged(RepairLineTable table, const QString &)
{
    // Whatever is neither labour nor parts falls to the fees page, so a new line table needs its
    // own case here. Only the page concerned is read again.
    const RepairOrderPages::Page page = table == RepairLineTable::Labour  ? RepairOrderPages::LabourPage
                                      : table == RepairLineTable::Parts ? RepairOrderPages::PartsPage
                                                                        : RepairOrderPages::FeesPage;
    RunAction([&] { m_pages->reloadLines(page); });
}

void TForm_wxgl_jsd::showOrder()
{
    // Clearing keeps the lines of the former order from standing under an empty head.
    if (!m_station->hasOrder()) {
        m_pages->clear();
        return;
    }
    RunAction([this] { m_pages->load(m_station->order(), false); });
}

void TForm_wxgl_jsd::openSettlement()
{
    if (!m_station->hasOrder())
        return;
    if (!ShowMessageBox(QStringLiteral("您确认把车牌号码为 [") + m_station->field(QStringLiteral("cphm"))
                            + QStringLiteral("] 的车辆完工结算吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    OrderTotals t;
    // The totals are loaded just before the dialog opens; if that fails, the dialog is not opened
    // at all.
    if (!RunAction([&] { t = RepairOrderOps::loadTotals(m_station->order()); }))
        return;
    TForm_wxgl_kxkd_js dlg(this);
    // The dialog works through these three functions and needs no knowledge of this screen. They
    // capture this, which is sound because the dialog lives on this method's stack and ends before
    // the screen does.
    StagedSettlementActions actions;
    actions.settle = [this](const StagedSettlement &s) { return settle(s); };
    actions.print = [this](bool face, const StagedSettlement &s) { printSettlement(face, s); };
    actions.settled = [this] { afterSettlement(); };
    dlg.setOrder(std::move(actions), t, m_station->field(QStringLiteral("bxgs")), m_station->field(QStringLiteral("sbcs")));
    Seams::execModal(&dlg);
}

bool TForm_wxgl_jsd::settle(const StagedSettlement &s)
{
    // An exception from the operation becomes false here, so the dialog learns of a refusal
    // through the return value.
    return RunAction([&] { StagedOrderOps::settle(m_station->order(), s); });
}

void TForm_wxgl_jsd::printSettlement(bool face, const StagedSettlement &s)
{
    if (!m_station->hasOrder())
        return;
    RunAction([&] {
        const OrderKey key = m_station->order();
        ReportPrinter::output(SettledOrderPrint::settlement(key, SettledOrderPrint::completionHead(key, s), face,
                                                           SettledOrderPrint::Use::Completion, &s.inputs.totals));
    });
}

void TForm_wxgl_jsd::afterSettlement()
{
    // Leaving the order is an action of its own, and the list gets the focus even when it fails,
    // ready for the next order.
    RunAction([this] { m_station->afterLeave(); });
    m_station->list()->setFocus();
}

void TForm_wxgl_jsd::addLabour()
{
    if (!m_station->hasOrder())
        return;
    // The page is turned before the dialog opens, so a new line appears in view. The vehicle class
    // of the current order goes along to the labour entry.
    m_pages->setCurrentIndex(RepairOrderPages::LabourPage);
    RepairLineActions::addLabour(this, this, m_station->field(QStringLiteral("cxfl")));
}

void TForm_wxgl_jsd::addPart()
{
    if (!m_station->hasOrder())
        return;
    m_pages->setCurrentIndex(RepairOrderPages::PartsPage);
    RepairLineActions::addPart(this, this);
}

void TForm_wxgl_jsd::addFee()
{
    if (!m_station->hasOrder())
        return;
    m_pages->setCurrentIndex(RepairOrderPages::FeesPage);
    RepairLineActions::addFee(this, this);
}

void TForm_wxgl_jsd::editLine()
{
    if (!m_station->hasOrder())
        return;
    // The tab index is used directly as the page value, so the tabs must stay in the order of the
    // enum. Pages without a grid, closed grids and empty ones end silently below.
    const auto page = RepairOrderPages::Page(m_pages->currentIndex());
    ListGrid *g = m_pages->grid(page);
    if (!g || !g->isOpen() || g->isEmpty())
        return;
    if (page == RepairOrderPages::LabourPage)
        RepairLineActions::editLabour(this, this, g);
    else if (page == RepairOrderPages::PartsPage)
        RepairLineActions::editPart(this, this, g);
    else
        RepairLineActions::editFee(this, this, g);
}

void TForm_wxgl_jsd::deleteLine()
{
    const auto page = RepairOrderPages::Page(m_pages->currentIndex());
    // The current page alone decides which table the line is deleted from, so the page and table
    // pairs must agree with those in repairLinesChanged.
    if (ListGrid *g = m_pages->grid(page); g && m_station->hasOrder())
        RepairLineActions::deleteLine(this, g,
                                      page == RepairOrderPages::LabourPage  ? RepairLineTable::Labour
                                      : page == RepairOrderPages::PartsPage ? RepairLineTable::Parts
                                                                            : RepairLineTable::Fees);
}

void TForm_wxgl_jsd::issueLate()
{
    // Looks at the parts grid whatever page is in front, so late issue can start from any tab as
    // long as there are part lines.
    ListGrid *g = m_pages->parts();
    if (!g->isOpen() || g->isEmpty())
        return;
    TForm_wxgl_cksj_2 dlg(this);
    dlg.setOrder(this);
    Seams::execModal(&dlg);
}
