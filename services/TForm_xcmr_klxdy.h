#pragma once
// "卡类型定义": the shop's card types with their discount multiplier.
// "保存" adds a type, "修改" changes the type last double-clicked, "删除"
// removes the current one.

#include "services/ServiceDialog.h"
#include <optional>

#include "core/common/Decimal.h"
class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_xcmr_klxdy : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_klxdy(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_okClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void DBGrid1DblClick();

private:
    void refresh();
    // The typed name and multiplier, or false after telling the user why not.
    bool readInputs(QString &name, std::optional<Decimal> &zk);
    void afterWrite();

    QLineEdit *klx, *zk;
    ListGrid *DBGrid1;
    QPushButton *Btn_ok, *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0; // the row last double-clicked
};
