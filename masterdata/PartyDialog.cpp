/*
 * Builds the shared party form, moves a PartyRow between its controls and the database, and
 * reports a successful save. The control names given in the constructor and finish() are the keys
 * that showParty and partyFromControls use later, so both sides must agree. The record id set by
 * setRecordId decides whether saving inserts or updates. On saving, the controls are read into a
 * row, the derived class adds its amounts and checks its opener, and the stored row goes either to
 * a document screen or out through the saved signal.
 */
#include "masterdata/PartyDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
struct TextControl {
    const char *name;
    QString PartyRow::*member;
};
// Pairs each plain text control with its row member, for loading and saving alike. mc_jm is left
// out because setting mc rewrites it, so it has to be handled after this table.
const TextControl kTexts[] = {
    {"bm", &PartyRow::bm}, {"mc", &PartyRow::mc}, {"lb", &PartyRow::lb}, {"qy", &PartyRow::qy},
    {"xm", &PartyRow::xm}, {"yb", &PartyRow::yb}, {"dz", &PartyRow::dz}, {"dh", &PartyRow::dh},
    {"cz", &PartyRow::cz}, {"yx", &PartyRow::yx}, {"wz", &PartyRow::wz}, {"yh", &PartyRow::yh},
    {"zh", &PartyRow::zh}, {"sh", &PartyRow::sh}, {"bz", &PartyRow::bz},
};
} // namespace

PartyDialog::PartyDialog(PartyKind kind, const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_fields(std::make_unique<FormFields>(this, 2))
{
    setObjectName(objectName);
    setWindowTitle(title);
    FormFields &f = *m_fields;
    f.line(QStringLiteral("bm"), QStringLiteral("编码:"));
    QLineEdit *mc = f.line(QStringLiteral("mc"), QStringLiteral("名称:"));
    QLineEdit *mc_jm = f.line(QStringLiteral("mc_jm"), QStringLiteral("简码:"));
    // The initials follow the name; the user may change them afterwards.
    connect(mc, &QLineEdit::textChanged, this, [mc_jm](const QString &t) { mc_jm->setText(PinyinInitials(t)); });
    f.combo(QStringLiteral("lb"), QStringLiteral("类别:"));
    f.combo(QStringLiteral("qy"), QStringLiteral("区域:"));
    f.line(QStringLiteral("xm"), QStringLiteral("姓名:"));
    f.line(QStringLiteral("dh"), QStringLiteral("电话:"));
    f.line(QStringLiteral("cz"), QStringLiteral("传真:"));
    f.line(QStringLiteral("yb"), QStringLiteral("邮编:"));
    f.line(QStringLiteral("dz"), QStringLiteral("地址:"));
    f.line(QStringLiteral("yx"), QStringLiteral("邮箱:"));
    f.line(QStringLiteral("wz"), QStringLiteral("网址:"));
    f.line(QStringLiteral("yh"), QStringLiteral("银行:"));
    f.line(QStringLiteral("zh"), QStringLiteral("帐号:"));
    f.line(QStringLiteral("sh"), QStringLiteral("税号:"));
    f.line(QStringLiteral("bz"), QStringLiteral("备注:"));
}

// Defined here, where FormFields is a complete type; the header only forward-declares it, and the
// unique_ptr could not delete it there.
PartyDialog::~PartyDialog() = default;

void PartyDialog::finish(const QString &saveName, const QString &closeName)
{
    // Creates the two ticks that showParty and partyFromControls address, so it has to run before
    // a record is loaded or saved.
    FormFields &f = *m_fields;
    f.newRow();
    f.tick(QStringLiteral("tzwl_bs"), QStringLiteral("停止往来"));
    f.tick(QStringLiteral("khgys_bs"),
           m_kind == PartyKind::Customer ? QStringLiteral("也是供应商") : QStringLiteral("也是客户"));
    m_save = f.finishDialog(this, saveName, QStringLiteral("保存[&S]"), closeName);
    connect(m_save, &QPushButton::clicked, this, [this] { saveClick(); });
}

void PartyDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the lists from being refilled and the focus from jumping back
    // to the code box in the middle of typing.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void PartyDialog::FormShow()
{
    // The list screen loads the record before it shows the dialog, so both boxes may already hold
    // the stored texts when their lists are filled here.
    m_fields->fillFromValueLists({{"lb", "客户类别"}, {"qy", "区域"}});
    m_fields->control(QStringLiteral("bm"))->setFocus();
}

void PartyDialog::setRecordId(qint64 id)
{
    // Kept even for 0, because partyFromControls copies it into the row: 0 makes the save insert,
    // 57 makes it update row 57.
    m_recordId = id;
    if (id == 0)
        return;
    const PartyRow p = PartyOps::load(m_kind, id);
    // load reports a missing row through id 0 rather than by raising, so it is turned into an
    // error here, before any control is touched.
    if (p.id == 0)
        throw DbError(QStringLiteral("该记录已被删除!"));
    showParty(p);
}

void PartyDialog::showParty(const PartyRow &p)
{
    for (const TextControl &c : kTexts)
        m_fields->setText(QString::fromLatin1(c.name), p.*(c.member));
    // The stored initials win over those the name box just wrote.
    m_fields->setText(QStringLiteral("mc_jm"), p.mc_jm);
    m_fields->setTicked(QStringLiteral("tzwl_bs"), p.tzwl);
    m_fields->setTicked(QStringLiteral("khgys_bs"), p.khgys);
    showAmounts(p);
}

PartyRow PartyDialog::partyFromControls() const
{
    // Starts from an empty row, so the credit limit, credit switch and prepayment keep their
    // defaults until readAmounts fills them in.
    PartyRow p;
    p.id = m_recordId;
    for (const TextControl &c : kTexts)
        p.*(c.member) = m_fields->text(QString::fromLatin1(c.name));
    p.mc_jm = m_fields->text(QStringLiteral("mc_jm"));
    p.tzwl = m_fields->ticked(QStringLiteral("tzwl_bs"));
    p.khgys = m_fields->ticked(QStringLiteral("khgys_bs"));
    return p;
}

bool PartyDialog::readAmounts(PartyRow &) const { return true; }

void PartyDialog::saveClick()
{
    // Amounts are read before anything else; a false result leaves the dialog open with the user's
    // input intact and nothing stored.
    PartyRow p = partyFromControls();
    if (!readAmounts(p))
        return;
    RunAction([&] {
        // A document screen must be there to receive the party before
        // anything is stored.
        checkOpener();
        // The row is passed by reference: an insert writes the new id into p, which handOver and
        // the saved signal below then carry.
        const bool stored = m_kind == PartyKind::Customer ? PR_KHGL001(p) : PR_KHGL002(p);
        if (!stored) {
            ShowMessageBox(QStringLiteral("该记录已被删除,不能修改!"));
            return;
        }
        // Only one side is told: a document screen that took the party suppresses the signal,
        // otherwise the list gets the id and can refresh.
        if (!handOver(p))
            emit saved(p.id);
        accept();
    });
}
