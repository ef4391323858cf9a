#pragma once
// The urgent-part dialogs of the sales family, one class driven by the
// document's kind and a mode: "急件" (add: TForm_xsgl_xsd_jj,
// TForm_xsgl_bjd_jj, TForm_xsgl_dbd_jj) writes the line of kind "2", its
// row of the urgent-parts register and the head together; "急件修改" (edit:
// TForm_xsgl_xsd_jj_edit, ...) changes the line's part, quantity and price
// and saves the head. The captions, picker codes, supplier pick-list key
// and the sold-within-fetched rule come from SalesScreenKind.

#include "masterdata/PartNameTarget.h"
#include "sales/SalesDocumentOps.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TForm_search_grid;
struct SalesCompanions;
struct SalesScreenKind;

// What the opening screen hands over.
struct SalesUrgentRequest {
    SalesDocumentRef doc;
    SalesHead head;
    QString expectedState;
    qint64 lineId = 0;     // edit: the line
    SalesUrgentLine line;  // edit: pjbm, pjmc, cx, cd, dw, sl, xsdj
};

class TForm_xsgl_xsd_jj : public QDialog, public PartNameTarget {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    TForm_xsgl_xsd_jj(Mode mode, const SalesFamily &family, const SalesUrgentRequest &request, QWidget *parent = nullptr);

    // Installs the add and edit dialogs as the sales screens' urgent-part
    // companions (on the shown document, of the screen's kind).
    static void install(SalesCompanions &companions);

    // After an accepted save: the head state the save left.
    QString newState() const { return m_newState; }

    void Btn_1Click(); // 保存[F1]
    QLineEdit *partNameEdit() override { return pjmc; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLists();
    bool refuse(const QString &text, QWidget *focus);

    Mode m_mode;
    const SalesScreenKind &m_kind;
    SalesUrgentRequest m_request;
    QString m_newState;
    bool m_shown = false;

public:
    QLineEdit *pjbm, *pjmc, *gysmc = nullptr, *bz = nullptr;
    QComboBox *cx, *cd, *dw, *fkfs = nullptr, *nhr = nullptr;
    CurrencyEdit *sl, *xsdj, *sl_nh = nullptr, *jhdj = nullptr;
    QDateEdit *nhrq = nullptr;
    QPushButton *Btn_1, *Btn_2;
    TForm_search_grid *m_pick = nullptr;
};
