#include "shell/TForm_main.h"
#include "shell/MainBackground.h"
#include "shell/common/LoginContext.h"
#include "shell/common/Messages.h"
#include "shell/common/Permissions.h"
#include "shell/common/Seams.h"
#include "shell/data/Settings.h"
#include "shell/data/Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

namespace {
TForm_main *g_current = nullptr;

QString weekdayText(const QDate &d)
{
    static const char *names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return QString::fromUtf8(names[d.dayOfWeek() - 1]);
}

#define TARN_COLUMN_NAME(c) #c ","
const QString kParameterColumns = QString::fromLatin1(
    TARN_PARAMETER_TEXT_COLUMNS(TARN_COLUMN_NAME) TARN_PARAMETER_RATIO_COLUMNS(TARN_COLUMN_NAME)).chopped(1);
#undef TARN_COLUMN_NAME
} // namespace

TForm_main::TForm_main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm_main"));
    setWindowTitle(AppTitle());
    RzBackground1 = new MainBackground(this);
    setCentralWidget(RzBackground1);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[3] = {300, 350, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(widths[i]);
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    setStatusBar(bar);
    resize(1024, 700);

    // FormCreate: the run's date texts used as the date part of document numbers.
    TakeRunDate();
    g_current = this;
}

TForm_main::~TForm_main()
{
    if (g_current == this)
        g_current = nullptr;
}

TForm_main *TForm_main::current() { return g_current; }

void TForm_main::writeStatusBar(const QString &typedUserName)
{
    const QDate today = Clock::today();
    m_panels[0]->setText(QStringLiteral("当前日期：") + today.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("   ")
                         + weekdayText(today));
    m_panels[1]->setText(QStringLiteral("计算机名：") + LoginContext().ComputerName + QStringLiteral("  IP:") + LoginContext().ComputerIP);
    m_panels[2]->setText(QStringLiteral("当前帐套：") + LoginContext().AccountSetName + QStringLiteral("    用户名：") + typedUserName);
}

QString TForm_main::statusText(int panel) const
{
    return (panel >= 1 && panel <= 3) ? m_panels[panel - 1]->text() : QString();
}

void TForm_main::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_main::FormShow()
{
    xtcs_fresh();
    SoftQxFresh();
    try {
        WriteSystemLog(QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]成功登录系统"), QStringLiteral("登录"));
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), QStringLiteral("3"), QStringLiteral("1"));
    }
}

void TForm_main::xtcs_fresh()
{
    LoginContext().MessageCaption = QStringLiteral("Orvane软件");
    const QString shop = LoginContext().ShopCode;
    try {
        SqlQuery q;
        q.run(QStringLiteral("SELECT ") + kParameterColumns
                  + QStringLiteral(" FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"),
              {shop});
        if (q.next()) {
            SystemParametersData &p = SystemParameters();
#define TARN_READ_TEXT(c) p.c = q.text(QStringLiteral(#c));
#define TARN_READ_RATIO(c) p.c = q.dec(QStringLiteral(#c));
            TARN_PARAMETER_TEXT_COLUMNS(TARN_READ_TEXT)
            TARN_PARAMETER_RATIO_COLUMNS(TARN_READ_RATIO)
#undef TARN_READ_TEXT
#undef TARN_READ_RATIO
        }
        SqlQuery c;
        c.run(QStringLiteral("SELECT dwmc, dwdz, dh, cz, yb, zjxx FROM SJWH002 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop});
        if (c.next()) {
            CompanyInfoData &ci = CompanyInfo();
            ci.dwmc = c.text(0);
            ci.dwdz = c.text(1);
            ci.dh = c.text(2);
            ci.cz = c.text(3);
            ci.yb = c.text(4);
            ci.zjxx = c.text(5);
        }
    } catch (const DbError &) {
        ShowMessageBox(QStringLiteral("参数刷新失败,请正确配置系统参数!"), QStringLiteral("1"), QStringLiteral("1"));
        return;
    }
    loadPictures();
}

void TForm_main::loadPictures()
{
    const QString folder = InstallSettings::instance().dataPath(QStringLiteral("Picture"));
    const LoginContextData &c = LoginContext();
    auto newest = [&](const QString &bs, QString *name, QString *zt) {
        SqlQuery q;
        q.run(QStringLiteral("SELECT name, zt FROM FZ002 WHERE SOFT_ZFDMC = ? AND bs = ? AND (c_name = ? OR c_ip = ?) "
                             "ORDER BY id DESC LIMIT 1"),
              {c.ShopCode, bs, c.ComputerName, c.ComputerIP});
        if (!q.next())
            return false;
        *name = q.text(0);
        *zt = q.text(1);
        return true;
    };
    // Failures here (a missing file, a database error) leave the background as it was, silently.
    try {
        QString name, zt;
        if (!newest(QStringLiteral("1"), &name, &zt)) {
            RzBackground1->clearPicture();
        } else {
            QPixmap pm;
            if (pm.load(QDir(folder).filePath(QStringLiteral("QJTP") + name))) {
                RzBackground1->setPicture(pm);
                const int z = zt.toInt();
                if (z >= 1 && z <= 5 && zt.size() == 1)
                    RzBackground1->setPlacement(static_cast<MainBackground::Placement>(z));
            }
        }
    } catch (const DbError &) {
    }
    try {
        QString name, zt;
        if (newest(QStringLiteral("2"), &name, &zt)) {
            QPixmap pm;
            if (pm.load(QDir(folder).filePath(QStringLiteral("BJTP") + name)))
                RzBackground1->setTexture(pm);
        }
    } catch (const DbError &) {
    }
}

void TForm_main::addGatedItem(QAction *item, const QString &code)
{
    m_gated.append({item, code});
}

void TForm_main::SoftQxFresh()
{
    QString rights;
    try {
        rights = Sql::scalar(QStringLiteral("SELECT yhqx FROM SJWH004 WHERE id = ?"), {LoginContext().UserId}).toString();
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), QStringLiteral("3"), QStringLiteral("1"));
    }
    LoginContext().PermissionString = rights;
    for (const auto &g : m_gated)
        GateMenuItem(g.first, g.second);
}
