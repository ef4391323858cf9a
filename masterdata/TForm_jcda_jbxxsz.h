#pragma once
// "基本信息设置": the nineteen value lists of JCDA002 on three pages (parts,
// employees, customers), one tab per kind with its grid, name edit, any
// flag and default edits, and the buttons 保存 (add), 修改 (edit), 删除
// (delete). Opened from the main menu, or from a document screen's
// "数据字典" button, in which case closing it reloads that screen's
// drop-down lists (ValueListConsumer).

#include <QDialog>
#include <QList>

class ChosenRow;
class ListGrid;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class ValueListConsumer;

class TForm_jcda_jbxxsz : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_jbxxsz(QWidget *parent = nullptr);

    // The code of the document screen that opens this one ("RKD", "XSD",
    // ...) and that screen itself; empty from the main menu.
    void setOpenMode(const QString &openMode, ValueListConsumer *opener = nullptr);
    QString openMode() const { return m_openMode; }

    // Shows page 0 (parts), 1 (employees) or 2 (customers) at its first tab.
    void showPage(int page);
    // Reads every list again.
    void loadLists();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

public slots:
    void done(int result) override;

private:
    struct KindTab {
        QString kind;   // lx
        QString key;    // object-name stem: cx, fkfs, ...
        int page = 0;
        ListGrid *grid = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *flag = nullptr; // fkfs_bs, fplx_bs
        QLineEdit *mark = nullptr; // fkfs_mc_mr, fplx_mc_mr, ck_mc_mr
        ChosenRow *chosen = nullptr;
    };

    QWidget *buildTab(int index);
    void reload(KindTab &tab);
    void fillFromRow(KindTab &tab, int row);
    void addEntry(KindTab &tab);
    void editEntry(KindTab &tab);
    void deleteEntry(KindTab &tab);
    // The checks of the flag, rate and mark edits; false after telling the
    // user and focusing the edit.
    bool checkMarkedInput(KindTab &tab);
    void finish();

    QList<KindTab> m_tabs;
    QStackedWidget *m_pages = nullptr;
    QList<QTabWidget *> m_tabWidgets;
    QString m_openMode;
    ValueListConsumer *m_opener = nullptr;
    bool m_loaded = false;
    bool m_finished = false;
};
