/*
 * Binds the shared opening-balance screen to the receivable side: the constructor passes the side
 * to the base, and three factory overrides supply the matching dialogs, parented to this screen.
 */
#include "masterdata/TForm_jcda_qcyskdj.h"

#include "masterdata/TForm_jcda_qcyskdj_edit.h"
#include "masterdata/TForm_jcda_qcyskdj_jk.h"
#include "masterdata/TForm_jcda_qcyskdj_search.h"

TForm_jcda_qcyskdj::TForm_jcda_qcyskdj(QWidget *parent) : OpeningBalanceScreen(BalanceSide::Receivable, parent) {}

QDialog *TForm_jcda_qcyskdj::makeSearch() { return new TForm_jcda_qcyskdj_search(this); }
QDialog *TForm_jcda_qcyskdj::makeEdit() { return new TForm_jcda_qcyskdj_edit(this); }
QDialog *TForm_jcda_qcyskdj::makeSettle() { return new TForm_jcda_qcyskdj_jk(this); }
