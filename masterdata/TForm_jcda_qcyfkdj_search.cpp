/*
 * Fixes the shared search dialog to the payable side; the behaviour is inherited.
 */
#include "masterdata/TForm_jcda_qcyfkdj_search.h"

TForm_jcda_qcyfkdj_search::TForm_jcda_qcyfkdj_search(QWidget *parent) : OpeningBalanceSearch(BalanceSide::Payable, parent) {}
