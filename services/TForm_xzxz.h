#pragma once
// "选择险种": ticks the manager's kinds of cover. The opener hands over the
// text of its kinds memo (every kind named in it starts ticked) and the
// code of its dialog ("XZ_LR" entry, "XZ_XG" edit); after 选择 it takes
// chosenText() into that memo.

#include <QDialog>

class QListWidget;
class QPushButton;

class TForm_xzxz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xzxz(QWidget *parent = nullptr);

    // Lists the kinds and ticks those the text names. Raises DbError.
    void setKinds(const QString &memoText, const QString &code);
    QString code() const { return m_code; }
    // The ticked kinds in list order, joined by ","; empty when none.
    QString chosenText() const;

    void BitBtn1Click(); // 选择

private:
    QListWidget *xzname;
    QPushButton *BitBtn1, *BitBtn2;
    QString m_code;
};
