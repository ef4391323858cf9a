#pragma once
// The search of the lines a return may take back: the sold lines of a
// sales return ("销售退货查询") and the received lines of a purchase return
// ("入库退货查询"). Number, part code and name, model, origin, the date pair
// and "查询调拨单" are the same for both; the party box, where it stands, the
// face-value box and whether the model and origin lists start empty are the
// family's data. 查询[F1] hands the values to the family's search and closes.

#include <QDate>
#include <QDialog>
#include <optional>

class DateRangeFilter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

struct ReturnLineSearchSetup {
    QString objectName, caption;
    QString partyName, partyCaption; // the party box's object name and label
    QString party;                   // what the return screen holds
    bool partyFirst = false;         // party and number on the first row, dates on their own
    bool partyReadOnly = false;
    bool withFaceValues = false;     // "查询虚拟开单配件"
    bool startEmpty = false;         // model and origin start with no text
};

struct ReturnLineSearchValues {
    QString party, number, partCode, partName, model, origin;
    bool faceValues = false, transfers = false;
    std::optional<QDate> from, to;
};

// The values both families' filters share, copied into a filter with the
// same field names (number, partCode, partName, model, origin,
// withTransfers, from, to); the family sets its party and its own boxes.
template <class Filter>
Filter SharedReturnLineFilter(const ReturnLineSearchValues &v)
{
    Filter f;
    f.number = v.number;
    f.partCode = v.partCode;
    f.partName = v.partName;
    f.model = v.model;
    f.origin = v.origin;
    f.withTransfers = v.transfers;
    f.from = v.from;
    f.to = v.to;
    return f;
}

class ReturnLineSearch : public QDialog {
    Q_OBJECT
public:
    void query(); // 查询[F1]

    QLineEdit *party, *ywdh, *pjbm, *pjmc;
    QComboBox *cx, *cd;
    QCheckBox *C_xnkd = nullptr, *C_dbd;
    QPushButton *Btn_1, *Btn_2;

protected:
    ReturnLineSearch(const ReturnLineSearchSetup &setup, QWidget *parent);
    // Lists the lines found in the return screen.
    virtual void search(const ReturnLineSearchValues &values) = 0;
    void showEvent(QShowEvent *event) override;

private:
    ReturnLineSearchSetup m_setup;
    DateRangeFilter *m_dates;
    bool m_shown = false;
};
