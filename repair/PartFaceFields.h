#pragma once
// The face (开单) fields of a replacement part line, on the panel P_thpj
// that the part line entry and the part line editor show beside their
// fields while "替换配件" is ticked: code, name, model, origin, quantity,
// price and the face claim class (kept, not shown).

#include "repair/RepairLineOps.h"

#include <QWidget>

class CurrencyEdit;
class QComboBox;
class QLineEdit;

class PartFaceFields : public QWidget {
    Q_OBJECT
public:
    explicit PartFaceFields(QWidget *parent);

    void fillLists(); // models and origins, keeping the texts; raises DbError
    // Shows the panel with these values and focuses the face code.
    void showFace(const PartFace &face);
    // Empties the fields and hides the panel.
    void clear();
    // The face values; false (after telling the user and focusing the box)
    // for an empty face name or class, or a box that holds no number.
    bool read(PartFace &face) const;

private:
    QLineEdit *m_pjbm, *m_pjmc;
    QComboBox *m_cx, *m_cd, *m_splb;
    CurrencyEdit *m_sl, *m_xsdj;
};
