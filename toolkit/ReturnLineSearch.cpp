/*
 * Collects the search terms for document lines and passes them on as one ReturnLineSearchValues.
 * The constructor builds and places the fields according to the setup, the first showEvent()
 * resets the dates and fills the two combo boxes, and query() gathers the fields, calls search()
 * and closes the dialog as accepted. C_xnkd is created only when the setup asks for it, so its
 * uses test the pointer first.
 */
#include "toolkit/ReturnLineSearch.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReturnLineSearch::ReturnLineSearch(const ReturnLineSearchSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    party = MakeLineEdit(this, setup.partyName);
    party->setReadOnly(setup.partyReadOnly);
    party->setText(setup.party);
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    cx = MakeEditableCombo(this, QStringLiteral("cx"));
    cd = MakeEditableCombo(this, QStringLiteral("cd"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("至:"));
    if (setup.withFaceValues) {
        C_xnkd = new QCheckBox(QStringLiteral("查询虚拟开单配件"), this);
        C_xnkd->setObjectName(QStringLiteral("C_xnkd"));
    }
    C_dbd = new QCheckBox(QStringLiteral("查询调拨单"), this);
    C_dbd->setObjectName(QStringLiteral("C_dbd"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QGridLayout;
    auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };
    // The party first (sales) moves the other rows down by one.
    const int top = setup.partyFirst ? 1 : 0;
    if (setup.partyFirst) {
        form->addWidget(new QLabel(setup.partyCaption, this), 0, 0);
        form->addWidget(party, 0, 1);
        form->addWidget(label("业务单号:"), 0, 2);
        form->addWidget(ywdh, 0, 3);
        form->addWidget(m_dates, 1, 0, 1, 4);
    } else {
        form->addWidget(label("业务单号:"), 0, 0);
        form->addWidget(ywdh, 0, 1);
        form->addWidget(m_dates, 0, 2, 1, 2);
    }
    // With the party first, rows 0 and 1 are taken by the party and the dates, so the part fields
    // land in rows 2 and 3. Otherwise the dates share row 0, the part fields take rows 1 and 2,
    // and the party follows in row 3.
    form->addWidget(label("配件编码:"), top + 1, 0);
    form->addWidget(pjbm, top + 1, 1);
    form->addWidget(label("配件名称:"), top + 1, 2);
    form->addWidget(pjmc, top + 1, 3);
    form->addWidget(label("车型:"), top + 2, 0);
    form->addWidget(cx, top + 2, 1);
    form->addWidget(label("产地:"), top + 2, 2);
    form->addWidget(cd, top + 2, 3);
    if (setup.partyFirst) {
        if (C_xnkd)
            form->addWidget(C_xnkd, 4, 1);
        form->addWidget(C_dbd, 4, 3);
    } else {
        form->addWidget(new QLabel(setup.partyCaption, this), 3, 0);
        form->addWidget(party, 3, 1);
        if (C_xnkd)
            form->addWidget(C_xnkd, 4, 1);
        form->addWidget(C_dbd, 3, 2);
    }
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));
    KeyNavigator::install(this, Btn_1);
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { query(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
}

void ReturnLineSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again; the guard keeps the typed terms and dates from being
    // reset on later shows.
    if (m_shown)
        return;
    m_shown = true;
    ywdh->setFocus();
    m_dates->reset();
    RunAction([this] {
        FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(cd, ComboSource::valueList(QStringLiteral("产地")));
        // The texts are cleared after the filling, because a QComboBox makes its first entry
        // current when items are added to an empty box. Clearing earlier would leave that entry as
        // an unwanted search term.
        if (m_setup.startEmpty) {
            cx->setEditText(QString());
            cd->setEditText(QString());
        }
    });
}

void ReturnLineSearch::query()
{
    ReturnLineSearchValues v;
    // The texts go out as typed, without trimming.
    v.party = party->text();
    v.number = ywdh->text();
    v.partCode = pjbm->text();
    v.partName = pjmc->text();
    // In an editable combo box currentText() is the text in the edit field, so a value missing
    // from the list can be searched for too.
    v.model = cx->currentText();
    v.origin = cd->currentText();
    v.faceValues = C_xnkd && C_xnkd->isChecked();
    v.transfers = C_dbd->isChecked();
    v.from = m_dates->first()->limit();
    v.to = m_dates->second()->limit();
    // accept() comes last, so an exception from search() skips it and the dialog is not closed.
    search(v);
    accept();
}
