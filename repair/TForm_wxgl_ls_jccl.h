#pragma once
// 进厂车辆查询: the vehicles received and waiting for dispatch, with their
// labour, fees, checklist and reception notes.

#include "repair/WorkshopVehicleList.h"

class TForm_wxgl_ls_jccl : public WorkshopVehicleList {
    Q_OBJECT
public:
    explicit TForm_wxgl_ls_jccl(QWidget *parent = nullptr)
        : WorkshopVehicleList(WorkshopGroup::Received, QStringLiteral("TForm_wxgl_ls_jccl"), QStringLiteral("进厂车辆查询"), parent)
    {
    }
};
