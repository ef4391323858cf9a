#pragma once
// The entry dialog of a money book ("费用开支[新增]" / "其它收入[新增]"), for
// new entries (stays open for the next one) and changed ones (closes).

#include "accounts/MoneyBook.h"

#include <QDialog>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TForm_zwgl_fykz_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_zwgl_fykz_add(QWidget *parent = nullptr) : TForm_zwgl_fykz_add(MoneyBook::expenses(), parent) {}

    // Fills the method and handler lists; 0 starts a new entry dated
    // today, else the entry's values are shown. Raises DbError.
    void setEntry(qint64 id);

    void RzBitBtn1Click(); // 保存[&S]

signals:
    void saved();

protected:
    TForm_zwgl_fykz_add(const MoneyBook &book, QWidget *parent);

private:
    MoneyBook m_book;
    QLineEdit *fymc, *bz;
    CurrencyEdit *je;
    QComboBox *zffs, *jbr;
    QDateEdit *rq;
    QPushButton *RzBitBtn1, *RzBitBtn2;
    qint64 m_id = 0;
};
