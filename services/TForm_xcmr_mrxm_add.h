#pragma once
// "添加[美容项目]": the beauty-item picker. One class serves two openers:
// the card issue (object name TForm_xcmr_mrxm_add), whose chosen item goes
// onto the card through the card-item dialog, and the normal consumption
// (object name TForm_xcmr_mr_1_add), which takes the chosen item itself
// through `setChooser`. "新增项目" defines an item on the spot and searches
// for it.

#include "services/MemberCardOps.h"

#include "services/ServiceDialog.h"
#include <functional>

class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_xcmr_mrxm_add : public ServiceDialog {
    Q_OBJECT
public:
    enum class Mode { CardIssue, Consumption };

    explicit TForm_xcmr_mrxm_add(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setCardNumber(const QString &kh) { m_kh = kh; }
    // Consumption: what a double click or Enter on an item does.
    void setChooser(std::function<void(const BeautyItem &)> chooser) { m_chooser = std::move(chooser); }

    void FormShow() override;
    void LbB_qcClick(); // 速查
    void chooseCurrent();
    void LbSpeedButton1Click(); // 新增项目

signals:
    // An item was put on the card (card-issue mode).
    void itemAdded();

private:
    void nameChanged(const QString &text);
    void codeChanged(const QString &text);
    void markWhereKept();

    Mode m_mode;
    QString m_kh;
    std::function<void(const BeautyItem &)> m_chooser;
    QLineEdit *xmmc, *xmbm;
    QComboBox *cxfl;
    ListGrid *GridEh_wxxm;
    QPushButton *LbB_qc, *LbButton1, *LbSpeedButton1;
};
