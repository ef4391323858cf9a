#pragma once
// "赠送项目定义": the gift items of the wash (XCMR002 rows with lb "赠送").

#include "services/ServiceDialog.h"

class ListGrid;
class QLineEdit;
class QPushButton;

class TForm_xcmr_zsxmdy : public ServiceDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_zsxmdy(QWidget *parent = nullptr);

    void FormShow() override;
    void Btn_okClick();    // 保存
    void RzBitBtn1Click(); // 修改
    void RzBitBtn2Click(); // 删除
    void DBGrid1DblClick();

private:
    bool readName(QString &name);
    void refresh();

    QLineEdit *klx;
    ListGrid *DBGrid1;
    QPushButton *Btn_ok, *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0;
};
