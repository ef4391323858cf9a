/*
 * Turns one catalogue labour item into a labour line of a repair order. The opener hands over the
 * order view and the item; showing the form fills the lists, and saving reads the boxes, adds the
 * line through RepairLineOps and passes the resulting head state back to the view. m_glxm_id ties
 * these steps together: setItem sets it, the save demands it and a successful add zeroes it, so a
 * further add needs a new setItem call.
 */
#include "repair/TForm_wxgl_wxxm_add_add.h"

#include "repair/LabourLineFields.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_wxxm_add_add::TForm_wxgl_wxxm_add_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxxm_add_add"));
    setWindowTitle(QStringLiteral("维修项目[添加]"));
    m_fields = new LabourLineFields("xmbh1", "xmmc1", false, this);
    m_xz_bs = new QCheckBox(QStringLiteral("虚增"), this);
    m_xz_bs->setObjectName(QStringLiteral("xz_bs"));
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("添加[&S]"));
    m_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("退出[&Q]"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_xz_bs);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_fields);
    l->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_wxgl_wxxm_add_add::setItem(const LabourLineValues &item)
{
    m_glxm_id = item.glxm_id;
    m_fields->show(item);
}

void TForm_wxgl_wxxm_add_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // refilling and moving the focus then would disturb typing.
    if (e->spontaneous())
        return;
    RunAction([this] { m_fields->fillLists(); });
    m_fields->standardPrice()->setFocus();
}

void TForm_wxgl_wxxm_add_add::Btn_saveClick()
{
    LabourLineValues v;
    if (m_fields->nameBox()->text().trimmed().isEmpty()) {
        m_fields->read(v); // tells the user and focuses the name
        return;
    }
    if (m_glxm_id == 0) {
        ShowMessageBox(QStringLiteral("请选择您要添加的维修项目!"));
        return;
    }
    if (!m_fields->read(v))
        return;
    // The item id and the check box live outside LabourLineFields, so they are put in after
    // read().
    v.glxm_id = m_glxm_id;
    v.faceOnly = m_xz_bs->isChecked();
    RunAction([&] {
        const OrderKey key = m_view->repairOrder();
        // A repeated item is allowed after a Yes. A No leaves only the lambda, so the form stays
        // open with its values.
        if (RepairLineOps::hasLabourItem(key, v.glxm_id)
            && !ShowMessageBox(QStringLiteral("您己添加此项目,您确认再次添加此项目吗?"), MsgIcon::Question, MsgButtons::YesNo))
            return;
        const QString state = RepairLineOps::addLabourLine(key, m_view->repairOpener(), m_view->repairHeadState(), v,
                                                           m_view->repairNewHead());
        // Reached only when the add has not thrown; otherwise the id and the typed values stay for
        // another try.
        m_view->repairLinesChanged(RepairLineTable::Labour, state);
        m_glxm_id = 0;
        m_fields->clear();
        m_xz_bs->setChecked(false);
        accept();
    });
}
