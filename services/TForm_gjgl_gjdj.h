#pragma once
// The tool register "工具登记": the shop's tools, newest first, with the
// register dialog to add or edit one, deletion, the return history, export
// and print.

#include "services/ToolListScreen.h"

class TForm_gjgl_gjdj : public ToolListScreen {
    Q_OBJECT
public:
    explicit TForm_gjgl_gjdj(QWidget *parent = nullptr);

    void BtnNewClick() override;  // 新增
    void BtnEditClick() override; // 修改 (also a double click)
    void BtnDelClick() override;  // 删除

private:
    void openDialog(qint64 id);
};
