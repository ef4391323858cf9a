/*
 * Builds the entry form of one insurance policy and moves its contents between the boxes and a
 * PolicyOps::Policy. intoBoxes fills the boxes and fromBoxes reads them back, so a field added to
 * one belongs in the other too. loadModels refills the model combo and blanks its text; it has to
 * run before intoBoxes, or the stored model would be wiped from the box. SpeedButton1 opens a
 * chooser that starts from the text in tbxz and, when accepted, replaces it.
 */
#include "services/PolicyDialog.h"

#include "services/TForm_xzxz.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PolicyDialog::PolicyDialog(const QString &objectName, const QString &caption, const QString &kindCode, QWidget *parent)
    : QDialog(parent), m_kindCode(kindCode)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    bbxr = MakeLineEdit(this, QStringLiteral("bbxr"));
    ch = MakeLineEdit(this, QStringLiteral("ch"));
    bxrq = MakeDateEdit(this, QStringLiteral("bxrq"), Clock::today());
    cx = MakeEditableCombo(this, QStringLiteral("cx"));
    sybxdh = MakeLineEdit(this, QStringLiteral("sybxdh"));
    sybxje = new CurrencyEdit(QStringLiteral("sybxje"), this);
    jqbxdh = MakeLineEdit(this, QStringLiteral("jqbxdh"));
    jqbxje = new CurrencyEdit(QStringLiteral("jqbxje"), this);
    tbxz = new QPlainTextEdit(this);
    tbxz->setObjectName(QStringLiteral("tbxz"));
    // Tab moves on to the next widget instead of being typed into the text.
    tbxz->setTabChangesFocus(true);
    tbxz->setFixedHeight(60);
    SpeedButton1 = MakeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("选择"));
    rykh = MakeLineEdit(this, QStringLiteral("rykh"));
    kje = new CurrencyEdit(QStringLiteral("kje"), this);
    fkfs_1 = new QRadioButton(QStringLiteral("己付"), this);
    fkfs_1->setObjectName(QStringLiteral("fkfs_1"));
    fkfs_0 = new QRadioButton(QStringLiteral("未付"), this);
    fkfs_0->setObjectName(QStringLiteral("fkfs_0"));
    // The group makes checking one button clear the other. intoBoxes relies on that, as it only
    // checks the matching button.
    auto *paidGroup = new QButtonGroup(this);
    paidGroup->addButton(fkfs_1);
    paidGroup->addButton(fkfs_0);
    fkfs_0->setChecked(true);
    btnsave = MakeButton(this, QStringLiteral("btnsave"), QStringLiteral("保存"));
    exit = MakeButton(this, QStringLiteral("exit"), QStringLiteral("退出"));

    auto *form = new QGridLayout;
    // One logical column takes two grid columns, the label and then its box: put(2, 1, ...) sets
    // the label in grid column 2 and the box in column 3 of row 2.
    auto put = [this, form](int row, int col, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), row, col * 2, Qt::AlignRight);
        form->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("被保险人:"), bbxr);
    put(0, 1, QStringLiteral("车号:"), ch);
    put(1, 0, QStringLiteral("日期:"), bxrq);
    put(1, 1, QStringLiteral("车型:"), cx);
    put(2, 0, QStringLiteral("保单号（商业）:"), sybxdh);
    put(2, 1, QStringLiteral("金额:"), sybxje);
    put(3, 0, QStringLiteral("交强号:"), jqbxdh);
    put(3, 1, QStringLiteral("金额:"), jqbxje);
    form->addWidget(new QLabel(QStringLiteral("投保险种:"), this), 4, 0, Qt::AlignRight | Qt::AlignTop);
    // Spans grid columns 1 and 2, which leaves column 3 of this row for the chooser button.
    form->addWidget(tbxz, 4, 1, 1, 2);
    form->addWidget(SpeedButton1, 4, 3, Qt::AlignTop);
    put(5, 0, QStringLiteral("人员卡号:"), rykh);
    put(5, 1, QStringLiteral("金额:"), kje);
    auto *paid = new QHBoxLayout;
    paid->addWidget(fkfs_1);
    paid->addWidget(fkfs_0);
    paid->addStretch();
    form->addLayout(paid, 6, 1);
    auto *buttons = MakeButtonRow({btnsave, exit});
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnsave, &QPushButton::clicked, this, [this] { btnsaveClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves to the next box; Esc closes.
    KeyNavigator::install(this);
}

void PolicyDialog::loadModels()
{
    // The names are collected before the combo is touched, so an error while reading them leaves
    // its old list and text in place.
    QStringList models;
    for (const PolicyOps::NameEntry &e : PolicyOps::names(PolicyOps::NameList::Models))
        models << e.name;
    // Holds back the combo's signals until the function returns, so listeners do not react to the
    // clearing and refilling.
    const QSignalBlocker block(cx);
    cx->clear();
    cx->addItems(models);
    // Adding items to an emptied combo selects the first of them. Index -1 and an empty text undo
    // that, so no model is preset.
    cx->setCurrentIndex(-1);
    cx->setEditText(QString());
}

void PolicyDialog::SpeedButton1Click()
{
    TForm_xzxz chooser(this);
    // If the chooser cannot be filled, it is not shown and tbxz keeps its text.
    if (!RunAction([&] { chooser.setKinds(tbxz->toPlainText(), m_kindCode); }))
        return;
    if (Seams::execModal(&chooser) == QDialog::Accepted)
        tbxz->setPlainText(chooser.chosenText());
}

bool PolicyDialog::fromBoxes(PolicyOps::Policy &p) const
{
    const QString caption = QStringLiteral("金额");
    // The chain stops at the first refused amount. An amount read before it may already be in p,
    // so a caller may use p only after true.
    if (!ReadAmountOrRefuse(sybxje, caption, p.sybxje) || !ReadAmountOrRefuse(jqbxje, caption, p.jqxje)
        || !ReadAmountOrRefuse(kje, caption, p.kje))
        return false;
    p.bbxr = bbxr->text();
    p.bxrq = bxrq->date();
    p.ch = ch->text();
    p.cx = cx->currentText();
    p.sybxdh = sybxdh->text();
    // The boxes jqbxdh and jqbxje belong to the fields jqxdh and jqxje; the names differ by one
    // letter.
    p.jqxdh = jqbxdh->text();
    p.tbxz = tbxz->toPlainText();
    p.rykh = rykh->text();
    p.paid = fkfs_1->isChecked();
    return true;
}

void PolicyDialog::intoBoxes(const PolicyOps::Policy &p)
{
    bbxr->setText(p.bbxr);
    // A record without a valid date shows today, and fromBoxes then returns today as its date.
    bxrq->setDate(p.bxrq.isValid() ? p.bxrq : Clock::today());
    ch->setText(p.ch);
    // The stored model, also when the list no longer holds it.
    cx->setCurrentIndex(cx->findText(p.cx));
    // findText gives -1 for a model that is not in the list. The text is set after the index,
    // because changing the index also rewrites the edit text.
    cx->setEditText(p.cx);
    sybxdh->setText(p.sybxdh);
    sybxje->setValue(p.sybxje);
    jqbxdh->setText(p.jqxdh);
    jqbxje->setValue(p.jqxje);
    tbxz->setPlainText(p.tbxz);
    rykh->setText(p.rykh);
    kje->setValue(p.kje);
    (p.paid ? fkfs_1 : fkfs_0)->setChecked(true);
}
