#pragma once
// The layout shared by the wash-card issue (TForm_xcmr_fk_xc) and edit
// (TForm_xcmr_xg_xc) windows: the card's boxes, read into and shown from a
// WashCard, and the two buttons.

#include "services/WashCardOps.h"

#include "services/ServiceDialog.h"

class CurrencyEdit;
class DateCheckEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class WashCardDialog : public ServiceDialog {
    Q_OBJECT
protected:
    WashCardDialog(const QString &objectName, const QString &caption, const QString &okCaption, QWidget *parent);

    // The card as typed, or nullopt after telling the user why not.
    std::optional<WashCard> readCard();
    void showCard(const WashCard &card);
    // Types from every XCMR002 row (onlyCardTypes false) or only lb "卡".
    void fillTypes(bool onlyCardTypes);

    QLineEdit *kh, *xm, *csrq, *cph, *dh, *dz, *sj, *yb;
    QComboBox *xb, *klx;
    CurrencyEdit *je, *cs;
    QDateEdit *fkrq;
    DateCheckEdit *yxqz;
    QCheckBox *ck_bs;
    QPlainTextEdit *bz;
    QPushButton *Btn_ok, *RzBitBtn1;
};
