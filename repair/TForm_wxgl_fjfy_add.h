#pragma once
// The fee dialog "附加费用": adds an extra fee line to the order (the
// dialog stays open for the next) or changes one (it closes). The fee is
// chosen from the shop's list "附加费用", whose entries bring their default
// amount. From the quick order and the reception sheet a save moves the
// head to "1" from the state the screen read.

#include "repair/RepairLineOps.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QPushButton;

class TForm_wxgl_fjfy_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_fjfy_add(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // A fee line to change (id and values as the opener's grid shows them);
    // without this call the dialog adds new fees.
    void setLine(qint64 id, const FeeLineValues &v);

    void FormShow();
    void RzBitBtn1Click(); // 保存[&S]

protected:
    void showEvent(QShowEvent *e) override;

private:
    RepairOrderView *m_view = nullptr;
    qint64 m_id = 0;
    QComboBox *m_fymc, *m_splb;
    CurrencyEdit *m_je;
    QPushButton *m_save, *m_close;
};
