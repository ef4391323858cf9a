/*
 * Edits one vehicle with its owner, driver, insurance and reminders. The constructor builds the
 * controls through small add helpers that register them by name, and loading and saving find them
 * again under the same names. A caller sets the record id or a plate and the opener first, then
 * shows the dialog; showing it fills the drop-down lists. Saving gathers the controls into a
 * VehicleRow for VehicleOps. The result then goes either to the list, through saved(), or to the
 * document screen that opened the dialog, through its VehicleTarget.
 */
#include "masterdata/TForm_khgl_clda_add.h"

#include "masterdata/VehicleTarget.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The drop-down lists and the value list each is filled from.
struct ComboList {
    // Has to match a name given to addCombo, since FormShow looks the box up by it.
    const char *box;
    const char *list;
    bool repair; // WXGL006 by lb, else JCDA002 by lx
};
// The model is the one box here filled from the general value lists, the same source the filter of
// the vehicle list uses.
const ComboList kComboLists[] = {
    {"cp", "车辆厂牌", true},   {"cxfl", "车型分类", true}, {"yc", "车身颜色", true},
    {"syxz", "使用性质", true}, {"bxgs", "保险公司", true}, {"sbcs", "三包厂商", true},
    {"cx", "车型", false},
};

// Label and control side by side in a grid of (label, control) pairs.
void place(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *w, int span = 1)
{
    // Pair n takes grid columns 2n and 2n+1: pair 2 has its label in column 4 and its control in
    // column 5. A span of 2 gives the control 3 columns, covering the label and control of the
    // next pair. The label is created without a parent and gets one from the layout.
    auto *label = new QLabel(caption);
    label->setBuddy(w);
    grid->addWidget(label, row, pair * 2, Qt::AlignRight);
    grid->addWidget(w, row, pair * 2 + 1, 1, span * 2 - 1);
}

// Puts a text and its initials into one cell at a width ratio of 3 to 2. The new box has no parent
// until place() adds it to a grid, and its layout takes over both edits.
QWidget *pairBox(QWidget *a, QWidget *b)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 3);
    l->addWidget(b, 2);
    return box;
}

} // namespace

