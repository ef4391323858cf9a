/*
 * Fixes the shared settlement dialog to the receivable side; the behaviour is inherited.
 */
#include "masterdata/TForm_jcda_qcyskdj_jk.h"

TForm_jcda_qcyskdj_jk::TForm_jcda_qcyskdj_jk(QWidget *parent) : OpeningBalanceSettle(BalanceSide::Receivable, parent) {}
