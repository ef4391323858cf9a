#pragma once
// A repair document screen that takes an appointment over: the picker
// TForm_wxgl_yydj_dr hands it the booking's plate, name, initials,
// telephone, contact and statement (the screen saves them with its head).

#include "repair/AppointmentOps.h"

class AppointmentTarget {
public:
    virtual ~AppointmentTarget() = default;
    virtual void receiveAppointment(const AppointmentTake &booking) = 0;
};
