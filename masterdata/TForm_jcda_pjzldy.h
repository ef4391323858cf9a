#pragma once
// The parts catalogue list "配件属性定义": search by code, name (text or
// pinyin initials) and vehicle model; add, edit, delete, export and print.

#include "masterdata/ArchiveListScreen.h"

class QComboBox;

class TForm_jcda_pjzldy : public ArchiveListScreen {
    Q_OBJECT
public:
    explicit TForm_jcda_pjzldy(QWidget *parent = nullptr);

    // The list's refresh after a save in the part dialog.
    void pjzl_fresh() { refreshList(); }

protected:
    ListSource searchList(bool exact) const override;
    ListSource fullList() const override;
    void fillFilterCombos() override;
    void openDialog(qint64 id) override;
    bool removeRecord(qint64 id) override;

private:
    QLineEdit *m_pjbm, *m_pjmc;
    QComboBox *m_cx;
};
