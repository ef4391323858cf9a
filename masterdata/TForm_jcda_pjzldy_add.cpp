/*
 * Builds the part dialog from two tables that tie control names to PartRow members, so loading and
 * saving walk the same lists instead of naming each box. setRecordId chooses between adding (id 0)
 * and editing, and for a stored part showPart copies the row into the controls. A click on save
 * goes the other way: partFromControls collects the texts, Btn_qdClick adds the amounts and hands
 * the row to PR_JCDA001. m_recordId is the state that decides the caption, the id that is saved
 * and whether the dialog closes afterwards.
 */
#include "masterdata/TForm_jcda_pjzldy_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
struct TextControl {
    const char *name;
    QString PartRow::*member;
};
// Each name must equal that of a control made in the constructor, because showPart and
// partFromControls find the box by it. A new text field needs an entry here as well as its
// control.
const TextControl kTexts[] = {
    {"pjbm", &PartRow::pjbm}, {"pjmc", &PartRow::pjmc}, {"pjmc_jm", &PartRow::pjmc_jm}, {"pjmc_wbjm", &PartRow::pjmc_wbjm},
    {"cx", &PartRow::cx},     {"tycx", &PartRow::tycx}, {"cd", &PartRow::cd},           {"dw", &PartRow::dw},
    {"pjfl", &PartRow::pjfl}, {"ycbm", &PartRow::ycbm}, {"hhm", &PartRow::hhm},         {"bz", &PartRow::bz},
};
struct AmountControl {
    const char *name;
    const char *caption;
    Decimal PartRow::*member;
};
// This table also creates the amount boxes, so one new entry here adds the control, its loading
// and its reading.
const AmountControl kAmounts[] = {{"ckjj", "参考进价", &PartRow::ckjj},
                                  {"cksj", "参考售价", &PartRow::cksj},
                                  {"zdsj", "最低售价", &PartRow::zdsj},
                                  {"zgjj", "最高进价", &PartRow::zgjj}};
} // namespace

TForm_jcda_pjzldy_add::TForm_jcda_pjzldy_add(QWidget *parent) : QDialog(parent), m_fields(std::make_unique<FormFields>(this, 2))
{
    setObjectName(QStringLiteral("TForm_jcda_pjzldy_add"));
    setWindowTitle(QStringLiteral("配件属性定义[新增]"));
    FormFields &f = *m_fields;
    f.line(QStringLiteral("pjbm"), QStringLiteral("配件编码:"));
    QLineEdit *pjmc = f.line(QStringLiteral("pjmc"), QStringLiteral("配件名称:"));
    QLineEdit *jm = f.line(QStringLiteral("pjmc_jm"), QStringLiteral("配件简码:"));
    QLineEdit *wbjm = f.line(QStringLiteral("pjmc_wbjm"), QStringLiteral("五笔简码:"));
    f.combo(QStringLiteral("cx"), QStringLiteral("车型:"));
    f.line(QStringLiteral("tycx"), QStringLiteral("通用车型:"));
    f.combo(QStringLiteral("cd"), QStringLiteral("产地:"));
    f.combo(QStringLiteral("dw"), QStringLiteral("单位:"));
    f.combo(QStringLiteral("pjfl"), QStringLiteral("配件分类:"));
    f.line(QStringLiteral("ycbm"), QStringLiteral("原厂编码:"));
    f.line(QStringLiteral("hhm"), QStringLiteral("互换码:"));
    for (const AmountControl &a : kAmounts)
        f.amount(QString::fromLatin1(a.name), QString::fromUtf8(a.caption) + QLatin1Char(':'));
    f.line(QStringLiteral("bz"), QStringLiteral("备注:"));
    // Both initials follow the name; the user may change them afterwards.
    connect(pjmc, &QLineEdit::textChanged, this, [jm, wbjm](const QString &t) {
        jm->setText(PinyinInitials(t));
        wbjm->setText(WubiInitials(t));
    });

    QPushButton *save = f.finishDialog(this, QStringLiteral("Btn_qd"), QStringLiteral("保存[&S]"), QStringLiteral("Btn_qx"));
    connect(save, &QPushButton::clicked, this, [this] { Btn_qdClick(); });
}

// Defined here because unique_ptr needs the complete FormFields type to delete it, and the header
// only forward-declares that class.
TForm_jcda_pjzldy_add::~TForm_jcda_pjzldy_add() = default;

// A spontaneous show event comes from the window system, for example on restoring a minimised
// window; skipping it keeps the lists from being refilled and the focus from jumping.
void TForm_jcda_pjzldy_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void TForm_jcda_pjzldy_add::FormShow()
{
    m_fields->fillFromValueLists({{"cx", "车型"}, {"cd", "产地"}, {"dw", "单位"}, {"pjfl", "配件分类"}});
    m_fields->control(QStringLiteral("pjbm"))->setFocus();
}

// With id 0 the controls are left as they are. A load that comes back with id 0 means the row is
// gone and raises DbError before any control is changed.
void TForm_jcda_pjzldy_add::setRecordId(qint64 id)
{
    m_recordId = id;
    setWindowTitle(id == 0 ? QStringLiteral("配件属性定义[新增]") : QStringLiteral("配件属性定义[修改]"));
    if (id == 0)
        return;
    const PartRow p = PartCatalogueOps::load(id);
    if (p.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    showPart(p);
}

void TForm_jcda_pjzldy_add::showPart(const PartRow &p)
{
    for (const TextControl &c : kTexts)
        m_fields->setText(QString::fromLatin1(c.name), p.*(c.member));
    // The stored initials win over those the name box just wrote.
    m_fields->setText(QStringLiteral("pjmc_jm"), p.pjmc_jm);
    m_fields->setText(QStringLiteral("pjmc_wbjm"), p.pjmc_wbjm);
    for (const AmountControl &a : kAmounts)
        m_fields->amountBox(QString::fromLatin1(a.name))->setValue(p.*(a.member));
}

// Fills the id and the texts but not the amounts: reading an amount can fail, so Btn_qdClick does
// that and can stop the save.
PartRow TForm_jcda_pjzldy_add::partFromControls() const
{
    PartRow p;
    p.id = m_recordId;
    for (const TextControl &c : kTexts)
        p.*(c.member) = m_fields->text(QString::fromLatin1(c.name));
    return p;
}

void TForm_jcda_pjzldy_add::Btn_qdClick()
{
    PartRow p = partFromControls();
    for (const AmountControl &a : kAmounts) {
        if (!m_fields->readAmount(QString::fromLatin1(a.name), p.*(a.member)))
            return;
    }
    // A false result from PR_JCDA001 leaves the dialog open with the typed values. After a save in
    // adding mode m_recordId is still 0, so the next save adds another part.
    RunAction([&] {
        if (!PR_JCDA001(p)) {
            ShowMessageBox(QStringLiteral("该记录已被删除,不能修改!"));
            return;
        }
        m_fields->control(QStringLiteral("pjbm"))->setFocus();
        ClearFormInputs(this);
        emit saved(p.id);
        // Editing ends with the save; adding stays open for the next part.
        if (m_recordId != 0)
            accept();
    });
}
