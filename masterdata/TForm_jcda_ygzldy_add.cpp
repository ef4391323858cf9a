/*
 * Adds and edits one employee through controls described by two tables. The tables pair a control
 * name with a member of EmployeeRow, and the same rows drive building the form, showing a record
 * and reading it back. A caller sets the record id before showing the dialog; the show event then
 * fills the drop-down lists. Saving collects the controls into a row, hands it to EmployeeOps and
 * announces the stored id through saved().
 */
#include "masterdata/TForm_jcda_ygzldy_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
enum class Kind { Line, Combo };
// One text field: name is the key under which the control is created and later looked up, and
// member is where its text lives in the row. Entries that leave out kind become plain line edits.
struct TextControl {
    const char *name;
    const char *caption;
    QString EmployeeRow::*member;
    Kind kind = Kind::Line;
};
// The order here is the order in which the controls are created. A new row is enough to have a
// text field built, shown and read back; a new combo also needs its values filled in.
const TextControl kTexts[] = {
    {"ygxm", "员工姓名:", &EmployeeRow::ygxm},         {"ygxm_jm", "助 记 符:", &EmployeeRow::ygxm_jm},
    {"ygbh", "员工编号:", &EmployeeRow::ygbh},         {"bm", "部门:", &EmployeeRow::bm, Kind::Combo},
    {"yglb", "员工类别:", &EmployeeRow::yglb, Kind::Combo}, {"csrq", "出生日期:", &EmployeeRow::csrq},
    {"xb", "性别:", &EmployeeRow::xb, Kind::Combo},    {"xl", "学历:", &EmployeeRow::xl, Kind::Combo},
    {"sfzh", "身份证号:", &EmployeeRow::sfzh},         {"sjhm", "手机号码:", &EmployeeRow::sjhm},
    {"rzsj", "入职时间:", &EmployeeRow::rzsj},         {"lzsj", "离职时间:", &EmployeeRow::lzsj},
    {"zw", "职务:", &EmployeeRow::zw, Kind::Combo},    {"ygxz", "用工性质:", &EmployeeRow::ygxz, Kind::Combo},
    {"gwzt", "岗位状态:", &EmployeeRow::gwzt, Kind::Combo}, {"gzdh", "工作电话:", &EmployeeRow::gzdh},
    {"jtdh", "家庭电话:", &EmployeeRow::jtdh},         {"gzzh", "工资帐号:", &EmployeeRow::gzzh},
    {"dzyx", "电子邮箱:", &EmployeeRow::dzyx},         {"yb", "邮编:", &EmployeeRow::yb},
    {"jg", "籍贯:", &EmployeeRow::jg},                 {"zz", "住址:", &EmployeeRow::zz},
    {"bz", "备注:", &EmployeeRow::bz},
};
// Amounts have a table of their own because reading one can fail, while reading a text cannot.
struct AmountControl {
    const char *name;
    const char *caption;
    Decimal EmployeeRow::*member;
};
const AmountControl kAmounts[] = {{"jbgz", "基本工资", &EmployeeRow::jbgz},
                                  {"jj", "奖金", &EmployeeRow::jj},
                                  {"jbf", "加班费", &EmployeeRow::jbf},
                                  {"qtfy", "其它费用", &EmployeeRow::qtfy},
                                  {"kcfy", "扣除费用", &EmployeeRow::kcfy}};
} // namespace

