#pragma once
// The return-line dialog of the sales return screen, in two modes:
// TForm_xsgl_thd_add ("销售退货配件") turns the chosen sold line into a
// return line; TForm_xsgl_thd_edit ("销售退货配件修改") changes the current
// return line. Both take 退回数量 above 0 and up to the sold line's
// returnable quantity, ask to confirm the warehouse the goods go back to
// (its flag decides the target kind) and save the line with the head
// (SalesReturnOps); neither touches stock.

#include "core/common/Decimal.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_xsgl_thd;

class SalesReturnLineDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    SalesReturnLineDialog(TForm_xsgl_thd *screen, Mode mode, QWidget *parent = nullptr);
    ~SalesReturnLineDialog() override;

    // The flag of the chosen warehouse ("0", "CCK", "SBK").
    QString warehouseFlag() const { return m_flag; }
    void save(); // 保存[F1]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm_xsgl_thd *m_screen;
    Mode m_mode;
    qint64 m_id = 0;      // the sold line (add) or the return line (edit)
    Decimal m_returnable; // add: sl_kt as the sold-lines list loaded it
    QString m_flag = QStringLiteral("0");
    bool m_shown = false;

public:
    QLineEdit *pjbm, *pjmc, *cx, *cd, *pjbz;
    QComboBox *ck;
    CurrencyEdit *sl, *xsdj;
    QPushButton *Btn_1, *Btn_2;
};
