#pragma once
// "选择日期": sets the repayment date of one sales document. The chase list
// opens it in mode "XSZK" (the date only); the receivables settlement opens
// it in mode "XSJK" (the document is chased again from that date). The
// caller gives the document's id and customer and what to reload after.

#include <QDialog>
#include <functional>

class QDateEdit;
class QPushButton;

class TForm_xsgl_xszkcx_rq : public QDialog {
    Q_OBJECT
public:
    explicit TForm_xsgl_xszkcx_rq(QWidget *parent = nullptr);

    QString Mode = QStringLiteral("XSZK");
    qint64 DocumentId = 0;
    QString CustomerName;
    std::function<void()> reload;

    // "设置追款[F1]": writes the date, reloads the caller's list, closes.
    void Btn_okClick();
    QDateEdit *dateBox() const { return rq; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QDateEdit *rq;
    QPushButton *Btn_ok;
};
