#pragma once
// "盘点单": a stocktaking sheet. Stock rows found through 查询[Ins]
// (TForm_kcgl_pdd_pjcx) are put on the sheet one by one (double click or
// Enter) or all at once; the counts and remarks typed into the lines grid
// are written with every step that writes (StocktakingOps), so parking,
// adding, printing and a new sheet keep them. 旧单 reopens a parked sheet
// (TForm_kcgl_pdd_jd), 盘点[F1] completes it (TForm_kcgl_padd_sh). The
// sheet being edited is held under the document lock.

#include "stock/StocktakingOps.h"

#include <QDialog>
#include <QSet>

class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TForm_kcgl_pdd : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_pdd(QWidget *parent = nullptr);
    ~TForm_kcgl_pdd() override;

    // Reserves the first number and takes its lock (run when first shown);
    // false when no number could be reserved.
    bool start();
    QString number() const;
    StocktakeSheet sheet() const;
    // The counts and remarks typed and not written yet.
    QList<CountEdit> pendingEdits() const;

    // The companions' steps.
    void showStock(const StocktakeSearch &search);          // 查询配件[F1]
    bool addFound(const StocktakeSearch &search);           // 按条件盘点[F2]
    bool reopen(const QString &number, const QString &shop); // 旧单转入
    bool complete(const StocktakeCompletion &completion, bool print); // 盘点

    // The screen's buttons.
    void openSearch();   // Btn_5
    bool addCurrentStock();
    bool park();         // Btn_2
    bool newSheet();     // Btn_1
    void oldOrCancel();  // Btn_3
    bool deleteLine();   // Btn_4
    bool print();        // Btn_7
    void openCompletion(); // Btn_pd

    ListGrid *stockGrid() const { return m_stock; }
    ListGrid *linesGrid() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasLines() const;
    bool startFresh();
    void loadLines();
    void release();
    void printSheet(const StocktakeSheet &sheet);
    void finish();

    QLineEdit *m_number, *m_clerk, *m_summary;
    QDateEdit *m_date;
    QComboBox *m_counter;
    ListGrid *m_stock, *m_lines;
    QPushButton *m_old, *m_delete, *m_export, *m_print, *m_complete;
    QSet<qint64> m_edited;
    bool m_started = false;
    bool m_finished = false;
    bool m_costShown = false;
};
