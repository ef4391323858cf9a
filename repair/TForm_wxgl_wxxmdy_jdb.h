#pragma once
// The labour catalogue screen "维修项目定义": search the catalogue by name
// (or its pinyin initials) and code, add, change and delete items.

#include <QDialog>

class ListGrid;
class MatchModeFilter;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class TForm_wxgl_wxxmdy_jdb : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxxmdy_jdb(QWidget *parent = nullptr);

    // Sets the search mode; the list stays empty until the first search.
    void FormShow();

    void Btn_cxClick(); // 查询[F1]
    void Btn_1Click();  // 新增[&N]
    void Btn_2Click();  // 修改[&E]
    void Btn_3Click();  // 删除[&D]

    ListGrid *grid() const { return GridEh_wxxm; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void openItemDialog(qint64 id);
    bool hasRows() const;

    QLineEdit *xmmc, *xmbh;
    MatchModeFilter *m_mode;
    QPushButton *Btn_cx, *Btn_1, *Btn_2, *Btn_3;
    ListGrid *GridEh_wxxm;
    TForm_search_grid *m_pick;
};
