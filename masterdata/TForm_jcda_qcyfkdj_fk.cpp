/*
 * Fixes the shared settlement dialog to the payable side; the behaviour is inherited.
 */
#include "masterdata/TForm_jcda_qcyfkdj_fk.h"

TForm_jcda_qcyfkdj_fk::TForm_jcda_qcyfkdj_fk(QWidget *parent) : OpeningBalanceSettle(BalanceSide::Payable, parent) {}
