/*
 * Builds a fixed-size dialog with one group for a picture and its display style and one for a
 * background, and hands the chosen file and style to PictureOps. Choosing a file only fills a
 * read-only path edit; nothing is stored until a save button is pressed. The saves run inside
 * RunAction() and go on to the success box and TForm_main::reloadCurrent() only when it returns
 * true. The checked radio button, read through style(), goes along with both picture saves and
 * with the settings save.
 */
#include "shell/admin/TForm_sjwh_zctbjtp.h"

#include "shell/TForm_main.h"
#include "shell/admin/PictureOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp *.ico);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)");

// Information box with the application's title.
void inform(const QString &text)
{
    Seams::MessageRequest r;
    r.caption = AppTitle();
    r.text = text;
    r.icon = Seams::MessageIcon::Information;
    Seams::showMessage(r);
}
} // namespace

TForm_sjwh_zctbjtp::TForm_sjwh_zctbjtp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_zctbjtp"));
    setWindowTitle(QStringLiteral("设置主窗体图片及背景"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *picture = new QGroupBox(QStringLiteral("设置主窗体图片"), this);
    image_path = new QLineEdit(picture);
    image_path->setObjectName(QStringLiteral("image_path"));
    image_path->setReadOnly(true);
    // The limit also applies to setText(): a longer path would be cut, not refused.
    image_path->setMaxLength(32767);
    Btn_xz = MakeButton(picture, QStringLiteral("Btn_xz"), QStringLiteral("选择图片"));
    Btn_bc = MakeButton(picture, QStringLiteral("Btn_bc"), QStringLiteral("保存图片"));
    Btn_bcsz = MakeButton(picture, QStringLiteral("Btn_bcsz"), QStringLiteral("保存设置"));
    const QStringList styles{QStringLiteral("居中显示"), QStringLiteral("靠左上方显示"), QStringLiteral("靠左拉伸显示"),
                             QStringLiteral("拉伸"), QStringLiteral("平铺")};
    auto *pg = new QGridLayout(picture);
    pg->addWidget(image_path, 0, 0, 1, 3);
    pg->addWidget(Btn_xz, 0, 3);
    pg->addWidget(Btn_bc, 0, 4);
    // The position in styles fixes the object name, the cell and the number that style() returns.
    // Index 3 (拉伸) becomes R_4 in row 2, column 0, and is passed on as "4", so reordering the list
    // changes what an already saved number selects.
    for (int i = 0; i < styles.size(); ++i) {
        auto *r = new QRadioButton(styles[i], picture);
        r->setObjectName(QStringLiteral("R_%1").arg(i + 1));
        m_styles << r;
        pg->addWidget(r, 1 + i / 3, i % 3);
    }
    // Radio buttons with the same parent are auto-exclusive, so once one is checked here the user
    // can move the check but not clear it.
    m_styles.first()->setChecked(true);
    pg->addWidget(Btn_bcsz, 2, 4);

    auto *background = new QGroupBox(QStringLiteral("设置主窗体背景"), this);
    image_path_bj = new QLineEdit(background);
    image_path_bj->setObjectName(QStringLiteral("image_path_bj"));
    image_path_bj->setReadOnly(true);
    image_path_bj->setMaxLength(32767);
    Btn_xzbj = MakeButton(background, QStringLiteral("Btn_xzbj"), QStringLiteral("选择图片"));
    Btn_bcbj = MakeButton(background, QStringLiteral("Btn_bcbj"), QStringLiteral("保存图片"));
    auto *bg = new QGridLayout(background);
    bg->addWidget(image_path_bj, 0, 0);
    bg->addWidget(Btn_xzbj, 0, 1);
    bg->addWidget(Btn_bcbj, 0, 2);

    auto *l = new QVBoxLayout(this);
    l->addWidget(picture);
    l->addWidget(background);
    // The larger value wins in each direction: a hint of 600 x 200 gives a window of 600 x 240.
    setFixedSize(sizeHint().expandedTo(QSize(520, 240)));

    connect(Btn_xz, &QPushButton::clicked, this, [this] { Btn_xzClick(); });
    connect(Btn_bc, &QPushButton::clicked, this, [this] { Btn_bcClick(); });
    connect(Btn_bcsz, &QPushButton::clicked, this, [this] { Btn_bcszClick(); });
    connect(Btn_xzbj, &QPushButton::clicked, this, [this] { Btn_xzbjClick(); });
    connect(Btn_bcbj, &QPushButton::clicked, this, [this] { Btn_bcbjClick(); });
    KeyNavigator::install(this);
}

// Lets the user pick a file and puts its path into edit. An empty result, a folder or a path that
// does not exist leaves the earlier path in place.
void TForm_sjwh_zctbjtp::choose(QLineEdit *edit)
{
    Seams::FileRequest r;
    r.kind = Seams::FileRequest::Kind::Open;
    r.filter = kFilter;
    const QString chosen = Seams::chooseFile(this, r);
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        edit->setText(chosen);
}

// The number is the list index plus one, matching R_1 to R_5. The "1" at the end covers the case
// that no button is checked.
QString TForm_sjwh_zctbjtp::style() const
{
    for (int i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i]->isChecked())
            return QString::number(i + 1);
    }
    return QStringLiteral("1");
}

void TForm_sjwh_zctbjtp::Btn_xzClick() { choose(image_path); }
void TForm_sjwh_zctbjtp::Btn_xzbjClick() { choose(image_path_bj); }

void TForm_sjwh_zctbjtp::Btn_bcClick() { save(PictureOps::Kind::Picture, image_path, Btn_xz); }
void TForm_sjwh_zctbjtp::Btn_bcbjClick() { save(PictureOps::Kind::Background, image_path_bj, Btn_xzbj); }

// Shared by both picture buttons. The edit is read-only, so empty text means that no file has been
// chosen yet, and the focus goes to the button that chooses one. The style is passed for a
// background as well.
void TForm_sjwh_zctbjtp::save(PictureOps::Kind kind, QLineEdit *edit, QPushButton *chooser)
{
    if (edit->text().isEmpty()) {
        inform(QStringLiteral("请选择你要保存的图片！"));
        chooser->setFocus();
        return;
    }
    if (!RunAction([&] { PictureOps::savePicture(kind, edit->text(), style()); }))
        return;
    inform(QStringLiteral("图片保存成功！"));
    TForm_main::reloadCurrent();
}

// Stores the style alone, so it needs no chosen file and works for a picture saved earlier.
void TForm_sjwh_zctbjtp::Btn_bcszClick()
{
    if (!RunAction([&] { PictureOps::P_FZ002_update(style()); }))
        return;
    inform(QStringLiteral("图片设置保存成功！"));
    TForm_main::reloadCurrent();
}
