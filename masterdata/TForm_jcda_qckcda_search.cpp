/*
 * Collects search conditions and runs no search on the opening stock itself. The constructor
 * builds the boxes and attaches the pick list to the part name, FormShow fills the four combos,
 * and the query button just accepts the dialog. The caller then reads filter() while the dialog
 * object still exists.
 */
#include "masterdata/TForm_jcda_qckcda_search.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/FormFields.h"
#include "toolkit/TForm_search_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm_jcda_qckcda_search::TForm_jcda_qckcda_search(QWidget *parent) : QDialog(parent), m_fields(std::make_unique<FormFields>(this, 2))
{
    setObjectName(QStringLiteral("TForm_jcda_qckcda_search"));
    setWindowTitle(QStringLiteral("查询"));
    FormFields &f = *m_fields;
    f.line(QStringLiteral("pjbm"), QStringLiteral("配件编码:"));
    QLineEdit *pjmc = f.line(QStringLiteral("pjmc"), QStringLiteral("配件名称:"));
    f.combo(QStringLiteral("cx"), QStringLiteral("车型:"));
    f.combo(QStringLiteral("cd"), QStringLiteral("产地:"));
    f.combo(QStringLiteral("ck"), QStringLiteral("仓库:"));
    f.combo(QStringLiteral("pjfl"), QStringLiteral("配件分类:"));
    m_pick = new TForm_search_grid(this);
    m_pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    QPushButton *query = f.finishDialog(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"), QStringLiteral("Btn_gb"), true);
    connect(query, &QPushButton::clicked, this, &QDialog::accept);
}

TForm_jcda_qckcda_search::~TForm_jcda_qckcda_search() = default;

// Only a show made by the program fills the lists; a spontaneous one, such as a restore from
// minimised, leaves the boxes alone.
void TForm_jcda_qckcda_search::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void TForm_jcda_qckcda_search::FormShow()
{
    m_fields->fillFromValueLists({{"cx", "车型"}, {"cd", "产地"}, {"ck", "仓库"}, {"pjfl", "配件分类"}});
}

// Reads the controls afresh on each call, so the result reflects their present texts and not those
// at the moment of acceptance.
StockFilter TForm_jcda_qckcda_search::filter() const
{
    const FormFields &f = *m_fields;
    StockFilter r;
    r.pjbm = f.text(QStringLiteral("pjbm"));
    r.pjmc = f.text(QStringLiteral("pjmc"));
    r.cx = f.text(QStringLiteral("cx"));
    r.cd = f.text(QStringLiteral("cd"));
    r.ck = f.text(QStringLiteral("ck"));
    r.pjfl = f.text(QStringLiteral("pjfl"));
    return r;
}
