/*
 * Lists the orders that are in one state beside a read-only head panel, and sends the current
 * order back to an earlier state. The constructor only builds widgets; start() fills the list.
 * Opening, reloading and searching are followed by showHead, which copies the current row into the
 * head fields and emits orderChanged. The list's current row is the single source of the order:
 * number(), field() and order() read it there, not from the head fields.
 */
#include "repair/RepairStation.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "repair/PlateHistory.h"
#include "repair/StagedOrderOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RepairOrder;

const RepairStation::HeadFields &RepairStation::workshopFields()
{
    // Static, so the returned reference stays valid for callers that keep it. The sixteen entries
    // make fifteen cells, five rows of three, because khmc has no caption and joins khbh.
    static const HeadFields fields{
        {"ywdh", "业务单号:"}, {"sgdh", "手工单号:"}, {"jcrq", "进厂日期:"}, {"zdy", "制单员:"},   {"cphm", "车牌号码:"},
        {"khbh", "客户名称:"}, {"khmc", ""},          {"dh", "电话:"},       {"cxfl", "车型分类:"}, {"cx", "车    型:"},
        {"csyc", "颜色:"},     {"cp", "厂牌:"},       {"fdjh", "发动机号:"}, {"vinh", "VIN  号:"},  {"dph", "底盘号:"},
        {"lc", "里程:"}};
    return fields;
}

RepairStation::RepairStation(const QString &state, const HeadFields &fields, QWidget *parent) : QWidget(parent), m_state(state)
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    root->addLayout(left);
    auto *searchRow = new QGridLayout;
    left->addLayout(searchRow);
    m_cphm = new QLineEdit(this);
    m_cphm->setObjectName(QStringLiteral("cphm_cx"));
    m_ywdh = new QLineEdit(this);
    m_ywdh->setObjectName(QStringLiteral("ywdh_cx"));
    searchRow->addWidget(new QLabel(QStringLiteral("车牌号码:"), this), 0, 0);
    searchRow->addWidget(m_cphm, 0, 1);
    searchRow->addWidget(new QLabel(QStringLiteral("业务单号:"), this), 1, 0);
    searchRow->addWidget(m_ywdh, 1, 1);
    m_refresh = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("刷新"));
    searchRow->addWidget(m_refresh, 0, 2, 2, 1);
    m_list = new ListGrid(QStringLiteral("GridEh_ywdh"), this);
    m_list->setColumns({GridColumn::text("ywdh", "业务单号", 110), GridColumn::text("cphm", "车牌号码", 90)});
    m_list->installEventFilter(this);
    left->addWidget(m_list, 1);
    for (QLineEdit *e : {m_cphm, m_ywdh}) {
        e->installEventFilter(this);
        // The lambda captures e by value, since the loop variable is gone when the signal arrives.
        connect(e, &QLineEdit::textChanged, this, [this, e] { search(e); });
    }
    connect(m_refresh, &QPushButton::clicked, this, [this] { RunAction([this] { refresh(); }); });
    connect(m_list, &ListGrid::currentRowChanged, this, [this] { showHead(); });

    // The head panel, three fields a row. A field without a caption shares
    // the cell of the field before it (the customer's code and name under
    // "客户名称:"). The clerk box zdy is a disabled list holding the
    // operator.
    auto *panel = new QGridLayout;
    root->addLayout(panel, 1);
    QList<std::pair<QString, QList<QWidget *>>> cells; // caption and its boxes
    for (auto [name, caption] : fields) {
        QWidget *box;
        // zdy is kept out of m_head, so showHead and clearHead leave the operator's name alone.
        if (qstrcmp(name, "zdy") == 0) {
            m_zdy = new QComboBox(this);
            m_zdy->setObjectName(QStringLiteral("zdy"));
            m_zdy->addItem(LoginContext().OperatorName);
            m_zdy->setEnabled(false);
            box = m_zdy;
        } else {
            auto *e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            e->setReadOnly(true);
            m_head.insert(QLatin1String(name), e);
            box = e;
        }
        // A field without a caption that comes first has no cell to join and gets its own with an
        // empty label.
        if (!*caption && !cells.isEmpty())
            cells.last().second << box;
        else
            cells.append({QString::fromUtf8(caption), {box}});
    }
    for (int i = 0; i < cells.size(); ++i) {
        const auto &[caption, boxes] = cells.at(i);
        // Each cell takes two grid columns, caption then boxes: cell 7 goes to row 2, with its
        // caption in column 2 and its box in column 3.
        panel->addWidget(new QLabel(caption, this), i / 3, (i % 3) * 2);
        if (boxes.size() == 1) {
            panel->addWidget(boxes.first(), i / 3, (i % 3) * 2 + 1);
            continue;
        }
        auto *cell = new QHBoxLayout;
        // In a shared cell the first box gets stretch 1 and those after it 2, so a code takes less
        // room than the name beside it.
        for (int b = 0; b < boxes.size(); ++b)
            cell->addWidget(boxes.at(b), b == 0 ? 1 : 2);
        panel->addLayout(cell, i / 3, (i % 3) * 2 + 1);
    }
}

