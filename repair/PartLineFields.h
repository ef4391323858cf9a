#pragma once
// The fields of a part line shared by the part line entry and the part line
// editor: code and name (read only), model, origin, quantity, price,
// storeman, claim class, the box "替换配件" and the face panel beside them.
// Ticking the box shows the panel with the line's own values as face
// values (or, for a replacement line being edited, its stored face values);
// unticking empties and hides it.

#include "repair/RepairLineOps.h"

#include <QWidget>
#include <optional>

class CurrencyEdit;
class PartFaceFields;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

class PartLineFields : public QWidget {
    Q_OBJECT
public:
    // `codeName`/`nameName`: object names of the code and name boxes.
    PartLineFields(const char *codeName, const char *nameName, bool offerFree, QWidget *parent);

    void fillLists(); // raises DbError
    void showLine(const QString &pjbm, const QString &pjmc, const QString &cx, const QString &cd, const Decimal &sl,
                  const Decimal &xsdj, const QString &splb, const QString &lly);
    // Face values shown when the box is ticked instead of copies of the line.
    void setStoredFace(const std::optional<PartFace> &face) { m_storedFace = face; }
    void setReplacement(bool on);
    void clear();

    QString partName() const;
    // Quantity (more than 0) and price; false after telling the user.
    bool readQuantityAndPrice(PartLineValues &v) const;
    // Class, replacement with its face values, model, origin, storeman;
    // false after telling the user.
    bool readRest(PartLineValues &v) const;

    QWidget *quantityBox() const;
    QWidget *priceBox() const;
    QCheckBox *replacementBox() const { return m_th_bs; }
    QFormLayout *form() const { return m_form; }

signals:
    void replacementTicked(bool on);

private:
    void replacementClicked();

    std::optional<PartFace> m_storedFace;
    QLineEdit *m_pjbm, *m_pjmc;
    QComboBox *m_cx, *m_cd, *m_lly, *m_splb;
    CurrencyEdit *m_sl, *m_xsdj;
    QCheckBox *m_th_bs;
    PartFaceFields *m_face;
    QFormLayout *m_form;
};
