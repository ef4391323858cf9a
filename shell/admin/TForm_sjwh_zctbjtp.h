#pragma once
// 设置主窗体图片及背景: chooses the workstation's main-window picture with its
// display style, and its background texture (PictureOps); the main window
// shows a saved choice at once.

#include "shell/admin/PictureOps.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm_sjwh_zctbjtp : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_zctbjtp(QWidget *parent = nullptr);

    void Btn_xzClick();
    void Btn_bcClick();
    void Btn_bcszClick();
    void Btn_xzbjClick();
    void Btn_bcbjClick();

private:
    void choose(QLineEdit *edit);
    void save(PictureOps::Kind kind, QLineEdit *edit, QPushButton *chooser);
    QString style() const;

    QLineEdit *image_path, *image_path_bj;
    QPushButton *Btn_xz, *Btn_bc, *Btn_bcsz, *Btn_xzbj, *Btn_bcbj;
    QList<QRadioButton *> m_styles; // R_1 ... R_5
};
