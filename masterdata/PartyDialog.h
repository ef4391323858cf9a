#pragma once
// What the customer and supplier dialogs share: the contact controls, the
// stop and "also the other kind" ticks, loading a stored party, saving it
// through PR_KHGL001 / PR_KHGL002 and handing a new party to the document
// screen that opened the dialog.

#include "masterdata/PartyOps.h"

#include <QDialog>
#include <memory>

class FormFields;
class QPushButton;

class PartyDialog : public QDialog {
    Q_OBJECT
public:
    ~PartyDialog() override;

    // The record to edit (0 for a new one); a stored record is loaded into
    // the controls at once. Raises DbError when it is gone.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }

    // Fills the category and region lists (typed values are accepted).
    void FormShow();
    // Saves the party and hands it over or tells the list; closes on success.
    void saveClick();

    // The party as the controls show it.
    PartyRow partyFromControls() const;
    void showParty(const PartyRow &party);

signals:
    // A party opened from the list was stored; the list refreshes itself.
    void saved(qint64 id);

protected:
    PartyDialog(PartyKind kind, const QString &objectName, const QString &title, QWidget *parent);
    void showEvent(QShowEvent *e) override;

    FormFields &fields() { return *m_fields; }
    const FormFields &fields() const { return *m_fields; }
    // Lays out the controls with the save and close buttons of these names.
    void finish(const QString &saveName, const QString &closeName);
    // Reads the amounts and the credit switch of the controls into `row`;
    // false (after telling the user) when an amount is no number.
    virtual bool readAmounts(PartyRow &row) const;
    // Shows the amounts and the credit switch of a stored party.
    virtual void showAmounts(const PartyRow &) {}
    // Hands the stored party to the document screen that opened the dialog;
    // false when the archive list opened it. Throws when the opener named a
    // screen but gave no receiver.
    virtual bool handOver(const PartyRow &row) = 0;
    // Refuses, before anything is stored, an opener that names a document
    // screen without giving the screen itself.
    virtual void checkOpener() const = 0;

    PartyKind m_kind;
    qint64 m_recordId = 0;

private:
    std::unique_ptr<FormFields> m_fields;
    QPushButton *m_save = nullptr;
};
