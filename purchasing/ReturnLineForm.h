#pragma once
// The form the two return-line dialogs share (the purchase return's
// ReturnLineDialog, the sales return's SalesReturnLineDialog): the part
// shown read-only, the warehouse chosen from the shop's warehouses with its
// flag ("0", "CCK", "SBK"), 退回数量, the price and 退货备注. 保存[F1] refuses
// a quantity of 0 or less or above what may still be returned, asks to
// confirm the warehouse and hands the input to the dialog's store().

#include "core/common/Decimal.h"
#include "purchasing/ReturnLineOps.h"

#include <QDialog>

class CurrencyEdit;
class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

class ReturnLineForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    // What the two returns word and name differently.
    struct Face {
        QString objectName, caption;
        QString warehouseCaption; // "退回仓库:" / "库存仓库:"
        QString priceName;        // the price box and the row's price column
        QString questionStart;    // before the warehouse name
        QString questionEnd;      // after the flag legend
    };
    ~ReturnLineForm() override;

    // The flag of the chosen warehouse ("0", "CCK", "SBK").
    QString warehouseFlag() const { return m_flag; }
    void save(); // 保存[F1]

protected:
    // `row` is the chosen source line (add) or the current return line (edit).
    ReturnLineForm(const Face &face, Mode mode, const ListGrid *row, QWidget *parent);
    Mode mode() const { return m_mode; }
    qint64 rowId() const { return m_id; }
    // What may be returned: add, sl_kt as the source list loaded it.
    Decimal listedReturnable() const { return m_returnable; }
    // What may be returned now (edit reads it afresh).
    virtual Decimal returnable() const = 0;
    // Writes the line; raises DbError.
    virtual void store(const ReturnLineInput &input) = 0;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Face m_face;
    Mode m_mode;
    qint64 m_id = 0;
    Decimal m_returnable;
    QString m_flag = QStringLiteral("0");
    bool m_shown = false;

public:
    QLineEdit *pjbm, *pjmc, *cx, *cd, *pjbz;
    QComboBox *ck;
    CurrencyEdit *sl, *price;
    QPushButton *Btn_1, *Btn_2;
};
