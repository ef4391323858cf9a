/*
 * Sets OpeningBalanceEdit to the payable side and adds nothing else.
 */
#include "masterdata/TForm_jcda_qcyfkdj_edit.h"

TForm_jcda_qcyfkdj_edit::TForm_jcda_qcyfkdj_edit(QWidget *parent) : OpeningBalanceEdit(BalanceSide::Payable, parent) {}
