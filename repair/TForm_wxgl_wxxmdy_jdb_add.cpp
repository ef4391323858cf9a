/*
 * Enters or changes one labour catalogue item. An opener calls setRecordId, which loads a stored
 * item into the boxes, then setOpener, then shows the dialog, which fills the two combo lists.
 * Saving checks the name, collects the boxes into a LabourItem and stores it; from there m_opener
 * decides the way on. The labour picker receives the item directly and the dialog closes, while
 * the catalogue screen is told by the saved signal, after which a changed item closes the dialog
 * and a new one may be followed by another.
 */
#include "repair/TForm_wxgl_wxxmdy_jdb_add.h"

#include "repair/LabourItemTarget.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Builds a combo that also takes texts outside its list, so an item can keep a trade or class the
// list does not have. NoInsert stops Enter from adding the typed text to the list.
QComboBox *listBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit *lineBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Whenever the user types a standard value, the internal one follows it by
// the ratio; a text that is no number leaves the internal value alone.
void couple(CurrencyEdit *standard, CurrencyEdit *internal, Decimal SystemParametersData::*ratio)
{
    // textEdited fires for typing but not for setText, so filling the boxes by program does not
    // count as an edit. The ratio is passed as a member pointer and read at each edit, so the
    // parameters in force at that moment apply.
    QObject::connect(standard, &QLineEdit::textEdited, internal, [standard, internal, ratio] {
        // Emptying the box is handled apart from a bad number: it resets the internal value, which
        // would otherwise keep the result of the last digit deleted.
        if (standard->text().trimmed().isEmpty())
            internal->setValue(Decimal());
        else if (const std::optional<Decimal> v = standard->value())
            internal->setValue(LabourItemOps::InternalValue(*v, SystemParameters().*ratio));
    });
}

} // namespace

