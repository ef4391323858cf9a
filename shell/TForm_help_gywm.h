#pragma once
// The about window: product name and version.

#include <QDialog>

class TForm_help_gywm : public QDialog {
    Q_OBJECT
public:
    explicit TForm_help_gywm(QWidget *parent = nullptr);
};
