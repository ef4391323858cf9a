#pragma once
// The labour line editor "修改[维修项目]": changes one labour line's texts,
// hours, prices and claim class (shares recomputed); never the head.

#include "repair/RepairLineOps.h"

#include <QDialog>

class LabourLineFields;
class QPushButton;

class TForm_wxgl_wxxm_edit : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxxm_edit(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // The line and its values as the opener's grid shows them.
    void setLine(qint64 id, const LabourLineValues &v);

    void Btn_saveClick(); // 保存[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    RepairOrderView *m_view = nullptr;
    qint64 m_id = 0;
    LabourLineFields *m_fields;
    QPushButton *m_save, *m_close;
};
