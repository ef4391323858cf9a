#include "repair/TForm_wxgl_jcd_jd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "repair/TForm_wxgl_jcd.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_wxgl_jcd_jd::TForm_wxgl_jcd_jd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_jcd_jd"));
    setWindowTitle(QStringLiteral("接车单"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    auto edit = [&](const char *name, const char *caption, int c) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, c * 2);
        g->addWidget(e, 0, c * 2 + 1);
        return e;
    };
    cphm = edit("cphm", "车牌号码:", 0);
    ywdh = edit("ywdh", "业务单号:", 1);
    khbh = edit("khbh", "客户代码:", 2);
    khmc = edit("khmc", "客户名称:", 3);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("选中返回"));
    g->addWidget(Btn_cx, 0, 8);
    g->addWidget(RzBitBtn1, 0, 9);
    GridEh_jd = new ListGrid(QStringLiteral("GridEh_jd"), this);
    GridEh_jd->setColumns({GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("ywdh", "业务单号", 120),
                           GridColumn::text("khbh", "客户代码"), GridColumn::text("khmc", "客户名称", 140),
                           GridColumn::text("jcrq", "进厂日期"), GridColumn::text("jcr", "接车员")});
    root->addWidget(GridEh_jd, 1);
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_jcd_jd::Btn_cxClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_wxgl_jcd_jd::takeRow);
    RouteToButton(GridEh_jd, RzBitBtn1);
    KeyNavigator::install(this, Btn_cx);
}

ReceptionRecallFilter TForm_wxgl_jcd_jd::filter() const
{
    return ReceptionRecallFilter{cphm->text(), ywdh->text(), khbh->text(), khmc->text()};
}

void TForm_wxgl_jcd_jd::Btn_cxClick()
{
    RunAction([this] { GridEh_jd->open(ReceptionOps::recallSource(filter())); });
}

void TForm_wxgl_jcd_jd::takeRow()
{
    if (!m_sheet || !GridEh_jd->isOpen() || GridEh_jd->isEmpty())
        return;
    const QString number = GridEh_jd->text(QStringLiteral("ywdh"));
    if (!ShowMessageBox(QStringLiteral("是否确定转入业务单号为【") + number + QStringLiteral("】的单据?"), QStringLiteral("4"),
                        QStringLiteral("2")))
        return;
    if (m_sheet->recallSheet(number, GridEh_jd->text(QStringLiteral("cphm"))))
        accept();
}
