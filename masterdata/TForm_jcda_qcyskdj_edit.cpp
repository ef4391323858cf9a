/*
 * Fixes the shared edit dialog to the receivable side; the behaviour is inherited.
 */
#include "masterdata/TForm_jcda_qcyskdj_edit.h"

TForm_jcda_qcyskdj_edit::TForm_jcda_qcyskdj_edit(QWidget *parent) : OpeningBalanceEdit(BalanceSide::Receivable, parent) {}
