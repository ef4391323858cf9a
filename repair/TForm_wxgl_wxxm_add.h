#pragma once
// The labour picker "添加[维修项目]": lists the labour catalogue, narrows it
// by name, code and vehicle class, shows the standard price this vehicle
// was last charged for the highlighted item, and opens the labour line
// entry for the chosen item. "新增项目[&N]" adds an item to the catalogue and
// lists it at once. It stays open while several items are added.

#include "repair/LabourItemTarget.h"
#include "core/common/Decimal.h"

#include <QDialog>
#include <optional>

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RepairOrderView;
struct ListSource;

class TForm_wxgl_wxxm_add : public QDialog, public LabourItemTarget {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxxm_add(QWidget *parent = nullptr);

    void setOrder(RepairOrderView *view) { m_view = view; }
    // The order's vehicle class, given when the parameter wxcxfl is "1".
    void setVehicleClass(const QString &cxfl);

    void FormShow();
    void LbB_qcClick();           // 速查[F1]
    void LbButton1Click();        // 取消[&C]
    void LbSpeedButton1Click();   // 新增项目[&N]
    void chooseRow();
    std::optional<Decimal> lastPrice() const { return m_lastPrice; }

    void receiveLabourItem(const LabourItem &item) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void byName(const QString &typed);
    void byCode(const QString &typed);
    void open(const ListSource &source);
    void rowChanged();

    RepairOrderView *m_view = nullptr;
    std::optional<Decimal> m_lastPrice;
    QLineEdit *m_xmmc, *m_xmbh;
    QComboBox *m_wxcxfl;
    ListGrid *m_grid;
    QPushButton *m_search, *m_cancel, *m_newItem;
    QLabel *m_scxmdj;
};
