#pragma once
// The lending dialog "工具借用": find a tool by the start of its name or
// pinyin initials in the result grid, choose a free one, enter borrower,
// handler, date, days and remark, and lend it. The opener is told (lent())
// so it reloads its list.

#include <QDialog>

class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_gjgl_gjjy_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_gjgl_gjjy_add(QWidget *parent = nullptr);

    // No tool chosen, the lending date today, the borrower and handler
    // lists filled with the workshop staff, focus on the name. Raises DbError.
    void prepare();

    // The result grid's choice (double click or Enter): a free tool goes
    // into the boxes; any other is refused.
    void chooseTool(int row);
    void Btn_cxClick(); // 保存[&S]

    qint64 chosenTool() const { return m_tool; }
    ListGrid *results() const { return GridEh_gj; }

signals:
    void lent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search(const QString &typed);

    qint64 m_tool = 0; // id of the chosen tool; 0 while none is chosen
    QLineEdit *mc, *bh, *jyts;
    QDateEdit *rq;
    QComboBox *jyr, *jbr;
    QPlainTextEdit *bz;
    ListGrid *GridEh_gj;
    QPushButton *Btn_cx, *RzBitBtn1;
};
