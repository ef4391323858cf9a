#pragma once
// What the tool register and the tool lending screens share: the toolbar
// (new, edit, delete, return history, export, print, close), the name and
// code filters with "精确查询"/"模糊查询", the list grid of the screen's
// table, and their query, export and print.

#include "services/ServiceLists.h"

#include <QDialog>


class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TForm_search_grid;

class ToolListScreen : public QDialog {
    Q_OBJECT
public:
    // Switches the buttons by the rights, sets the search mode and loads the
    // list (done once when the screen is first shown).
    void FormShow();

    void Btn_cxClick();         // 查询[F1]
    void Btn_qcClick();         // 清除[&C]
    void RzToolButton1Click();  // 归还历史, for the current row's name
    void BtnXlsClick();         // 导出
    void BtnPrClick();          // 打印
    virtual void BtnNewClick() = 0;
    virtual void BtnEditClick() = 0;
    virtual void BtnDelClick() = 0;

    ListGrid *grid() const { return m_grid; }

protected:
    struct Setup {
        QString objectName, caption, gridName;
        ServiceLists::ToolBook book; // the register or the lendings
        QString newCaption, editCaption;
        QString newRight, editRight, deleteRight, exportRight, printRight;
        QString reportTemplate;
    };
    ToolListScreen(const Setup &setup, QWidget *parent);

    // The list was (re)loaded.
    virtual void listLoaded() {}

    // Loads the list as on showing, or reopens it at the same row.
    void refreshList();
    bool hasRows() const;
    qint64 currentId() const;
    QVBoxLayout *body() const { return m_body; }

    QLineEdit *mc, *bh;
    MatchModeFilter *m_mode;
    QPushButton *BtnNew, *BtnEdit, *BtnDel, *RzToolButton1, *BtnXls, *BtnPr, *BtnE, *Btn_cx, *Btn_qc;

    void showEvent(QShowEvent *e) override;

private:
    Setup m_setup;
    ListGrid *m_grid;
    QVBoxLayout *m_body;
    TForm_search_grid *m_pick;
    bool m_prepared = false;
};
