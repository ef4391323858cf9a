#pragma once
// The employee list "员工资料定义": search by name (text or pinyin
// initials), number and category; add, edit, delete, export and print.

#include "masterdata/ArchiveListScreen.h"

class QComboBox;

class TForm_jcda_ygzldy : public ArchiveListScreen {
    Q_OBJECT
public:
    explicit TForm_jcda_ygzldy(QWidget *parent = nullptr);

protected:
    ListSource searchList(bool exact) const override;
    ListSource fullList() const override;
    void fillFilterCombos() override;
    void openDialog(qint64 id) override;
    bool removeRecord(qint64 id) override;

private:
    QLineEdit *m_ygxm, *m_ygbh;
    QComboBox *m_yglb;
};
