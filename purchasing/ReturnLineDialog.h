#pragma once
// The return-line dialog of the purchase return screen, in two modes:
// TForm_jhgl_thd_add ("入库退货配件") turns the chosen received line of
// the source list into a return line; TForm_jhgl_thd_edit ("入库退货配件修改")
// changes the current return line. Both take 退回数量 up to the received
// line's returnable quantity, ask for the warehouse the parts leave from and
// save the line with the head (ReturnLineOps); neither touches stock.

#include "core/common/Decimal.h"

#include <QDialog>

class CurrencyEdit;
class PurchaseEntryScreen;
class QComboBox;
class QLineEdit;
class QPushButton;

class ReturnLineDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    ReturnLineDialog(PurchaseEntryScreen *screen, Mode mode, QWidget *parent = nullptr);
    ~ReturnLineDialog() override;

    // The warehouse code the line will store ("0", "CCK", "SBK").
    QString warehouseFlag() const { return m_flag; }
    void save(); // 保存[F1]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PurchaseEntryScreen *m_screen;
    Mode m_mode;
    qint64 m_id = 0;     // the received line (add) or the return line (edit)
    Decimal m_returnable; // add: sl_kt as the source list loaded it
    QString m_flag = QStringLiteral("0");
    QLineEdit *pjbm, *pjmc, *cx, *cd, *pjbz;
    QComboBox *ck;
    CurrencyEdit *sl, *jhdj;
    QPushButton *Btn_1, *Btn_2;
    bool m_shown = false;
};
