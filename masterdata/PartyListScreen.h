#pragma once
// What the customer and supplier lists share: the filters (name with pick
// list, code, telephone, contact, category, region), the grid and the
// dialog they open.

#include "masterdata/ArchiveListScreen.h"
#include "masterdata/PartyOps.h"

class QComboBox;
class PartyDialog;

class PartyListScreen : public ArchiveListScreen {
    Q_OBJECT
protected:
    PartyListScreen(PartyKind kind, const ArchiveListSetup &setup, const QString &nameCaption,
                    const QString &codeCaption, QWidget *parent);

    ListSource searchList(bool exact) const override;
    ListSource fullList() const override;
    void fillFilterCombos() override;
    void openDialog(qint64 id) override;
    bool removeRecord(qint64 id) override;

    // A new dialog of this kind, opened from the list.
    virtual PartyDialog *makeDialog() = 0;

    // The grid columns of a party list: 序号, code, category, name, contact,
    // telephone, post code, address, region, then `flags`, then remarks.
    static QList<GridColumn> columnsWith(const QString &kindWord, const QList<GridColumn> &flags);

private:
    PartyKind m_kind;
    QLineEdit *m_mc, *m_bm, *m_dh, *m_xm;
    QComboBox *m_lb, *m_qy;
};
