#pragma once
// The report designer window (报表设计器): opens a template file of the
// Report folder, edits its bands, controls, properties and parameters with a
// live preview, and saves it to the file it came from or under a new name.
// Unsaved edits are dropped when the window closes.

#include <QDialog>

class QLabel;
class QPushButton;
class ReportDesigner;

class TForm_Report : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Report(QWidget *parent = nullptr);

    ReportDesigner *designer() const { return GRDesigner1; }
    // The file opened through 打开 (empty before); 保存 writes only there.
    QString openedFile() const { return m_openedFile; }

    void btnopenClick();
    void btnsaveClick();
    void btnsaveasClick();
    void RzBitBtn1Click();

private:
    QPushButton *btnopen;
    QPushButton *btnsave;
    QPushButton *btnsaveas;
    QPushButton *RzBitBtn1;
    QLabel *lbFile;
    ReportDesigner *GRDesigner1;
    QString m_openedFile;
    QString m_startFolder;
};