TForm_khgl_clda_add::TForm_khgl_clda_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_khgl_clda_add"));
    setWindowTitle(QStringLiteral("车辆档案[新增]"));

    // Vehicle.
    auto *car = new QGroupBox(QStringLiteral("车辆信息"), this);
    auto *cg = new QGridLayout(car);
    QLineEdit *cphm = addLine("cphm");
    QLineEdit *cphm_jm = addLine("cphm_jm");
    place(cg, 0, 0, QStringLiteral("车牌号码:"), pairBox(cphm, cphm_jm));
    place(cg, 0, 1, QStringLiteral("车  型:"), addCombo("cx"));
    place(cg, 0, 2, QStringLiteral("厂  牌:"), addCombo("cp"));
    place(cg, 1, 0, QStringLiteral("车型分类:"), addCombo("cxfl"));
    place(cg, 1, 1, QStringLiteral("颜  色:"), addCombo("yc"));
    place(cg, 1, 2, QStringLiteral("使用性质:"), addCombo("syxz"));
    place(cg, 2, 0, QStringLiteral("里  程:"), addLine("xslc"));
    place(cg, 2, 1, QStringLiteral("发动机号:"), addLine("fdjh"));
    place(cg, 2, 2, QStringLiteral("VIN号:"), addLine("vinh"));
    QLineEdit *cjh = addLine("cjh");
    place(cg, 3, 0, QStringLiteral("底盘号:"), addLine("dph"));
    place(cg, 3, 1, QStringLiteral("出厂编号:"), addLine("ccbh"));
    place(cg, 3, 2, QStringLiteral("车架号:"), cjh);
    // These two dates have no reminder days, so they are kept as members and not in m_reminders.
    m_ccrq = addDate("ccrq");
    m_gcrq = addDate("gcrq");
    place(cg, 4, 0, QStringLiteral("出厂日期:"), m_ccrq);
    place(cg, 4, 1, QStringLiteral("购车日期:"), m_gcrq);
    // The box is hidden but still loaded and saved, so a stored value survives an edit. Its label
    // was created inside place(), so it is fetched by position: row 3, pair 2, hence column 4.
    cjh->hide();
    if (auto *buddy = cg->itemAtPosition(3, 4))
        buddy->widget()->hide();

    // Owner.
    auto *owner = new QGroupBox(QStringLiteral("客户信息"), this);
    auto *og = new QGridLayout(owner);
    QLineEdit *khmc = addLine("khmc");
    QLineEdit *khmc_jm = addLine("khmc_jm");
    place(og, 0, 0, QStringLiteral("客户名称:"), pairBox(khmc, khmc_jm));
    place(og, 0, 1, QStringLiteral("编号:"), addLine("khbm"));
    place(og, 0, 2, QStringLiteral("电话:"), addLine("dh"));
    place(og, 1, 0, QStringLiteral("联系人:"), addLine("lxr"));
    place(og, 1, 1, QStringLiteral("手  机:"), addLine("sj"));
    place(og, 1, 2, QStringLiteral("传真:"), addLine("cz"));
    place(og, 2, 0, QStringLiteral("地  址:"), addLine("dz"));
    place(og, 2, 1, QStringLiteral("邮编:"), addLine("yb"));
    place(og, 2, 2, QStringLiteral("Email:"), addLine("email"));
    place(og, 3, 0, QStringLiteral("开户行:"), addLine("khh"));
    place(og, 3, 1, QStringLiteral("帐  号:"), addLine("zh"));
    place(og, 3, 2, QStringLiteral("税 号:"), addLine("sh"));
    // Prepayment, credit limit and the stop flag are kept but not shown.
    m_yck = new CurrencyEdit(QStringLiteral("yck"), owner);
    m_yck->setReadOnly(true);
    m_xyed = new CurrencyEdit(QStringLiteral("xyed"), owner);
    m_xyed_bs = new QCheckBox(QStringLiteral("启用"), owner);
    m_xyed_bs->setObjectName(QStringLiteral("xyed_bs"));
    m_tzwl = new QCheckBox(QStringLiteral("停止业务往来"), owner);
    m_tzwl->setObjectName(QStringLiteral("tzwl"));
    // These controls sit in no layout. Without hide() they would appear on top of each other in
    // the corner of the group box.
    for (QWidget *w : {static_cast<QWidget *>(m_yck), static_cast<QWidget *>(m_xyed), static_cast<QWidget *>(m_xyed_bs),
                       static_cast<QWidget *>(m_tzwl)})
        w->hide();

    // Driver with the birthday reminder.
    auto *driver = new QGroupBox(QStringLiteral("驾驶员信息"), this);
    auto *dg = new QGridLayout(driver);
    place(dg, 0, 0, QStringLiteral("驾驶员:"), addLine("jsy"));
    place(dg, 0, 1, QStringLiteral("电  话:"), addLine("jsydh"));
    place(dg, 0, 2, QStringLiteral("身份证:"), addLine("sfzh"));
    place(dg, 1, 0, QStringLiteral("驾驶证号:"), addLine("jszh"));
    ReminderBox sr = addReminder("sr");
    place(dg, 1, 1, QStringLiteral("生  日:"), sr.date);
    place(dg, 1, 2, QStringLiteral("提前提醒天数:"), sr.days);

    // Insurance and the other four reminders.
    auto *insurance = new QGroupBox(QStringLiteral("保险及提醒"), this);
    auto *ig = new QGridLayout(insurance);
    place(ig, 0, 0, QStringLiteral("保险公司:"), addCombo("bxgs"));
    place(ig, 0, 1, QStringLiteral("保单号:"), addLine("bdh"));
    place(ig, 0, 2, QStringLiteral("三包厂商:"), addCombo("sbcs"));
    // The names serve as keys of m_reminders and must stay the same as those used in showVehicle
    // and vehicleFromControls.
    const std::pair<const char *, const char *> dated[] = {
        {"bxrq", "保险日期:"}, {"cjrq", "车检日期:"}, {"jqx", "交 强 险:"}, {"jzns", "驾照年审:"}};
    // Row 0 holds the insurance company line, so the four reminders take rows 1 to 4.
    int row = 1;
    for (const auto &[name, caption] : dated) {
        ReminderBox r = addReminder(name);
        place(ig, row, 0, QString::fromUtf8(caption), r.date);
        place(ig, row, 1, QStringLiteral("提前提醒天数:"), r.days);
        ++row;
    }

    m_clbz = new QPlainTextEdit(this);
    m_clbz->setObjectName(QStringLiteral("clbz"));
    // Tab moves on to the next control instead of typing a tab character into the remarks.
    m_clbz->setTabChangesFocus(true);
    m_clbz->setMaximumHeight(70);
    auto *remarks = new QHBoxLayout;
    remarks->addWidget(new QLabel(QStringLiteral("车辆备注:")), 0, Qt::AlignTop);
    remarks->addWidget(m_clbz, 1);

    m_save = new QPushButton(QStringLiteral("保存[&S]"), this);
    m_save->setObjectName(QStringLiteral("Btn_save"));
    m_close = new QPushButton(QStringLiteral("关闭[Esc]"), this);
    m_close->setObjectName(QStringLiteral("Btn_close"));
    // Keeps Enter in an edit from pressing one of these buttons, which QDialog would otherwise
    // arrange.
    for (QPushButton *b : {m_save, m_close})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);

    // Two columns, so the dialog fits a 1366x768 desktop with its buttons in
    // reach: the vehicle and its driver, the owner and the insurance.
    auto *left = new QVBoxLayout;
    left->addWidget(car);
    left->addWidget(driver);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(owner);
    right->addWidget(insurance);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *l = new QVBoxLayout(this);
    l->addLayout(columns);
    l->addLayout(remarks);
    l->addLayout(buttons);

    // The initials beside the plate and the name follow every change.
    connect(cphm, &QLineEdit::textChanged, this, [cphm_jm](const QString &t) { cphm_jm->setText(PinyinInitials(t)); });
    connect(khmc, &QLineEdit::textChanged, this, [khmc_jm](const QString &t) { khmc_jm->setText(PinyinInitials(t)); });
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
    // Gives the dates a defined state from the start. A vehicle loaded afterwards overrides them,
    // and a date it has switched off keeps the default set here.
    setDefaultDates();
}

