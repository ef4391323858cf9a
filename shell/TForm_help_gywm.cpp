/*
 * Builds the small fixed-size about box: a gradient banner with the program title, two text lines
 * and a close button, stacked in one column.
 */
#include "shell/TForm_help_gywm.h"
#include "core/common/LoginContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_help_gywm::TForm_help_gywm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_help_gywm"));
    setWindowTitle(QStringLiteral("关于软件"));
    // Replaces the whole flag set, so the title bar offers closing but no minimise or maximise
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *banner = new QLabel(AppTitle(), this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(90);
    banner->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #4a90c2);"
                                         " color: white; font-size: 20pt; font-weight: bold; }"));
    auto *name = new QLabel(QStringLiteral("软件名称:Orvane汽修汽配管理软件"), this);
    name->setObjectName(QStringLiteral("Label1"));
    auto *version = new QLabel(QStringLiteral("软件版本:V9.1"), this);
    version->setObjectName(QStringLiteral("Label2"));

    // The Cancel button: Esc closes the window too.
    auto *close = new QPushButton(QStringLiteral("关闭[&E]"), this);
    close->setObjectName(QStringLiteral("RzBitBtn2"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter would close
    // the window.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addLayout(buttons);
    // Runs after the layout is filled, since the hint depends on it. A hint of 460x200 gives
    // 460x220.
    setFixedSize(sizeHint().expandedTo(QSize(400, 220)));
}
