/*
 * Edits one existing labour line. The opener gives the order view and, through setLine, the line's
 * id and values; the save reads the boxes into a new LabourLineValues, updates the line under m_id
 * and tells the view that its labour lines changed. setOrder must come before a save, because
 * m_view starts as null.
 */
#include "repair/TForm_wxgl_wxxm_edit.h"

#include "repair/LabourLineFields.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_wxxm_edit::TForm_wxgl_wxxm_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxxm_edit"));
    setWindowTitle(QStringLiteral("修改[维修项目]"));
    m_fields = new LabourLineFields("xmbh", "xmmc", true, this);
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[&E]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_fields);
    l->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_wxgl_wxxm_edit::setLine(qint64 id, const LabourLineValues &v)
{
    m_id = id;
    m_fields->show(v);
}

void TForm_wxgl_wxxm_edit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        RunAction([this] { m_fields->fillLists(); });
}

void TForm_wxgl_wxxm_edit::Btn_saveClick()
{
    LabourLineValues v;
    // read() returning false ends the save before the database step, with the dialog still open.
    if (!m_fields->read(v))
        return;
    RunAction([&] {
        RepairLineOps::updateLabourLine(m_view->repairOrder(), m_view->repairHeadState(), m_id, v);
        // The view gets back the head state it already holds, since an edit yields no new one,
        // unlike adding a line.
        m_view->repairLinesChanged(RepairLineTable::Labour, m_view->repairHeadState());
        accept();
    });
}
