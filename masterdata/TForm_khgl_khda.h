#pragma once
// The customer list "客户档案": search by name (text, pinyin or Wubi
// initials), code, telephone, contact, category and region; add, edit,
// delete, export and print the list.

#include "masterdata/PartyListScreen.h"

class TForm_khgl_khda : public PartyListScreen {
    Q_OBJECT
public:
    explicit TForm_khgl_khda(QWidget *parent = nullptr);

    // The list's refresh after a save in the dialog (or a top-up).
    void khda_fresh() { refreshList(); }

protected:
    PartyDialog *makeDialog() override;
};
