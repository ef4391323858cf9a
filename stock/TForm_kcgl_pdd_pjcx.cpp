/*
 * Gathers part criteria for the stocktaking screen and offers two uses of them. findParts() lists
 * the matches in that screen's stock grid for picking one by one, while addAll() puts the matches
 * on the sheet in one go. Both build their criteria through search() and close the dialog on
 * success; after a failure it stays open with the criteria still filled in.
 */
#include "stock/TForm_kcgl_pdd_pjcx.h"

#include "core/common/ErrorBoundary.h"
#include "stock/TForm_kcgl_pdd.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Makes an editable box offering the values of one named list.
QComboBox *listBox(QWidget *parent, const QString &name, const QString &list)
{
    QComboBox *c = MakeEditableCombo(parent, name);
    FillComboFromTable(c, ComboSource::valueList(list));
    // Qt selects the first item when an empty combo box is filled. Blanking the text afterwards
    // keeps an untouched box from narrowing the search to that item.
    c->setCurrentText(QString());
    return c;
}
} // namespace

TForm_kcgl_pdd_pjcx::TForm_kcgl_pdd_pjcx(TForm_kcgl_pdd *sheet) : QDialog(sheet), m_sheet(sheet)
{
    setObjectName(QStringLiteral("TForm_kcgl_pdd_pjcx"));
    setWindowTitle(QStringLiteral("配件查询"));
    m_pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    m_pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    m_ck = listBox(this, QStringLiteral("ck"), QStringLiteral("仓库"));
    m_cx = listBox(this, QStringLiteral("cx"), QStringLiteral("车型"));
    m_cd = listBox(this, QStringLiteral("cd"), QStringLiteral("产地"));
    m_hw = listBox(this, QStringLiteral("hw"), QStringLiteral("货位"));
    m_pjfl = listBox(this, QStringLiteral("pjfl"), QStringLiteral("配件分类"));
    auto *pick = new TForm_search_grid(this);
    // Attaches a pick list to the part name box, drawing on the pjmc field of the named source.
    pick->attach(m_pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    auto *find = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询配件[F1]"));
    auto *all = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("按条件盘点[F2]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), m_pjbm);
    form->addRow(QStringLiteral("配件名称:"), m_pjmc);
    form->addRow(QStringLiteral("仓库:"), m_ck);
    form->addRow(QStringLiteral("车型:"), m_cx);
    form->addRow(QStringLiteral("产地:"), m_cd);
    form->addRow(QStringLiteral("货位:"), m_hw);
    form->addRow(QStringLiteral("分类:"), m_pjfl);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(MakeButtonRow({find, all}));

    KeyNavigator::install(this, find);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // Goes through the button's click(), so the key and the mouse take the same path into
    // addAll().
    connect(f2, &QShortcut::activated, all, &QPushButton::click);
    connect(find, &QPushButton::clicked, this, [this] { findParts(); });
    connect(all, &QPushButton::clicked, this, [this] { addAll(); });
    m_pjmc->setFocus();
}

// Passes the texts on exactly as entered, without trimming. Choosing just a warehouse, say, fills
// ck and leaves the other untouched fields as empty strings.
StocktakeSearch TForm_kcgl_pdd_pjcx::search() const
{
    StocktakeSearch s;
    s.pjbm = m_pjbm->text();
    s.pjmc = m_pjmc->text();
    s.ck = m_ck->currentText();
    s.cx = m_cx->currentText();
    s.cd = m_cd->currentText();
    s.hw = m_hw->currentText();
    s.pjfl = m_pjfl->currentText();
    return s;
}

void TForm_kcgl_pdd_pjcx::findParts()
{
    // The list opens on the sheet's screen; the dialog closes once it is there.
    if (RunAction([this] { m_sheet->showStock(search()); }))
        accept();
}

void TForm_kcgl_pdd_pjcx::addAll()
{
    // No RunAction here, unlike findParts(), because addFound() guards its own steps and reports
    // failure as false. False can also mean that the rows were added but reloading the lines
    // failed.
    if (m_sheet->addFound(search()))
        accept();
}
