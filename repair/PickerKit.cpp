/*
 * Builds the search row and the keys shared by the picker dialogs. The constructor makes the
 * buttons, lays out the captioned boxes, sets the shortcuts and filters the grid's keys. The kit
 * is a child of the picker and goes with it. What the two buttons do on a click is left to the
 * picker.
 */
#include "repair/PickerKit.h"

#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"
#include "toolkit/GridEntry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

PickerKit::PickerKit(QDialog *picker, ListGrid *grid, const QList<QPair<QString, QWidget *>> &boxes,
                     const QList<QWidget *> &downBoxes)
    : QObject(picker), m_grid(grid)
{
    m_search = MakeButton(picker, QStringLiteral("LbB_qc"), QStringLiteral("速查[F1]"));
    m_search->setToolTip(QStringLiteral("快捷键:F1"));
    m_cancel = MakeButton(picker, QStringLiteral("LbButton1"), QStringLiteral("取消[&C]"));
    m_cancel->setToolTip(QStringLiteral("快捷键:Alt+C"));
    // Has no parent yet; the picker must place row() in its own layout.
    m_row = new QHBoxLayout;
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(caption, picker);
        label->setBuddy(box);
        m_row->addWidget(label);
        m_row->addWidget(box);
    }
    m_row->addWidget(m_search);
    m_row->addWidget(m_cancel);

    auto *quick = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), picker);
    connect(quick, &QShortcut::activated, m_search, &QPushButton::click);
    auto *toGrid = new QShortcut(QKeySequence(Qt::Key_PageUp), picker);
    connect(toGrid, &QShortcut::activated, grid, [grid] { grid->setFocus(); });
    grid->installEventFilter(this);
    EnterGridOnDown(grid, downBoxes);
}

bool PickerKit::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come first, as the cast below is valid only for key events.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    // True swallows the key press, so the grid does not get Ctrl+Delete; a plain Delete passes.
    return watched == m_grid && k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier);
}
