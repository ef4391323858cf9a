#include "purchasing/TForm_jhgl_rkd_jd_dh.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
struct Col {
    const char *field, *title;
    bool number;
};
const Col kCols[] = {{"pjbm", "配件编码", false}, {"pjmc", "配件名称", false}, {"cx", "车型", false},
                     {"sl", "数量", true},        {"sl_yr", "己入数量", true}, {"sl_wr", "未入数量", true},
                     {"sl_bc", "本次入库数", true}, {"jhdj", "进货单价", true}, {"jhje", "进货金额", true},
                     {"cd", "产地", false},       {"dw", "单位", false},       {"ycbm", "原厂编码", false},
                     {"hhm", "互换码", false},    {"pjfl", "配件分类", false}, {"gg", "规格", false},
                     {"pjbz", "备注", false}};
constexpr int kEditable = 6;
} // namespace

TForm_jhgl_rkd_jd_dh::TForm_jhgl_rkd_jd_dh(PurchaseEntryScreen *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen)
{
    setObjectName(QStringLiteral("TForm_jhgl_rkd_jd_dh"));
    setWindowTitle(QStringLiteral("订货单待转入配件"));
    auto *root = new QVBoxLayout(this);
    GridEh_dhpj = new QTableWidget(this);
    GridEh_dhpj->setObjectName(QStringLiteral("GridEh_dhpj"));
    GridEh_dhpj->setColumnCount(int(std::size(kCols)));
    QStringList titles;
    for (const Col &c : kCols)
        titles << QString::fromUtf8(c.title);
    GridEh_dhpj->setHorizontalHeaderLabels(titles);
    root->addWidget(GridEh_dhpj, 1);
    auto *buttons = new QHBoxLayout;
    C_xsqb = new QCheckBox(QStringLiteral("显示己全部入库配件"), this);
    C_xsqb->setObjectName(QStringLiteral("C_xsqb"));
    Btn_zr = MakeButton(this, QStringLiteral("Btn_zr"), QStringLiteral("转入库存[F1]"));
    Btn_gb = MakeButton(this, QStringLiteral("Btn_gb"), QStringLiteral("关闭窗口[Esc]"));
    buttons->addWidget(C_xsqb);
    buttons->addStretch(1);
    buttons->addWidget(Btn_zr);
    buttons->addWidget(Btn_gb);
    root->addLayout(buttons);
    resize(900, 400);
    connect(C_xsqb, &QCheckBox::toggled, this, [this] { RunAction([this] { load(); }); });
    connect(Btn_zr, &QPushButton::clicked, this, [this] { RunAction([this] { transfer(); }); });
    connect(Btn_gb, &QPushButton::clicked, this, &QDialog::reject);
    qApp->installEventFilter(this);
}

TForm_jhgl_rkd_jd_dh::~TForm_jhgl_rkd_jd_dh() { qApp->removeEventFilter(this); }

void TForm_jhgl_rkd_jd_dh::setOrder(const QString &order)
{
    m_order = order;
    RunAction([this] { load(); });
}

void TForm_jhgl_rkd_jd_dh::load()
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, pjbm, pjmc, cx, sl, sl_yr, sl_wr, sl_bc, jhdj, jhje, cd, dw, ycbm, hhm, pjfl, gg, pjbz"
                         " FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?")
              + (C_xsqb->isChecked() ? QString() : QStringLiteral(" AND sl_wr <> 0")) + QStringLiteral(" ORDER BY id"),
          {LoginContext().ShopCode, m_order});
    GridEh_dhpj->setRowCount(0);
    while (q.next()) {
        const int r = GridEh_dhpj->rowCount();
        GridEh_dhpj->insertRow(r);
        for (int c = 0; c < int(std::size(kCols)); ++c) {
            const QString field = QString::fromLatin1(kCols[c].field);
            QString text = q.text(field);
            if (kCols[c].number)
                text = FormatNumber(q.dec(field), c == 7 || c == 8 ? QStringLiteral("0.00") : QStringLiteral("#.##"));
            if (c == kEditable && text.isEmpty())
                text = QStringLiteral("0");
            auto *item = new QTableWidgetItem(text);
            if (c != kEditable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 0)
                item->setData(Qt::UserRole, q.integer(QStringLiteral("id")));
            GridEh_dhpj->setItem(r, c, item);
        }
    }
    if (GridEh_dhpj->rowCount() > 0)
        GridEh_dhpj->setCurrentCell(0, kEditable);
    GridEh_dhpj->setFocus();
}

bool TForm_jhgl_rkd_jd_dh::quantities(QMap<qint64, Decimal> &out) const
{
    out.clear();
    for (int r = 0; r < GridEh_dhpj->rowCount(); ++r) {
        const QString text = GridEh_dhpj->item(r, kEditable)->text().trimmed();
        const std::optional<Decimal> d = text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(text);
        if (!d) {
            ShowMessageBox(QStringLiteral("无效的本次入库数,请重新输入!"));
            return false;
        }
        if (d->isNegative()) {
            ShowMessageBox(OrderTransferOps::negativeText());
            return false;
        }
        out.insert(GridEh_dhpj->item(r, 0)->data(Qt::UserRole).toLongLong(), *d);
    }
    return true;
}

void TForm_jhgl_rkd_jd_dh::transfer()
{
    QMap<qint64, Decimal> q;
    if (!quantities(q))
        return;
    Decimal sum;
    for (const Decimal &d : std::as_const(q))
        sum += d;
    if (sum.isZero()) {
        ShowMessageBox(OrderTransferOps::zeroText());
        return;
    }
    if (!ShowMessageBox(QStringLiteral("您确定要将配件转入库存吗？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    const OrderHeadValues h = OrderTransferOps::transferPart(PurchaseDocumentRef::current(m_screen->number()), m_order, q);
    m_screen->takeOrder(h);
    accept();
}

bool TForm_jhgl_rkd_jd_dh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    if (w != this && !isAncestorOf(w))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1) {
        Btn_zr->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        Btn_gb->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
