#pragma once
// The labour line entry "维修项目[添加]": one labour catalogue item chosen in
// the labour picker, adjusted and added to the order as a labour line.
// Adding from the quick order moves its head to "1" from the state the
// screen read (a change made elsewhere meanwhile is refused).

#include "repair/RepairLineOps.h"

#include <QDialog>

class LabourLineFields;
class QCheckBox;
class QPushButton;

class TForm_wxgl_wxxm_add_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxxm_add_add(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // The chosen item (its id in glxm_id) with the price to start from.
    void setItem(const LabourLineValues &item);

    void Btn_saveClick(); // 添加[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    RepairOrderView *m_view = nullptr;
    qint64 m_glxm_id = 0;
    LabourLineFields *m_fields;
    QCheckBox *m_xz_bs;
    QPushButton *m_save, *m_exit;
};
