#pragma once
// What the archive list screens (parts catalogue, employees, customers,
// suppliers) share: a strip of filters with exact/fuzzy search, a toolbar of
// add, edit, delete, export, print and close gated by rights, a grid whose
// chosen row edit and delete act on, and the printed list of the current
// search. A screen says what differs through ArchiveListSetup and the
// virtual functions.

#include "toolkit/GridColumn.h"
#include "toolkit/ListSource.h"

#include <QDialog>
#include <memory>

class ChosenRow;
class FormFields;
class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

struct ArchiveListSetup {
    struct Button {
        QString name;
        QString caption;
        QString right; // permission code; empty: always enabled
    };
    QString objectName, title;
    QString table;                 // the table the pick lists offer values of
    QString gridName;
    QList<GridColumn> columns;
    Button add, edit, remove, xls, print, exit;
    QString reportName;            // "khgl.grf"
    QString reportTitle;           // parameter printisnot; empty: not set
};

class ArchiveListScreen : public QDialog {
    Q_OBJECT
public:
    ArchiveListScreen(const ArchiveListSetup &setup, QWidget *parent);
    ~ArchiveListScreen() override;

    // Gates the buttons, fills the drop-down filters and sets the search
    // mode; the list stays empty until the first search.
    void FormShow();

    void Btn_cxClick();  // 查询[F1]
    void Btn_qcClick();  // 清除[&C]
    void BtnNewClick();
    void BtnEditClick();
    void BtnDeleteClick();
    void BtnXlsClick();
    void BtnPrintClick();

    // After a dialog saved: the list shown again with the same search, the
    // chosen record still chosen; a closed or empty list opens with all rows.
    void refreshList();

    ListGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *e) override;

    // The filter strip (call from the subclass constructor, then finish()).
    FormFields &filters() { return *m_filters; }
    // Lays the screen out; call once the filters are made.
    void finish();
    // A pick list under the box offering the stored values of `field`.
    void attachPickList(QLineEdit *box, const QString &field, bool wubi);
    bool exactSearch() const;

    // The list of the filter boxes (查询).
    virtual ListSource searchList(bool exact) const = 0;
    // The list opened after a save when none is shown.
    virtual ListSource fullList() const = 0;
    // Fills the drop-down filters from their value lists. Raises DbError.
    virtual void fillFilterCombos() = 0;
    // Opens the dialog for a new record (id 0) or the record of `id`.
    virtual void openDialog(qint64 id) = 0;
    // Deletes the record with its log entry; false when it was gone.
    virtual bool removeRecord(qint64 id) = 0;

private:
    bool hasRows() const;

    ArchiveListSetup m_setup;
    std::unique_ptr<FormFields> m_filters;
    MatchModeFilter *m_mode;
    QPushButton *m_query, *m_clear;
    QPushButton *m_add, *m_edit, *m_remove, *m_xls, *m_print, *m_exit;
    ListGrid *m_grid;
    ChosenRow *m_chosen;
    TForm_search_grid *m_pick = nullptr;
};
