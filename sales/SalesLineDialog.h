#pragma once
// The line dialog of the sales family: adds a line for a stock row or edits
// a line of the open document. It checks the quantity still to issue
// against stock (ckslsz) and the price against cost (ckjgsz), writes the
// line and saves the head in one transaction (SalesDocumentOps), and can
// give the line printed face values (虚拟开单). TForm_xsgl_xsd_add and
// TForm_xsgl_xsd_edit are its two modes; the quotation and transfer screens
// use the same dialog under their names (the kind follows the number): the
// quotation checks only that the quantity is not zero.

#include "sales/SalesDocumentOps.h"

#include <QDialog>

class CurrencyEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// What the opening screen hands over.
struct SalesLineRequest {
    SalesDocumentRef doc;
    SalesHead head;
    QString expectedState;   // the head state the screen last saw
    qint64 lineId = 0;       // edit: the line
    LineStockFigures stock;  // add: the stock row's quantity and cost
    SalesLine line;          // stock row id, pjbm, pjmc, cx, cd, sl, xsdj, face values
};

class SalesLineDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    SalesLineDialog(Mode mode, const SalesLineRequest &request, QWidget *parent = nullptr);

    // After an accepted save: the head state the save left.
    QString newState() const { return m_newState; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void faceToggled(bool on);
    void save();
    // The stock and cost checks of the sales order and the transfer.
    bool stockChecksPass(const Decimal &qty);
    bool checkPasses(LineCheck check, const QString &question, const QString &refusal, QWidget *focus);

    Mode m_mode;
    const SalesFamily *m_family;
    SalesLineRequest m_request;
    QString m_newState;
    QLineEdit *pjbm, *pjmc, *pjbm_dd, *pjmc_dd, *bz_dd;
    QComboBox *cx, *cd, *cx_dd, *cd_dd;
    CurrencyEdit *sl, *dj, *sl_dd, *dj_dd;
    QCheckBox *C_kdd;
    QWidget *m_faceBox;
    QPushButton *Btn_1, *Btn_2;
};