TForm_jcda_ygzldy_add::TForm_jcda_ygzldy_add(QWidget *parent) : QDialog(parent), m_fields(std::make_unique<FormFields>(this, 3))
{
    setObjectName(QStringLiteral("TForm_jcda_ygzldy_add"));
    setWindowTitle(QStringLiteral("员工资料定义[新增]"));
    FormFields &f = *m_fields;
    // Control names are plain ASCII, but the captions hold Chinese text and must be decoded as
    // UTF-8 or they would come out garbled.
    for (const TextControl &c : kTexts) {
        if (c.kind == Kind::Combo)
            f.combo(QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        else
            f.line(QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
    }
    // The two choices for xb are fixed here; the other six combos get their values from the value
    // lists in FormShow. xb has to stay a Combo row in kTexts, since the result of the cast is
    // used directly.
    qobject_cast<QComboBox *>(f.control(QStringLiteral("xb")))->addItems({QStringLiteral("男"), QStringLiteral("女")});
    for (const AmountControl &a : kAmounts)
        f.amount(QString::fromLatin1(a.name), QString::fromUtf8(a.caption) + QLatin1Char(':'));
    f.tick(QStringLiteral("ywy_bs"), QStringLiteral("业务员标志"));
    auto *name = qobject_cast<QLineEdit *>(f.control(QStringLiteral("ygxm")));
    auto *jm = qobject_cast<QLineEdit *>(f.control(QStringLiteral("ygxm_jm")));
    // textChanged also fires for setText, so loading an employee runs this as well. Initials
    // corrected by hand are replaced at the next change of the name.
    connect(name, &QLineEdit::textChanged, this, [jm](const QString &t) { jm->setText(PinyinInitials(t)); });

    QPushButton *save = f.finishDialog(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"), QStringLiteral("RzBitBtn2"));
    connect(save, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

// Defined here because the header only forward-declares FormFields, and unique_ptr needs the
// complete type to delete it.
TForm_jcda_ygzldy_add::~TForm_jcda_ygzldy_add() = default;

void TForm_jcda_ygzldy_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; reacting to them would refill the lists and move the focus in the middle of
    // typing.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void TForm_jcda_ygzldy_add::FormShow()
{
    // The employee list calls setRecordId before showing the dialog, so a stored employee's texts
    // are already in these combos when the values arrive.
    m_fields->fillFromValueLists(
        {{"bm", "部门"}, {"yglb", "员工类别"}, {"xl", "学历"}, {"zw", "职务"}, {"ygxz", "用工性质"}, {"gwzt", "岗位状态"}});
    m_fields->control(QStringLiteral("ygxm"))->setFocus();
}

void TForm_jcda_ygzldy_add::setRecordId(qint64 id)
{
    // Kept even for 0, because the save later decides by this id whether the dialog closes or
    // stays open.
    m_recordId = id;
    setWindowTitle(id == 0 ? QStringLiteral("员工资料定义[新增]") : QStringLiteral("员工资料定义[修改]"));
    if (id == 0)
        return;
    const EmployeeRow e = EmployeeOps::load(id);
    // A row that comes back with id 0 means the employee no longer exists. The exception leaves
    // the controls untouched and makes the caller drop the dialog.
    if (e.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    showEmployee(e);
}

void TForm_jcda_ygzldy_add::showEmployee(const EmployeeRow &e)
{
    // Writing ygxm triggers the initials handler, which overwrites ygxm_jm on the way through this
    // loop.
    for (const TextControl &c : kTexts)
        m_fields->setText(QString::fromLatin1(c.name), e.*(c.member));
    // The stored initials win over those the name box just wrote.
    m_fields->setText(QStringLiteral("ygxm_jm"), e.ygxm_jm);
    for (const AmountControl &a : kAmounts)
        m_fields->amountBox(QString::fromLatin1(a.name))->setValue(e.*(a.member));
    m_fields->setTicked(QStringLiteral("ywy_bs"), e.ywy_bs);
}

// Leaves the amounts at their defaults: RzBitBtn1Click fills them in, because a bad amount has to
// stop the save.
EmployeeRow TForm_jcda_ygzldy_add::employeeFromControls() const
{
    EmployeeRow e;
    e.id = m_recordId;
    for (const TextControl &c : kTexts)
        e.*(c.member) = m_fields->text(QString::fromLatin1(c.name));
    e.ywy_bs = m_fields->ticked(QStringLiteral("ywy_bs"));
    return e;
}

void TForm_jcda_ygzldy_add::RzBitBtn1Click()
{
    EmployeeRow e = employeeFromControls();
    for (const AmountControl &a : kAmounts) {
        // A refused amount ends the save before anything is stored, with the typed values still in
        // place.
        if (!m_fields->readAmount(QString::fromLatin1(a.name), e.*(a.member)))
            return;
    }
    // Given a defined value first, since the lambda may be left by an exception before it assigns
    // one.
    EmployeeOps::SaveResult result{};
    if (!RunSaveOrClose(this, [&] { result = EmployeeOps::save(e); }))
        return;
    // The save ran but refused the row. The message explains why, and the dialog keeps its
    // contents for correction.
    if (result != EmployeeOps::SaveResult::Saved) {
        ShowMessageBox(EmployeeOps::messageFor(result));
        m_fields->control(QStringLiteral("ygxm"))->setFocus();
        return;
    }
    ClearFormInputs(this);
    m_fields->setTicked(QStringLiteral("ywy_bs"), false);
    // When adding, m_recordId stays 0 after the save, so the next one stores another new employee
    // instead of changing this one.
    emit saved(e.id);
    // Editing ends with the save; adding stays open for the next employee.
    if (m_recordId != 0)
        accept();
}
