/*
 * Edits one tool in a form and saves it through ToolOps. setToolId fills the boxes from a stored
 * tool, or from an empty one for id 0, and must be called before the dialog is shown since it also
 * fills the staff list; toolFromBoxes gathers the values again for Btn_cxClick. m_id decides how a
 * successful save ends: 0 leaves the dialog open for another new tool, any other id closes it.
 */
#include "services/TForm_gjgl_gjdj_add.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/NumberKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *digitsOnly(QLineEdit *e)
{
    new NumberKeys(e, true);
    return e;
}

// A missing day is shown as today without a tick, so the box has a usable date once the user ticks
// it; a stored day is shown ticked.
void setDay(DateCheckEdit *box, const std::optional<QDate> &day)
{
    box->setDate(day ? *day : Clock::today());
    box->setChecked(day.has_value());
}

} // namespace

TForm_gjgl_gjdj_add::TForm_gjgl_gjdj_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_gjgl_gjdj_add"));
    setWindowTitle(QStringLiteral("工具登记"));

    bh = MakeLineEdit(this, QStringLiteral("bh"));
    mc = MakeLineEdit(this, QStringLiteral("mc"));
    zt = new QComboBox(this);
    zt->setObjectName(QStringLiteral("zt"));
    zt->addItems(ToolOps::states()); // chosen from the list only, never typed
    zt->setCurrentIndex(-1);
    sl = new CurrencyEdit(QStringLiteral("sl"), this);
    jz = new CurrencyEdit(QStringLiteral("jz"), this);
    gzrq = new DateCheckEdit(QStringLiteral("gzrq"), this);
    bxq = digitsOnly(MakeLineEdit(this, QStringLiteral("bxq")));
    ghs = MakeLineEdit(this, QStringLiteral("ghs"));
    bgy = MakeEditableCombo(this, QStringLiteral("bgy"));
    zjjc = new DateCheckEdit(QStringLiteral("zjjc"), this);
    jczq = digitsOnly(MakeLineEdit(this, QStringLiteral("jczq")));
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    bz->setTabChangesFocus(true);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("保存[&S]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("关闭[Esc]"));

    auto *form = new QGridLayout;
    // Each field takes three grid columns for caption, box and unit: col 1 means columns 3, 4 and
    // 5. The note further down spans five columns from column 1, which fills the same width.
    auto put = [this, form](int row, int col, const QString &caption, QWidget *w, const QString &unit = QString()) {
        form->addWidget(new QLabel(caption, this), row, col * 3, Qt::AlignRight);
        form->addWidget(w, row, col * 3 + 1);
        if (!unit.isEmpty())
            form->addWidget(new QLabel(unit, this), row, col * 3 + 2);
    };
    put(0, 0, QStringLiteral("编    号:"), bh);
    put(0, 1, QStringLiteral("名    称:"), mc);
    put(1, 0, QStringLiteral("状    态:"), zt);
    put(1, 1, QStringLiteral("数    量:"), sl);
    put(2, 0, QStringLiteral("总 价 值:"), jz);
    put(2, 1, QStringLiteral("购置日期:"), gzrq);
    put(3, 0, QStringLiteral("保 修 期:"), bxq, QStringLiteral("(月)"));
    put(3, 1, QStringLiteral("供 货 商:"), ghs);
    put(4, 0, QStringLiteral("保 管 员:"), bgy);
    put(4, 1, QStringLiteral("最近检测:"), zjjc);
    put(5, 0, QStringLiteral("检测周期:"), jczq, QStringLiteral("(天)"));
    form->addWidget(new QLabel(QStringLiteral("备    注:"), this), 6, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(bz, 6, 1, 1, 5);
    auto *buttons = MakeButtonRow({Btn_cx, RzBitBtn1});
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Enter and Left move between the boxes; Esc closes as 关闭[Esc] does.
    KeyNavigator::install(this);
}

void TForm_gjgl_gjdj_add::setToolId(qint64 id)
{
    // The list is filled before setEditText below, and the combo is editable, so a keeper no
    // longer among the staff is still shown.
    FillComboFromTable(bgy, ComboSource::allStaff());
    ToolOps::Tool t;
    if (id != 0) {
        t = ToolOps::load(id);
        if (t.id == 0)
            throw DbError(QStringLiteral("该工具己被删除!"));
    }
    m_id = t.id;
    bh->setText(t.bh);
    mc->setText(t.mc);
    // findText returns -1 for a state missing from the list, which leaves the combo without a
    // choice, just as for an empty state.
    zt->setCurrentIndex(t.zt.isEmpty() ? -1 : zt->findText(t.zt));
    if (id != 0) {
        sl->setValue(t.sl);
        jz->setValue(t.jz);
    }
    setDay(gzrq, t.gzrq);
    bxq->setText(t.bxq);
    ghs->setText(t.ghs);
    bgy->setEditText(t.bgy);
    setDay(zjjc, t.zjjc);
    jczq->setText(t.jczq);
    bz->setPlainText(t.bz);
    bh->setFocus();
}

// Leaves out quantity and total value, as reading them can be refused; Btn_cxClick adds them to
// the result.
ToolOps::Tool TForm_gjgl_gjdj_add::toolFromBoxes() const
{
    ToolOps::Tool t;
    t.id = m_id;
    t.bh = bh->text();
    t.mc = mc->text();
    t.zt = zt->currentText();
    t.gzrq = gzrq->limit();
    t.bxq = bxq->text();
    t.ghs = ghs->text();
    t.bgy = bgy->currentText();
    t.zjjc = zjjc->limit();
    t.jczq = jczq->text();
    t.bz = bz->toPlainText();
    return t;
}

void TForm_gjgl_gjdj_add::Btn_cxClick()
{
    ToolOps::Tool t = toolFromBoxes();
    // Only the test is trimmed: a name of blanks is refused, but the text handed to save keeps its
    // spaces.
    if (t.mc.trimmed().isEmpty()) {
        ShowMessageBox(ToolOps::emptyNameMessage());
        mc->setFocus();
        return;
    }
    // A refused quantity stops the check, so the total value is not read and the user gets one
    // refusal at a time.
    if (!ReadAmountOrRefuse(sl, QStringLiteral("数量"), t.sl) || !ReadAmountOrRefuse(jz, QStringLiteral("总价值"), t.jz))
        return;
    const bool isNew = t.id == 0;
    if (!RunAction([&] { ToolOps::save(t); }))
        return;
    emit saved();
    // m_id stays 0 after a new tool, so the next save adds another one.
    if (!isNew) {
        accept();
        return;
    }
    // Ready for the next tool: boxes emptied, both dates today and unticked.
    ClearFormInputs(this);
    gzrq->setChecked(false);
    zjjc->setChecked(false);
    bh->setFocus();
}
