#pragma once
// A screen whose list of mechanics the staff entry dialog refreshes after
// it stored a person: the dispatch dialog. It reads the shop's staff whose
// roles hold "修理工" again, so the new mechanic can be chosen at once.

class MechanicListTarget {
public:
    virtual ~MechanicListTarget() = default;
    virtual void refreshMechanics() = 0;
};
