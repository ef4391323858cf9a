#pragma once
// A screen that takes a labour item just stored in the catalogue entry
// dialog: the labour picker, which puts the item's name into its name box
// (listing the matching items) and moves the focus to its grid, so the new
// item can be chosen with Enter.

#include "repair/LabourItemOps.h"

class LabourItemTarget {
public:
    virtual ~LabourItemTarget() = default;
    // Called once after the item was stored; the dialog closes afterwards.
    virtual void receiveLabourItem(const LabourItem &item) = 0;
};
