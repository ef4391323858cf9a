#pragma once
// The register dialog "工具登记": a new tool, or the tool of the id the
// opener hands over. Saving a new tool clears the dialog for the next one;
// saving an edit closes it. Either way the opener is told (saved()) so it
// reloads its list.

#include "services/ToolOps.h"

#include <QDialog>

class CurrencyEdit;
class DateCheckEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_gjgl_gjdj_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_gjgl_gjdj_add(QWidget *parent = nullptr);

    // 0: a new tool (both dates today, unticked); else the tool to edit,
    // copied into the boxes. Fills the keeper list. Raises DbError.
    void setToolId(qint64 id);
    qint64 toolId() const { return m_id; }

    void Btn_cxClick(); // 保存[&S]

signals:
    void saved();

private:
    ToolOps::Tool toolFromBoxes() const;

    qint64 m_id = 0;
    QLineEdit *bh, *mc, *bxq, *ghs, *jczq;
    QComboBox *zt, *bgy;
    CurrencyEdit *sl, *jz;
    DateCheckEdit *gzrq, *zjjc;
    QPlainTextEdit *bz;
    QPushButton *Btn_cx, *RzBitBtn1;
};
