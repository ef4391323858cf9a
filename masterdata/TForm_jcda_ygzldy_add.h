#pragma once
// The employee dialog "员工资料定义[新增]" / "员工资料定义[修改]". Adding
// keeps the dialog open, empty, for the next employee; editing closes it
// after the save.

#include "masterdata/EmployeeOps.h"

#include <QDialog>
#include <memory>

class FormFields;

class TForm_jcda_ygzldy_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_ygzldy_add(QWidget *parent = nullptr);
    ~TForm_jcda_ygzldy_add() override;

    // The employee to edit (0 for a new one); a stored employee is loaded
    // into the controls at once. Raises DbError.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }

    void FormShow();
    void RzBitBtn1Click(); // 保存[&S]

    EmployeeRow employeeFromControls() const;
    void showEmployee(const EmployeeRow &employee);

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    qint64 m_recordId = 0;
    std::unique_ptr<FormFields> m_fields;
};
