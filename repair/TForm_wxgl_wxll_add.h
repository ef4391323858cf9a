#pragma once
// The stock-part picker "添加[维修领料]": lists the shop's stock rows,
// narrows them while a name, code, model, origin or warehouse is typed,
// shows the price this vehicle last paid for the highlighted row and, after
// the cost-price password, the cost column; Enter or a double click opens
// the part line entry for the row, "急件[&J]" the urgent-part dialog. It
// stays open while several parts are added.

#include "core/common/Decimal.h"
#include "repair/RepairLists.h"

#include <QDialog>
#include <optional>

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RepairOrderView;
struct ListSource;
struct StockPick;

class TForm_wxgl_wxll_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxll_add(QWidget *parent = nullptr);

    // The order screen that opened the picker: its order, plate and refresh.
    void setOrder(RepairOrderView *view) { m_view = view; }

    void FormShow();
    void LbB_qcClick();     // 速查[F1]: every box that is not empty narrows
    void LbButton1Click();  // 取消[&C]
    void LBut_1Click();     // 急件[&J]
    void chooseRow();       // Enter or double click on the list
    // Space on the list: hides the cost column, or shows it after the password.
    void toggleCost();
    bool costShown() const { return m_costShown; }
    // The vehicle's last price of the highlighted row (empty: none).
    std::optional<Decimal> lastPrice() const { return m_lastPrice; }
    // The highlighted stock row as the list read it.
    StockPick currentPick() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Box = RepairLists::StockBox;
    void narrow(Box box, const QString &typed);
    void narrowByWarehouse();
    void open(const ListSource &source);
    void rowChanged();
    QString warehouse() const;

    RepairOrderView *m_view = nullptr;
    bool m_costShown = false;
    QString m_defaultWarehouse;
    std::optional<Decimal> m_lastPrice;

    QLineEdit *m_pjmc, *m_pjbm;
    QComboBox *m_cx, *m_cd, *m_ck;
    ListGrid *m_grid;
    QPushButton *m_search, *m_cancel, *m_urgent;
    QLabel *m_scdj, *m_cbjs;
};
