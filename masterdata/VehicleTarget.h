#pragma once
// A screen that receives a vehicle just added in the vehicle dialog: the
// vehicle reception sheet and the quick repair order. The dialog opened by
// such a screen saves the vehicle and hands it over through this interface
// instead of writing into whatever screen happens to be open.

#include "masterdata/VehicleOps.h"

class QWidget;

class VehicleTarget {
public:
    virtual ~VehicleTarget() = default;
    // Called once after the vehicle was stored; the dialog closes afterwards.
    virtual void receiveVehicle(const VehicleRow &vehicle) = 0;
};

// What receiveVehicle of a repair order screen does with its own controls:
// puts the focus on the repair category box "wxlb", then writes, in this
// order, plate into "cphm", model "cx", brand "cp", use "syxz", colour
// "csyc", model class "cxfl", engine number "fdjh", VIN "vinh", chassis
// number "dph", customer code "khbh", name "khmc", telephone "dh", contact
// "lxr", address "dz" and post code "yb". Line edits get the text, drop-down
// boxes the text in their edit (or the matching entry); a control the form
// lacks is skipped.
void WriteVehicleIntoControls(QWidget *form, const VehicleRow &vehicle);
