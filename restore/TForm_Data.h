#pragma once
// The restore tool's window "【Orvane汽配】数据库还原工具": pick a backup file,
// name the database, restore.

#include "restore/RestoreSettings.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
namespace BackupFormat { class ScopedConnection; }

class TForm_Data : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Data(const Restore::Settings &settings, QWidget *parent = nullptr);
    ~TForm_Data() override;

    // Opens the connection ConnM to the database server (PostgreSQL) or
    // makes sure the data folder exists (SQLite). False, after showing the
    // reason, when the tool cannot work.
    bool openConnection();

    void But_1Click(); // choose the backup file
    void Btn_1Click(); // restore
    void Btn_2Click(); // end the program

protected:
    void reject() override;

private:
    void tell(const QString &text);

    Restore::Settings m_settings;
    std::unique_ptr<BackupFormat::ScopedConnection> ConnM;
    QLineEdit *data_1;
    QPushButton *But_1;
    QLineEdit *data_2;
    QLineEdit *data_3;
    QPushButton *Btn_1;
    QPushButton *Btn_2;
};
