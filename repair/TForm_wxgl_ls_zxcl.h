#pragma once
// 在修车辆查询: the vehicles in repair (staged orders dispatched or with
// their parts issued, parked quick orders) with their pages.

#include "repair/WorkshopVehicleList.h"

class TForm_wxgl_ls_zxcl : public WorkshopVehicleList {
    Q_OBJECT
public:
    explicit TForm_wxgl_ls_zxcl(QWidget *parent = nullptr)
        : WorkshopVehicleList(WorkshopGroup::InRepair, QStringLiteral("TForm_wxgl_ls_zxcl"), QStringLiteral("在修车辆查询"), parent)
    {
    }
};
