#pragma once
// "美容项目定义": the dialog of one beauty item. Opened by the item list
// (stays open for the next new item) and by the two item pickers, which get
// the saved item's name back and search for it.

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_xcmr_mrxmdy_add : public QDialog {
    Q_OBJECT
public:
    // Who opened the dialog: the list, or a picker ("FK_ADD" card issue,
    // "ZCMR" consumption), which closes the dialog after a save.
    enum class Opener { List, CardIssuePicker, ConsumptionPicker };

    explicit TForm_xcmr_mrxmdy_add(QWidget *parent = nullptr);

    // Fills the category list and shows the item (id 0: a new one).
    // Raises DbError.
    void setItem(qint64 id, Opener opener = Opener::List);

    void RzBitBtn1Click();

signals:
    // After every save; `name` is the saved item's name.
    void saved(const QString &name);

private:
    QLineEdit *xmbm, *xmmc, *xmmc_jm;
    CurrencyEdit *je;
    QComboBox *cxfl;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0;
    Opener m_opener = Opener::List;
};
