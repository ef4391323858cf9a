#pragma once
// The employee archive JCDA004: staff with personal data, employment data
// and pay components. The name is unique within a shop (a unique key); the
// salesmen (ywy_bs "1") fill the salesman lists of other screens.

#include "core/common/Decimal.h"

#include <QString>

// One employee as the dialog shows it. Texts (dates included) are kept as typed.
struct EmployeeRow {
    qint64 id = 0; // 0: not stored yet
    QString ygxm, ygxm_jm, ygbh, bm, yglb, csrq, xb, xl, sfzh, sjhm, rzsj, lzsj, zw, ygxz, gwzt, gzdh, jtdh;
    QString gzzh, dzyx, yb, jg, zz, bz;
    Decimal jbgz, jj, jbf, qtfy, kcfy; // base wage, bonus, overtime, other pay, deductions
    bool ywy_bs = false;               // salesman
};

namespace EmployeeOps {

enum class SaveResult {
    Saved,
    EmptyName, // "[员工姓名]不能为空!"
    Duplicate, // "[员工姓名]己存在,请重新输入!"
    Gone,      // the row being edited was deleted meanwhile
};
QString messageFor(SaveResult result);

// Checks and stores the employee in one transaction under the employee lock:
// the name must not be empty (compared untrimmed: blanks are a name) and no
// other employee of the login's shop may have it. A row with id 0 is
// inserted with the shop and operator stamp and gets its id; otherwise the
// row of that id is updated (shop and stamp kept). A duplicate that only the
// unique key finds (another workstation stored it meanwhile) is reported as
// Duplicate too. Nothing is written unless Saved. Raises DbError.
SaveResult save(EmployeeRow &employee);

// The stored row; a row with id 0 when it is gone. Raises DbError.
EmployeeRow load(qint64 id);

// Deletes the employee and logs "删除员工资料,员工姓名为[name]" with the
// operation "删除", in one transaction. False when the row was gone.
bool remove(qint64 id, QString *name = nullptr);

} // namespace EmployeeOps
