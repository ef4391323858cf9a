/*
 * Edits one staff record in a dialog: showRow spreads a StaffRow over the controls,
 * rowFromControls gathers it again, and Btn_cxClick checks and stores it. m_id ties the controls
 * to a stored person, with 0 meaning a new one. Plain text boxes are reached through m_lines by
 * name, so reading and showing must use the names given in the constructor. The opener decides
 * what follows a save: a dispatch refreshes its mechanics and closes the dialog, a list gets
 * saved(). Each show refills the teams without losing the team already displayed, so a record can
 * be loaded before the dialog appears.
 */
#include "repair/TForm_wxgl_ygzldy_add.h"

#include "repair/MechanicListTarget.h"
#include "repair/RepairDataOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/NumberKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// A drop-down that takes no typed characters and ignores Delete: the
// repair team is chosen from its list.
class ChoiceOnly : public QObject {
public:
    // The box is also the parent, so the filter lives exactly as long as the combo it watches and
    // needs no other owner.
    explicit ChoiceOnly(QComboBox *box) : QObject(box) { box->installEventFilter(this); }

protected:
    // Returning true swallows the key before the combo box sees it; other events pass, so the
    // arrow keys still change the team.
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete;
    }
};

// A role of its own keeps the ratio apart from Qt::UserRole, which addItem uses for its optional
// user data.
const int kRatioRole = Qt::UserRole + 1;

} // namespace

