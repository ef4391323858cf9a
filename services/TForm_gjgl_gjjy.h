#pragma once
// The tool lending "工具借用": the tools lent out now (outstanding lendings,
// newest first), the lending dialog, the return of a lending, its deletion,
// and below the list the earlier returned lendings of the same tool.

#include "services/ToolListScreen.h"

class TForm_gjgl_gjjy : public ToolListScreen {
    Q_OBJECT
public:
    explicit TForm_gjgl_gjjy(QWidget *parent = nullptr);

    void BtnNewClick() override;  // 借用
    void BtnEditClick() override; // 归还 (also a double click)
    void BtnDelClick() override;  // 删除

    ListGrid *history() const { return GridEh_jcls; }

protected:
    void listLoaded() override;

private:
    void showReturnedOfCurrent();

    ListGrid *GridEh_jcls;
};
