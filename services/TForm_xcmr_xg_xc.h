#pragma once
// "修改(洗车卡)": changes a wash card. Balance and washes left are written
// only when changed here, and only while the card still holds what was read.

#include "services/WashCardDialog.h"

class TForm_xcmr_xg_xc : public WashCardDialog {
    Q_OBJECT
public:
    explicit TForm_xcmr_xg_xc(QWidget *parent = nullptr);

    // Reads the card and shows it. Raises DbError when it is gone.
    void setCard(qint64 id);
    void Btn_okClick();

signals:
    void saved();

private:
    WashCard m_read;  // as stored when read
    WashCard m_shown; // as the boxes first showed it
};
