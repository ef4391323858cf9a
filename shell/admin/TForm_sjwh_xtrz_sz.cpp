/*
 * Builds a dialog with two pairs of radio buttons, one for logging and one for deleting entries,
 * and stores the choice. The constructor ticks both pairs from SystemParameters(). Btn_setClick
 * then saves through SystemLogOps, lets the main window refresh, writes both flags back to
 * SystemParameters() and closes the dialog. A flag counts as on when its text is exactly "1"; any
 * other text, an empty one included, ticks the off button.
 */
#include "shell/admin/TForm_sjwh_xtrz_sz.h"
#include "shell/TForm_main.h"
#include "shell/admin/SystemLogOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_sjwh_xtrz_sz::TForm_sjwh_xtrz_sz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtrz_sz"));
    setWindowTitle(QStringLiteral("系统日志设置"));
    auto radio = [](const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    kg_k = radio("kg_k", QStringLiteral("打开系统日志"));
    kg_g = radio("kg_g", QStringLiteral("关闭系统日志"));
    sc_y = radio("sc_y", QStringLiteral("允许删除日志"));
    sc_j = radio("sc_j", QStringLiteral("禁止删除日志"));
    // Radio buttons exclude each other among siblings, so each pair needs its own group box; in
    // one shared parent, ticking a deletion choice would clear the logging choice.
    auto *onOff = new QGroupBox(QStringLiteral("日志开关"));
    auto *l1 = new QHBoxLayout(onOff);
    l1->addWidget(kg_k);
    l1->addWidget(kg_g);
    auto *del = new QGroupBox(QStringLiteral("删除开关"));
    auto *l2 = new QHBoxLayout(del);
    l2->addWidget(sc_y);
    l2->addWidget(sc_j);
    auto *set = new QPushButton(QStringLiteral("设置[&S]"));
    set->setObjectName(QStringLiteral("Btn_set"));
    auto *close = new QPushButton(QStringLiteral("关闭[Esc]"));
    close->setObjectName(QStringLiteral("Btn_close"));
    set->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, [this] { Btn_setClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(set);
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(onOff);
    l->addWidget(del);
    l->addLayout(buttons);

    (SystemParameters().rzsz_kg == QStringLiteral("1") ? kg_k : kg_g)->setChecked(true);
    (SystemParameters().rzsz_sc == QStringLiteral("1") ? sc_y : sc_j)->setChecked(true);
}

void TForm_sjwh_xtrz_sz::Btn_setClick()
{
    // When the save fails, the dialog stays open and the flags in memory keep their old values.
    if (!RunAction([&] { SystemLogOps::saveSettings(kg_k->isChecked(), sc_y->isChecked()); }))
        return;
    if (TForm_main *m = TForm_main::current())
        m->xtcs_fresh();
    // Choosing 关闭系统日志 with 允许删除日志 gives "0" and "1" here.
    SystemParameters().rzsz_kg = kg_k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    SystemParameters().rzsz_sc = sc_y->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    ShowMessageBox(QStringLiteral("系统日志设置保存成功！"));
    accept();
}