// Registers the edit under its object name, which is how the load and save code finds it. Names
// must be unique, because a second insert under the same name would replace the first.
QLineEdit *TForm_khgl_clda_add::addLine(const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    m_lines.insert(e->objectName(), e);
    return e;
}

QComboBox *TForm_khgl_clda_add::addCombo(const char *name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // The user may enter a value that is not in the list; the insert policy below keeps such text
    // from becoming an entry.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    m_combos.insert(c->objectName(), c);
    return c;
}

DateCheckEdit *TForm_khgl_clda_add::addDate(const char *name)
{
    // Not registered anywhere: the caller has to keep the pointer, as the two date members and
    // addReminder do.
    return new DateCheckEdit(QString::fromLatin1(name), this);
}

TForm_khgl_clda_add::ReminderBox TForm_khgl_clda_add::addReminder(const char *name)
{
    ReminderBox r{addDate(name), new QSpinBox(this)};
    // The days box is named after its date, so "bxrq" gets "bxrq_ts".
    r.days->setObjectName(QString::fromLatin1(name) + QStringLiteral("_ts"));
    // QSpinBox clamps what it is given to this range: a stored 400 would show as 365.
    r.days->setRange(0, 365);
    // Matches the unticked state in which setDefaultDates leaves the date.
    r.days->setEnabled(false);
    QSpinBox *days = r.days;
    // Ticking a reminder's date switches its days box on.
    connect(r.date->checkBox(), &QCheckBox::toggled, days, &QWidget::setEnabled);
    m_reminders.insert(QString::fromLatin1(name), r);
    return r;
}

void TForm_khgl_clda_add::setDefaultDates()
{
    const QDate today = Clock::today();
    for (auto it = m_reminders.cbegin(); it != m_reminders.cend(); ++it) {
        // A driver's birthday starts twenty years back, which is closer to a real one than today;
        // the other reminders start at today.
        it->date->setDate(it.key() == QLatin1String("sr") ? today.addYears(-20) : today);
        // The tick is cleared after the date is written, so the box ends unticked whatever setting
        // the date does to it.
        it->date->setChecked(false);
    }
    for (DateCheckEdit *d : {m_ccrq, m_gcrq}) {
        d->setDate(today);
        d->setChecked(false);
    }
}

void TForm_khgl_clda_add::setRecordId(qint64 id)
{
    // An id of 0 leaves the form as the constructor built it. The id also decides later whether
    // the dialog closes after a save.
    m_recordId = id;
    if (id == 0)
        return;
    const VehicleRow v = VehicleOps::load(id);
    // An id of 0 in the loaded row means the vehicle no longer exists. The exception is thrown
    // before a control is changed, and the caller has to catch it.
    if (v.id == 0)
        throw DbError(QStringLiteral("车辆档案已被删除"));
    showVehicle(v);
}

// Setting the text fires textChanged, so the initials beside the plate are filled as if it had
// been typed.
void TForm_khgl_clda_add::setPlate(const QString &plate) { m_lines.value(QStringLiteral("cphm"))->setText(plate.trimmed()); }

