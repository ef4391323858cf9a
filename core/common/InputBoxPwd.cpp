/*
 * Runs a fixed-size modal dialog around one masked edit and hands the typed text back through a
 * reference. The dialog lives on the stack of InputPassword, which copies the text out only after
 * acceptance. Positions are computed by hand from the font's character size, without a layout
 * manager.
 */
#include "core/common/InputBoxPwd.h"
#include "core/common/Seams.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QSize GetAverageCharSize(const QFont &font)
{
    const QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The sample has 52 letters; the integer division drops any fraction of a pixel.
    return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

InputPasswordDialog::InputPasswordDialog(const QString &caption, const QString &prompt, const QString &value, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputPasswordDialog"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(9);
    setFont(f);
    const QSize ch = GetAverageCharSize(f);
    // Dialog units are a quarter of the character width across and an eighth of its height down.
    // With a 6 by 16 character, dx(180) is 270 and dy(63) is 126.
    auto dx = [&](int u) { return u * ch.width() / 4; };
    auto dy = [&](int u) { return u * ch.height() / 8; };
    setFixedSize(dx(180), dy(63));

    auto *label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("Prompt"));
    label->move(dx(8), dy(8));
    label->adjustSize();

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(255);
    m_edit->setGeometry(dx(8), dy(19), dx(164), m_edit->sizeHint().height());
    m_edit->setText(value);
    // Selected so that the first key typed replaces the preset value.
    m_edit->selectAll();

    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    const int bw = dx(50), bh = dy(14), top = dy(41);
    const int right = dx(8) + dx(164);
    cancel->setGeometry(right - bw, top, bw, bh);
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    // Placed from the right, Cancel ending level with the edit; the gap of 5 is in pixels, not
    // dialog units.
    ok->setGeometry(right - bw - 5 - bw, top, bw, bh);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_edit->setFocus();
}

QString InputPasswordDialog::text() const { return m_edit->text(); }

bool InputPassword(const QString &caption, const QString &prompt, QString &value)
{
    InputPasswordDialog dlg(caption, prompt, value);
    if (Seams::execModal(&dlg) != QDialog::Accepted)
        return false;
    value = dlg.text();
    return true;
}
