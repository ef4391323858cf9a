/*
 * Runs a maximized dialog around a ReportDesigner, with buttons to open, save, save under another
 * name and close. Opening turns a chosen path into a ReportTemplate and hands it to the designer;
 * both saves take the template back from the designer and write it out. The path in m_openedFile
 * ties them together: a successful open sets it, the plain save depends on it, and saving under
 * another name leaves it alone. A ReportError from loading or saving ends in a message box and the
 * window stays open.
 */
#include "report/TForm_Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportError.h"

#include "core/common/Messages.h"
#include "core/common/Seams.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("Report Files (*.grf)");
}

TForm_Report::TForm_Report(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Report"));
    setWindowTitle(QStringLiteral("报表设计器"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(windowState() | Qt::WindowMaximized);

    btnopen = new QPushButton(QStringLiteral("打开"), this);
    btnopen->setObjectName(QStringLiteral("btnopen"));
    btnsave = new QPushButton(QStringLiteral("保存"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsaveas = new QPushButton(QStringLiteral("另存为"), this);
    btnsaveas->setObjectName(QStringLiteral("btnsaveas"));
    RzBitBtn1 = new QPushButton(QStringLiteral("关闭"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // field could then click one of them.
    for (QPushButton *b : {btnopen, btnsave, btnsaveas, RzBitBtn1})
        b->setAutoDefault(false);
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(btnopen);
    bar->addWidget(btnsave);
    bar->addWidget(btnsaveas);
    bar->addWidget(RzBitBtn1);
    bar->addSpacing(12);
    bar->addWidget(lbFile, 1);

    GRDesigner1 = new ReportDesigner(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(GRDesigner1, 1);

    // FormCreate: the dialogs start in the Report folder.
    m_startFolder = ReportFolder();

    connect(btnopen, &QPushButton::clicked, this, &TForm_Report::btnopenClick);
    connect(btnsave, &QPushButton::clicked, this, &TForm_Report::btnsaveClick);
    connect(btnsaveas, &QPushButton::clicked, this, &TForm_Report::btnsaveasClick);
    // The Cancel button: Esc closes the window as it does.
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_Report::RzBitBtn1Click);
}

void TForm_Report::btnopenClick()
{
    Seams::FileRequest req;
    req.kind = Seams::FileRequest::Kind::Open;
    req.caption = QStringLiteral("打开");
    req.directory = m_startFolder;
    req.filter = kFilter;
    const QString path = Seams::chooseFile(this, req);
    if (path.isEmpty())
        return;
    try {
        // Loading comes first because it can throw: on a ReportError here the designer,
        // m_openedFile and the label all keep the previous template and path.
        const ReportTemplate t = ReportTemplate::loadFile(path);
        GRDesigner1->setTemplate(t, QFileInfo(path).fileName());
        m_openedFile = path;
        lbFile->setText(QDir::toNativeSeparators(path));
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
}

void TForm_Report::btnsaveClick()
{
    // With no opened file there is no target, so the click does nothing and shows no message.
    if (m_openedFile.isEmpty())
        return;
    GRDesigner1->postEdits();
    try {
        GRDesigner1->reportTemplate().saveFile(m_openedFile);
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
}

void TForm_Report::btnsaveasClick()
{
    Seams::FileRequest req;
    req.kind = Seams::FileRequest::Kind::Save;
    req.caption = QStringLiteral("另存为");
    req.directory = m_startFolder;
    req.filter = kFilter;
    QString path = Seams::chooseFile(this, req);
    if (path.isEmpty())
        return;
    // A name without a suffix gets one: "jhd" becomes "jhd.grf", while "jhd.txt" stays as chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".grf");
    GRDesigner1->postEdits();
    try {
        GRDesigner1->reportTemplate().saveFile(path);
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
}

// QDialog also calls reject() for Esc, so both ways out end alike, and neither saves.
void TForm_Report::RzBitBtn1Click() { reject(); }