// The target is borrowed and must live as long as the dialog can save. It is required for openers
// other than the list, which is checked at the save and not here.
void TForm_khgl_clda_add::setOpener(Opener opener, VehicleTarget *target)
{
    m_opener = opener;
    m_target = target;
}

void TForm_khgl_clda_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Shows that come from the window system are skipped, since FormShow would put a new vehicle's
    // dates back to their defaults.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void TForm_khgl_clda_add::FormShow()
{
    for (const ComboList &c : kComboLists) {
        const QString list = QString::fromUtf8(c.list);
        FillComboFromTable(m_combos.value(QString::fromLatin1(c.box)),
                           c.repair ? ComboSource::repairList(list) : ComboSource::valueList(list));
    }
    // Applied to new vehicles alone: a stored vehicle was loaded before the show, and resetting
    // here would wipe its dates and ticks.
    if (m_recordId == 0)
        setDefaultDates();
    m_lines.value(QStringLiteral("cphm"))->setFocus();
}

void TForm_khgl_clda_add::showVehicle(const VehicleRow &v)
{
    // The table points into v, so it is valid just for the duration of this call. The names must
    // be known from addLine, because a lookup of an unknown name yields a null pointer.
    const std::pair<const char *, const QString *> texts[] = {
        {"cphm", &v.cphm}, {"cphm_jm", &v.cphm_jm}, {"xslc", &v.xslc}, {"fdjh", &v.fdjh},   {"vinh", &v.vinh},
        {"cjh", &v.cjh},   {"dph", &v.dph},         {"khmc", &v.khmc}, {"khmc_jm", &v.khmc_jm}, {"khbm", &v.khbm},
        {"dh", &v.dh},     {"cz", &v.cz},           {"yb", &v.yb},     {"dz", &v.dz},       {"lxr", &v.lxr},
        {"sj", &v.sj},     {"email", &v.email},     {"khh", &v.khh},   {"zh", &v.zh},       {"sh", &v.sh},
        {"jsy", &v.jsy},   {"jsydh", &v.jsydh},     {"sfzh", &v.sfzh}, {"jszh", &v.jszh},   {"bdh", &v.bdh},
        {"ccbh", &v.ccbh},
    };
    for (const auto &[name, value] : texts)
        m_lines.value(QString::fromLatin1(name))->setText(*value);
    // The stored initials win over those the plate and name boxes just wrote.
    m_lines.value(QStringLiteral("cphm_jm"))->setText(v.cphm_jm);
    m_lines.value(QStringLiteral("khmc_jm"))->setText(v.khmc_jm);

    const std::pair<const char *, const QString *> combos[] = {
        {"cx", &v.cx}, {"cp", &v.cp}, {"cxfl", &v.cxfl}, {"yc", &v.yc}, {"syxz", &v.syxz}, {"bxgs", &v.bxgs}, {"sbcs", &v.sbcs},
    };
    // Set as edit text, so a stored value shows even when it is missing from the drop-down list.
    for (const auto &[name, value] : combos)
        m_combos.value(QString::fromLatin1(name))->setEditText(*value);

    // The four hidden controls are loaded as well, because a save reads them back and would
    // otherwise overwrite the stored values with empty ones.
    m_yck->setValue(v.yck);
    m_xyed->setValue(v.xyed);
    m_xyed_bs->setChecked(v.xyed_bs);
    m_tzwl->setChecked(v.tzwl);
    m_clbz->setPlainText(v.clbz);

    const std::pair<DateCheckEdit *, const VehicleDate *> dates[] = {{m_ccrq, &v.ccrq}, {m_gcrq, &v.gcrq}};
    for (const auto &[box, d] : dates) {
        // A date that is off or invalid leaves the default in the box, so ticking it later starts
        // from a sensible day.
        if (d->on && d->date.isValid())
            box->setDate(d->date);
        box->setChecked(d->on);
    }
    const std::pair<const char *, const VehicleReminder *> reminders[] = {
        {"sr", &v.sr}, {"bxrq", &v.bxrq}, {"cjrq", &v.cjrq}, {"jqx", &v.jqx}, {"jzns", &v.jzns}};
    for (const auto &[name, r] : reminders) {
        const ReminderBox &box = m_reminders[QString::fromLatin1(name)];
        // Date and days are taken over just for an active reminder; an inactive one keeps what the
        // boxes already hold.
        if (r->on) {
            if (r->date.isValid())
                box.date->setDate(r->date);
            box.days->setValue(r->days);
        }
        box.date->setChecked(r->on);
        // Set explicitly, because toggled does not fire when the tick already has the wanted
        // state.
        box.days->setEnabled(r->on);
    }
}