void RepairStation::openAll()
{
    m_list->open(StagedOrderOps::stationSource(m_state));
    showHead();
}

void RepairStation::refresh()
{
    // A search that found nothing counts as empty here, so refreshing drops it and lists all
    // orders. The lambda is called on the spot to replace orderBy before the list opens.
    if (!m_list->isOpen() || m_list->isEmpty())
        m_list->open([this] {
            ListSource s = StagedOrderOps::stationSource(m_state);
            s.orderBy = QStringLiteral("id ASC");
            return s;
        }());
    else
        m_list->reload();
    showHead();
}

void RepairStation::afterLeave()
{
    refresh();
    for (QLineEdit *e : {m_cphm, m_ywdh}) {
        // Blocks textChanged, so emptying the boxes cannot start a search.
        const QSignalBlocker block(e);
        e->clear();
    }
    // refresh() has just filled the head from the current row, so this must come after it. The
    // list keeps its row, so hasOrder() can be true while the head is blank.
    clearHead();
    emit orderChanged();
}

void RepairStation::start(QPushButton *historyButton)
{
    // The button is dereferenced only in this case, and must then exist.
    if (!PlateHistory::available())
        historyButton->setEnabled(false);
    m_cphm->setFocus();
    RunAction([this] { openAll(); });
}

void RepairStation::showHistory()
{
    if (hasOrder())
        PlateHistory::open(field(QStringLiteral("cphm")));
}

void RepairStation::sendBack(const QString &newState)
{
    if (!hasOrder())
        return;
    const QString station = newState == kSaved ? QStringLiteral("接车") : newState == kReceived ? QStringLiteral("派工") : QStringLiteral("领料");
    // The key is taken before the question, so the order named in it is the one moved, and the
    // refresh below cannot change it.
    const OrderKey key = order();
    if (!ShowMessageBox(QStringLiteral("您确定要将业务单号为 [") + key.ywdh + QStringLiteral("] 的派工单返回") + station
                            + QStringLiteral("状态吗?"),
                        QStringLiteral("4"), QStringLiteral("2")))
        return;
    // m_state goes along as the state the order is expected to be in. The list is refreshed even
    // when the move fails, so a stale row does not linger; the confirmation depends on the move
    // alone.
    const bool ok = RunAction([&] { StagedOrderOps::sendBack(key, m_state, newState); });
    RunAction([this] { afterLeave(); });
    if (ok)
        ShowMessageBox(QStringLiteral("业务单据己返回") + station + QStringLiteral("状态!"));
}

bool RepairStation::hasOrder() const { return m_list->hasRows(); }

QString RepairStation::number() const { return hasOrder() ? m_list->text(QStringLiteral("ywdh")) : QString(); }

QString RepairStation::field(const QString &name) const { return hasOrder() ? m_list->text(name) : QString(); }

void RepairStation::search(QLineEdit *box)
{
    // Text set by code while the box has no focus starts no search, and emptying a box leaves the
    // list as it is.
    if (!box->hasFocus() || box->text().trimmed().isEmpty())
        return;
    // The two boxes are not combined: only the one being typed in filters the list.
    const ListSource src = box == m_cphm ? StagedOrderOps::stationSource(m_state, box->text())
                                         : StagedOrderOps::stationSource(m_state, QString(), box->text());
    RunAction([&] { m_list->open(src); });
    showHead();
}

void RepairStation::clearHead()
{
    for (auto it = m_head.cbegin(); it != m_head.cend(); ++it)
        it.value()->clear();
}

void RepairStation::showHead()
{
    // Cleared first, so that an empty list leaves no values of an earlier order. The signal below
    // is sent in that case too.
    clearHead();
    if (hasOrder()) {
        for (auto it = m_head.cbegin(); it != m_head.cend(); ++it) {
            if (it.key() == QLatin1String("jcrq"))
                it.value()->setText(field(QStringLiteral("jcrq")) + QStringLiteral(" ") + field(QStringLiteral("jcsj")));
            else
                it.value()->setText(field(it.key()));
        }
    }
    emit orderChanged();
}

bool RepairStation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Without rows the key goes on to the box and the focus stays there.
        if ((watched == m_cphm || watched == m_ywdh) && k->key() == Qt::Key_Down && hasOrder()) {
            m_list->setFocus();
            return true;
        }
        // Tested by type, not against m_list, so that other grids with this filter installed are
        // covered. Returning true swallows the key before the grid sees it.
        if (qobject_cast<ListGrid *>(watched) && k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
