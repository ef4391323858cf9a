#pragma once
// The supplier list "供应商档案": search by name (text, pinyin or Wubi
// initials), code, telephone, contact, category and region; add, edit,
// delete, export and print the list. Opened from the menu, and by the
// "供应商档案" buttons (Ctrl+1) of the purchase screens.

#include "masterdata/PartyListScreen.h"

class TForm_khgl_gysda : public PartyListScreen {
    Q_OBJECT
public:
    explicit TForm_khgl_gysda(QWidget *parent = nullptr);

protected:
    PartyDialog *makeDialog() override;
};
