/*
 * Sets OpeningBalanceScreen to the payable side and supplies its search, edit and settle dialogs,
 * each newly created with this screen as its parent argument.
 */
#include "masterdata/TForm_jcda_qcyfkdj.h"

#include "masterdata/TForm_jcda_qcyfkdj_edit.h"
#include "masterdata/TForm_jcda_qcyfkdj_fk.h"
#include "masterdata/TForm_jcda_qcyfkdj_search.h"

TForm_jcda_qcyfkdj::TForm_jcda_qcyfkdj(QWidget *parent) : OpeningBalanceScreen(BalanceSide::Payable, parent) {}

QDialog *TForm_jcda_qcyfkdj::makeSearch() { return new TForm_jcda_qcyfkdj_search(this); }
QDialog *TForm_jcda_qcyfkdj::makeEdit() { return new TForm_jcda_qcyfkdj_edit(this); }
QDialog *TForm_jcda_qcyfkdj::makeSettle() { return new TForm_jcda_qcyfkdj_fk(this); }