TForm_wxgl_wxxmdy_jdb_add::TForm_wxgl_wxxmdy_jdb_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxxmdy_jdb_add"));
    setWindowTitle(QStringLiteral("维修项目定义"));

    m_xmbh = lineBox(this, "xmbh");
    m_xmmc = lineBox(this, "xmmc");
    m_xmmc_jm = lineBox(this, "xmmc_jm");
    m_wxcxfl = listBox(this, "wxcxfl");
    m_gz = listBox(this, "gz");
    m_bzgs = new CurrencyEdit(QStringLiteral("bzgs"), this);
    m_bzdj = new CurrencyEdit(QStringLiteral("bzdj"), this);
    m_nbgs = new CurrencyEdit(QStringLiteral("nbgs"), this);
    m_nbdj = new CurrencyEdit(QStringLiteral("nbdj"), this);
    m_bz = lineBox(this, "bz");
    m_save = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[&E]"));

    auto *fields = new QGridLayout;
    // A pair is a caption with its box, and each takes two grid columns: pair 0 uses columns 0 and
    // 1, pair 1 uses columns 2 and 3.
    auto put = [fields](int row, int pair, const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption);
        label->setBuddy(w);
        fields->addWidget(label, row, pair * 2, Qt::AlignRight);
        fields->addWidget(w, row, pair * 2 + 1);
    };
    put(0, 0, QStringLiteral("项目编码:"), m_xmbh);
    put(1, 0, QStringLiteral("项目名称:"), m_xmmc);
    // The initials box has no caption and spans columns 2 and 3, the place of the second pair
    // beside the name.
    fields->addWidget(m_xmmc_jm, 1, 2, 1, 2);
    put(2, 0, QStringLiteral("车型分类:"), m_wxcxfl);
    put(2, 1, QStringLiteral("工    种:"), m_gz);
    put(3, 0, QStringLiteral("标准工时:"), m_bzgs);
    put(3, 1, QStringLiteral("标准单价:"), m_bzdj);
    put(4, 0, QStringLiteral("内部工时:"), m_nbgs);
    put(4, 1, QStringLiteral("内部单价:"), m_nbdj);
    fields->addWidget(new QLabel(QStringLiteral("备    注:")), 5, 0, Qt::AlignRight);
    fields->addWidget(m_bz, 5, 1, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(fields);
    l->addLayout(buttons);

    // Each edit of the name rewrites the initials from the whole name, so initials typed by hand
    // last only until the name is edited again.
    connect(m_xmmc, &QLineEdit::textEdited, m_xmmc_jm, [this](const QString &name) { m_xmmc_jm->setText(PinyinInitials(name)); });
    couple(m_bzgs, m_nbgs, &SystemParametersData::wx_nbgsbl);
    couple(m_bzdj, m_nbdj, &SystemParametersData::wx_nbdjbl);
    connect(m_save, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_wxgl_wxxmdy_jdb_add::setRecordId(qint64 id)
{
    // The id is set before loading, so if load() throws, the dialog holds the id with unfilled
    // boxes; a caller must then give up on showing it.
    m_id = id;
    if (id != 0)
        showItem(LabourItemOps::load(id));
}

void TForm_wxgl_wxxmdy_jdb_add::setOpener(Opener opener, LabourItemTarget *target)
{
    m_opener = opener;
    // The pointer is only kept, not owned: the picker has to outlive the save. It may be null for
    // the catalogue screen.
    m_target = target;
}

void TForm_wxgl_wxxmdy_jdb_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxxmdy_jdb_add::FormShow()
{
    RunAction([this] {
        FillComboFromTable(m_gz, ComboSource::repairList(QStringLiteral("维修工种")));
        FillComboFromTable(m_wxcxfl, ComboSource::repairList(QStringLiteral("车型分类")));
    });
}

void TForm_wxgl_wxxmdy_jdb_add::showItem(const LabourItem &item)
{
    m_xmbh->setText(item.xmbh);
    m_xmmc->setText(item.xmmc);
    m_xmmc_jm->setText(item.xmmc_jm);
    // setEditText shows the stored text whether or not the list contains it, and works before
    // FormShow has filled the list.
    m_wxcxfl->setEditText(item.wxcxfl);
    m_gz->setEditText(item.gz);
    m_bzgs->setValue(item.bzgs);
    m_bzdj->setValue(item.bzdj);
    m_nbgs->setValue(item.nbgs);
    m_nbdj->setValue(item.nbdj);
    m_bz->setText(item.bz);
}

bool TForm_wxgl_wxxmdy_jdb_add::itemFromControls(LabourItem &item) const
{
    item.id = m_id;
    item.xmbh = m_xmbh->text();
    item.xmmc = m_xmmc->text().trimmed();
    item.xmmc_jm = m_xmmc_jm->text();
    item.wxcxfl = m_wxcxfl->currentText();
    item.gz = m_gz->currentText();
    item.bz = m_bz->text();
    const std::pair<CurrencyEdit *, Decimal LabourItem::*> numbers[] = {
        {m_bzgs, &LabourItem::bzgs}, {m_bzdj, &LabourItem::bzdj}, {m_nbgs, &LabourItem::nbgs}, {m_nbdj, &LabourItem::nbdj}};
    // Captions run parallel to the boxes above: index 2 is m_nbgs and 内部工时. A new box needs an
    // entry in both arrays and a higher loop bound.
    const QString captions[] = {QStringLiteral("标准工时"), QStringLiteral("标准单价"), QStringLiteral("内部工时"),
                                QStringLiteral("内部单价")};
    for (int i = 0; i < 4; ++i) {
        CurrencyEdit *box = numbers[i].first;
        const std::optional<Decimal> v = box->value();
        // An empty box and a wrong one both give no value; the text tells them apart. Blank is
        // stored as a default Decimal, while text that is no number stops the save at that box.
        if (!v && !box->text().trimmed().isEmpty()) {
            ShowMessageBox(QStringLiteral("无效的") + captions[i] + QStringLiteral(",请重新输入!"));
            box->setFocus();
            return false;
        }
        item.*(numbers[i].second) = v.value_or(Decimal());
    }
    return true;
}

void TForm_wxgl_wxxmdy_jdb_add::RzBitBtn1Click()
{
    if (m_xmmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("[项目名称]不能为空!"));
        m_xmmc->setFocus();
        return;
    }
    LabourItem item;
    if (!itemFromControls(item))
        return;
    RunAction([&] {
        // The labour picker must be there to take the new item before
        // anything is stored.
        if (m_opener == Opener::LabourPicker && !m_target)
            throw std::logic_error("维修项目定义窗口没有接收项目的选择窗口");
        // Noted before save() receives the item, because the id is used again afterwards and the
        // choice between closing and staying open must rest on what it was before.
        const bool isNew = item.id == 0;
        // A false result means the item was deleted meanwhile; the dialog stays open with what was
        // typed.
        if (!LabourItemOps::save(item)) {
            ShowMessageBox(QStringLiteral("此维修项目己被删除,不能保存!"));
            return;
        }
        m_xmbh->setFocus();
        // The picker gets the whole item, not just an id, and saved() is not emitted on this path.
        if (m_opener == Opener::LabourPicker) {
            m_target->receiveLabourItem(item);
            accept();
            return;
        }
        emit saved(item.id);
        if (!isNew) {
            accept();
            return;
        }
        // Yes empties the boxes, No keeps them as a start for a similar item. m_id stays 0 either
        // way, so the next save is again that of a new item.
        if (ShowMessageBox(QStringLiteral("数据保存成功,是否清空所填写的内容! 是-清空   否-不清空"), MsgIcon::Information,
                           MsgButtons::YesNo))
            ClearFormInputs(this);
    });
}
