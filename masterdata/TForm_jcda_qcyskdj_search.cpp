/*
 * Fixes the shared search dialog to the receivable side; the behaviour is inherited.
 */
#include "masterdata/TForm_jcda_qcyskdj_search.h"

TForm_jcda_qcyskdj_search::TForm_jcda_qcyskdj_search(QWidget *parent) : OpeningBalanceSearch(BalanceSide::Receivable, parent) {}