VehicleRow TForm_khgl_clda_add::vehicleFromControls() const
{
    VehicleRow v;
    // The id set by setRecordId travels with the row; for a new vehicle it is 0.
    v.id = m_recordId;
    // The names must match those registered by addLine and addCombo; a mistyped one yields a null
    // pointer at run time, not a compile error.
    auto line = [this](const char *name) { return m_lines.value(QString::fromLatin1(name))->text(); };
    auto combo = [this](const char *name) { return m_combos.value(QString::fromLatin1(name))->currentText(); };
    v.cphm = line("cphm");
    v.cphm_jm = line("cphm_jm");
    v.cx = combo("cx");
    v.cp = combo("cp");
    v.cxfl = combo("cxfl");
    v.yc = combo("yc");
    v.syxz = combo("syxz");
    v.xslc = line("xslc");
    v.fdjh = line("fdjh");
    v.vinh = line("vinh");
    v.cjh = line("cjh");
    v.dph = line("dph");
    v.khmc = line("khmc");
    v.khmc_jm = line("khmc_jm");
    v.khbm = line("khbm");
    v.dh = line("dh");
    v.cz = line("cz");
    v.yb = line("yb");
    v.dz = line("dz");
    v.lxr = line("lxr");
    v.sj = line("sj");
    v.email = line("email");
    v.khh = line("khh");
    v.zh = line("zh");
    v.sh = line("sh");
    // Prepayment, credit limit and the stop flag come from hidden boxes and return what
    // showVehicle put there.
    v.yck = m_yck->valueOrZero();
    v.xyed = m_xyed->valueOrZero();
    v.xyed_bs = m_xyed_bs->isChecked();
    v.tzwl = m_tzwl->isChecked();
    v.jsy = line("jsy");
    v.jsydh = line("jsydh");
    v.sfzh = line("sfzh");
    v.jszh = line("jszh");
    v.bxgs = combo("bxgs");
    v.bdh = line("bdh");
    v.sbcs = combo("sbcs");
    v.ccbh = line("ccbh");
    // The date is passed on even when the box is unticked; the flag beside it tells whether it
    // counts.
    v.ccrq = {m_ccrq->isChecked(), m_ccrq->date()};
    v.gcrq = {m_gcrq->isChecked(), m_gcrq->date()};
    v.clbz = m_clbz->toPlainText();
    auto reminder = [this](const char *name) {
        const ReminderBox &b = m_reminders[QString::fromLatin1(name)];
        return VehicleReminder{b.date->isChecked(), b.date->date(), b.days->value()};
    };
    v.sr = reminder("sr");
    v.bxrq = reminder("bxrq");
    v.cjrq = reminder("cjrq");
    v.jqx = reminder("jqx");
    v.jzns = reminder("jzns");
    return v;
}

void TForm_khgl_clda_add::Btn_saveClick()
{
    // The whole save is one action, so an error from the check or from storing ends it with the
    // dialog still open and the input intact.
    RunAction([this] {
        // A repair order screen must be there to receive the vehicle before
        // anything is stored.
        if (m_opener != Opener::List && !m_target)
            throw std::logic_error("车辆档案窗口没有接收车辆的单据窗口");
        // The row is used again after the save: a document screen receives it whole, and the list
        // receives its id.
        VehicleRow v = vehicleFromControls();
        const VehicleOps::SaveResult result = VehicleOps::save(v);
        if (result != VehicleOps::SaveResult::Saved) {
            ShowMessageBox(VehicleOps::messageFor(result));
            // The focus goes to the field to correct: the customer name when that is empty, the
            // plate for the other refusals.
            if (result == VehicleOps::SaveResult::EmptyName)
                m_lines.value(QStringLiteral("khmc"))->setFocus();
            else
                m_lines.value(QStringLiteral("cphm"))->setFocus();
            return;
        }
        if (m_opener != Opener::List) {
            // The row is handed over before the dialog closes. On this path saved() is not emitted
            // and no success message appears.
            m_target->receiveVehicle(v);
            accept();
            return;
        }
        // Emitted before the message box, so the list behind the dialog is refreshed while the
        // message is still on screen.
        emit saved(v.id);
        ShowMessageBox(QStringLiteral("数据保存成功!"));
        // Editing ends with the save; a new vehicle's values stay for the next one.
        if (m_recordId != 0)
            accept();
    });
}