TForm_wxgl_ygzldy_add::TForm_wxgl_ygzldy_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_ygzldy_add"));
    setWindowTitle(QStringLiteral("员工资料[新增]"));

    QLineEdit *gh = addLine("gh");
    QLineEdit *xm = addLine("xm");
    m_xb = new QComboBox(this);
    m_xb->setObjectName(QStringLiteral("xb"));
    m_xb->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // With index -1 the current text is empty, so a sex nobody chose is stored as empty instead of
    // as the first entry.
    m_xb->setCurrentIndex(-1);
    QLineEdit *csrq = addLine("csrq");
    QLineEdit *jg = addLine("jg");
    QLineEdit *sfzh = addLine("sfzh");
    QLineEdit *dh = addLine("dh");
    QLineEdit *sj = addLine("sj");
    m_dx = new CurrencyEdit(QStringLiteral("dx"), this);
    m_jt = new CurrencyEdit(QStringLiteral("jt"), this);
    QLineEdit *zz = addLine("zz");
    m_wxbz = new QComboBox(this);
    m_wxbz->setObjectName(QStringLiteral("wxbz"));
    new ChoiceOnly(m_wxbz);
    // Kept out of m_lines because its text must pass readNumber before it is stored.
    m_tcbl = new QLineEdit(this);
    m_tcbl->setObjectName(QStringLiteral("tcbl"));
    new NumberKeys(m_tcbl, false);
    m_bz = new QPlainTextEdit(this);
    m_bz->setObjectName(QStringLiteral("bz"));
    m_bz->setTabChangesFocus(true);

    auto *roles = new QGroupBox(QStringLiteral("类别"), this);
    auto *rolesLayout = new QGridLayout(roles);
    // The boxes are collected in the order of kStaffRoles. JoinRoles, RolesOf and the fixed index
    // in setOpener rely on that order.
    for (const StaffRole &r : kStaffRoles) {
        auto *box = new QCheckBox(QString::fromUtf8(r.text), roles);
        box->setObjectName(QString::fromLatin1(r.box));
        // Four boxes to a row, placed by the count before the append: the sixth box sees a size of
        // 5 and lands in row 1, column 1.
        rolesLayout->addWidget(box, m_roles.size() / 4, m_roles.size() % 4);
        m_roles << box;
    }

    m_save = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[Esc]"));

    auto *fields = new QGridLayout;
    // A pair is a caption column plus a field column, and span counts pairs. A span of 2 gives 2 *
    // 2 - 1 = 3 columns, so the address covers its own field, the next caption and the next field.
    auto put = [fields](int row, int pair, const QString &caption, QWidget *w, int span = 1) {
        auto *label = new QLabel(caption);
        label->setBuddy(w);
        fields->addWidget(label, row, pair * 2, Qt::AlignRight);
        fields->addWidget(w, row, pair * 2 + 1, 1, span * 2 - 1);
    };
    put(0, 0, QStringLiteral("工号:"), gh);
    put(0, 1, QStringLiteral("姓名:"), xm);
    put(1, 0, QStringLiteral("性别:"), m_xb);
    put(1, 1, QStringLiteral("出生日期:"), csrq);
    put(2, 0, QStringLiteral("籍贯:"), jg);
    put(2, 1, QStringLiteral("身份证号:"), sfzh);
    put(3, 0, QStringLiteral("电话:"), dh);
    put(3, 1, QStringLiteral("手机:"), sj);
    put(4, 0, QStringLiteral("底薪:"), m_dx);
    put(4, 1, QStringLiteral("津贴:"), m_jt);
    put(5, 0, QStringLiteral("班组:"), m_wxbz);
    put(5, 1, QStringLiteral("提成比率:"), m_tcbl);
    put(6, 0, QStringLiteral("住址:"), zz, 2);
    put(7, 0, QStringLiteral("备注:"), m_bz, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(fields);
    l->addWidget(roles);
    l->addLayout(buttons);

    // activated fires for a choice by the user only, not for setCurrentIndex, so showing a stored
    // row or refilling the teams leaves the person's own ratio alone.
    connect(m_wxbz, &QComboBox::activated, this, [this](int index) { setTeamRatio(index); });
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

// The name becomes both object name and key in m_lines. Looking up a name that was not added here
// yields a null pointer, which the callers use unchecked.
QLineEdit *TForm_wxgl_ygzldy_add::addLine(const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    m_lines.insert(e->objectName(), e);
    return e;
}

// An id of 0 leaves the controls as they are; nothing is cleared.
void TForm_wxgl_ygzldy_add::setRecordId(qint64 id)
{
    m_id = id;
    if (id != 0)
        showRow(StaffOps::load(id));
}

// When a stored row is loaded as well, call this afterwards, since showRow sets every role box.
// The target is not owned and must stay alive until the save calls refreshMechanics.
void TForm_wxgl_ygzldy_add::setOpener(Opener opener, MechanicListTarget *target)
{
    m_opener = opener;
    m_target = target;
    // A person added from the dispatch is a mechanic unless unticked.
    if (opener == Opener::Dispatch)
        m_roles.at(1)->setChecked(true);
}

void TForm_wxgl_ygzldy_add::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not refill the teams or move the focus.
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_ygzldy_add::FormShow()
{
    RunAction([this] {
        // Read before clear(), which would empty it.
        const QString shown = m_wxbz->currentText();
        const QSignalBlocker block(m_wxbz);
        m_wxbz->clear();
        for (const RepairTeam &t : StaffOps::teams()) {
            m_wxbz->addItem(t.name);
            m_wxbz->setItemData(m_wxbz->count() - 1, t.ratio, kRatioRole);
        }
        // A team that is no longer on the list stays shown as stored.
        if (!shown.isEmpty() && m_wxbz->findText(shown) < 0)
            m_wxbz->addItem(shown);
        // Adding the first item to an empty combo box selects it, so "no team" has to be set
        // explicitly. With teams A and B and a shown C, C was appended at index 2 and is selected
        // here.
        m_wxbz->setCurrentIndex(shown.isEmpty() ? -1 : m_wxbz->findText(shown));
    });
    m_lines.value(QStringLiteral("gh"))->setFocus();
}

void TForm_wxgl_ygzldy_add::setTeamRatio(int index)
{
    // The variant is invalid for index -1 and for a team added by name only; the ratio box then
    // keeps its text.
    const QVariant ratio = m_wxbz->itemData(index, kRatioRole);
    if (ratio.isValid())
        m_tcbl->setText(ratio.toString());
}

// Reads without complaint: a ratio that is no number turns into zero here. Btn_cxClick therefore
// reads the three numbers again through readNumber.
StaffRow TForm_wxgl_ygzldy_add::rowFromControls() const
{
    StaffRow r;
    r.id = m_id;
    auto text = [this](const char *name) { return m_lines.value(QString::fromLatin1(name))->text(); };
    r.gh = text("gh");
    r.xm = text("xm").trimmed();
    r.xb = m_xb->currentText();
    r.csrq = text("csrq");
    r.jg = text("jg");
    r.sfzh = text("sfzh");
    r.dh = text("dh");
    r.sj = text("sj");
    r.zz = text("zz");
    r.wxbz = m_wxbz->currentText();
    r.bz = m_bz->toPlainText();
    QList<bool> ticked;
    for (QCheckBox *b : m_roles)
        ticked << b->isChecked();
    r.lb = StaffOps::JoinRoles(ticked);
    r.dx = m_dx->valueOrZero();
    r.jt = m_jt->valueOrZero();
    r.tcbl = RepairDataOps::NumberEntry(m_tcbl->text()).value_or(Decimal());
    return r;
}

void TForm_wxgl_ygzldy_add::showRow(const StaffRow &r)
{
    auto set = [this](const char *name, const QString &value) { m_lines.value(QString::fromLatin1(name))->setText(value); };
    set("gh", r.gh);
    set("xm", r.xm);
    set("csrq", r.csrq);
    set("jg", r.jg);
    set("sfzh", r.sfzh);
    set("dh", r.dh);
    set("sj", r.sj);
    set("zz", r.zz);
    // A stored text other than the two entries gives -1, which shows as no choice.
    m_xb->setCurrentIndex(m_xb->findText(r.xb));
    // Before the first show the team list is still empty, so the stored team is added by name;
    // FormShow later finds it as the shown team and keeps it.
    if (!r.wxbz.isEmpty() && m_wxbz->findText(r.wxbz) < 0)
        m_wxbz->addItem(r.wxbz);
    m_wxbz->setCurrentIndex(r.wxbz.isEmpty() ? -1 : m_wxbz->findText(r.wxbz));
    m_tcbl->setText(r.tcbl.toString());
    m_dx->setValue(r.dx);
    m_jt->setValue(r.jt);
    m_bz->setPlainText(r.bz);
    // Must hold at least one flag per box, since at() does not allow an index past the end.
    const QList<bool> ticked = StaffOps::RolesOf(r.lb);
    for (int i = 0; i < m_roles.size(); ++i)
        m_roles.at(i)->setChecked(ticked.at(i));
}

bool TForm_wxgl_ygzldy_add::readNumber(QLineEdit *box, const QString &what, Decimal &out) const
{
    // An empty box counts as zero, not as an error.
    if (box->text().trimmed().isEmpty()) {
        out = Decimal();
        return true;
    }
    const std::optional<Decimal> v = RepairDataOps::NumberEntry(box->text());
    if (!v) {
        ShowMessageBox(QStringLiteral("无效的") + what + QStringLiteral(",请重新输入!"));
        box->setFocus();
        return false;
    }
    out = *v;
    return true;
}

void TForm_wxgl_ygzldy_add::Btn_cxClick()
{
    QLineEdit *xm = m_lines.value(QStringLiteral("xm"));
    if (xm->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的员工姓名!"));
        xm->setFocus();
        return;
    }
    // The three numbers in this row are provisional; the next check replaces them and stops at the
    // first bad one, so the user gets one message at a time.
    StaffRow row = rowFromControls();
    if (!readNumber(m_tcbl, QStringLiteral("提成比率"), row.tcbl) || !readNumber(m_dx, QStringLiteral("底薪"), row.dx)
        || !readNumber(m_jt, QStringLiteral("津贴"), row.jt))
        return;
    RunAction([&] {
        // The dispatch dialog must be there to take the new mechanic before
        // anything is stored.
        if (m_opener == Opener::Dispatch && !m_target)
            throw std::logic_error("员工资料窗口没有接收修理工的派工窗口");
        // Decided before the save, because row.id is read again afterwards as the id to announce
        // and may no longer be 0.
        const bool isNew = row.id == 0;
        // On false the dialog stays open with its input intact.
        if (!StaffOps::save(row)) {
            ShowMessageBox(QStringLiteral("此员工资料己被删除,不能保存!"));
            return;
        }
        // This way out closes the dialog for new and changed people alike, without emitting
        // saved().
        if (m_opener == Opener::Dispatch) {
            m_target->refreshMechanics();
            accept();
            return;
        }
        emit saved(row.id);
        if (!isNew) {
            accept();
            return;
        }
        // Ready for the next person: inputs emptied, remark and roles kept.
        m_id = 0;
        ClearFormInputs(this);
        m_lines.value(QStringLiteral("gh"))->setFocus();
    });
}
