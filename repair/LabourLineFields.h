#pragma once
// The fields of a labour line shared by the labour line entry and the
// labour line editor: code, name, trade, standard hours and price, face
// price (which follows every change of the standard price), internal hours
// and price, and the claim class.

#include "repair/RepairLineOps.h"

#include <QWidget>

class CurrencyEdit;
class QComboBox;
class QLineEdit;

class LabourLineFields : public QWidget {
    Q_OBJECT
public:
    // `codeName`/`nameName`: the object names of the code and name boxes
    // ("xmbh1"/"xmmc1" in the entry, "xmbh"/"xmmc" in the editor).
    LabourLineFields(const char *codeName, const char *nameName, bool offerFree, QWidget *parent);

    void fillLists(); // the trade list "维修工种", keeping the text; raises DbError
    void show(const LabourLineValues &v);
    // The values shown; false (after telling the user and focusing the box)
    // for an empty name, an empty claim class or a box that holds no number.
    bool read(LabourLineValues &v) const;
    void clear();

    QLineEdit *nameBox() const { return m_xmmc; }
    CurrencyEdit *standardPrice() const { return m_bzdj; }

private:
    QLineEdit *m_xmbh, *m_xmmc;
    QComboBox *m_gz, *m_splb;
    CurrencyEdit *m_bzgs, *m_bzdj, *m_kddj, *m_nbgs, *m_nbdj;
};
