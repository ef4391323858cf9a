#pragma once
// The base of the card and wash screens: FormShow runs once when the screen
// is first shown (tests call it directly), and the export and print buttons
// of a list do nothing while the list is closed or empty.

#include <QDialog>

class ListGrid;
class QAbstractButton;

class ServiceDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual void FormShow() {}

protected:
    void showEvent(QShowEvent *e) override;
    // 导出 writes the grid to a file; 打印 prints the rows it shows through
    // the report template with the company parameters.
    void wireListButtons(QAbstractButton *xls, QAbstractButton *print, ListGrid *grid, const QString &templateName);

private:
    bool m_shown = false;
};
