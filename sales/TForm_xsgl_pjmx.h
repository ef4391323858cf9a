#pragma once
// "单据配件明细": the lines of one sales document, current or archived,
// read-only. The caller sets DocumentNumber before showing it.

#include <QDialog>

class ListGrid;

class TForm_xsgl_pjmx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_pjmx(QWidget *parent = nullptr);
    QString DocumentNumber;
    void setDocumentNumber(const QString &number) { DocumentNumber = number; } // opened by key
    void load();
    ListGrid *grid() const { return GridEh_pjmx; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ListGrid *GridEh_pjmx;
};
