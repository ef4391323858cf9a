/*
 * Shows one part line and collects the warehouse, quantity, price and remark for returning it. The
 * constructor copies the row's values into the boxes, and the first showing loads the warehouse
 * list. save() then checks the amounts, asks the derived class for the limit, asks the user to
 * confirm and passes the input to store(). The warehouse flag lives in m_flag beside the visible
 * name, and picking a list entry updates it.
 */
#include "purchasing/ReturnLineForm.h"

#include "masterdata/ValueListOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReturnLineForm::ReturnLineForm(const Face &face, Mode mode, const ListGrid *row, QWidget *parent)
    : QDialog(parent), m_face(face), m_mode(mode)
{
    const bool add = mode == Mode::Add;
    setObjectName(face.objectName);
    setWindowTitle(face.caption);
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    cx = MakeLineEdit(this, QStringLiteral("cx"));
    cd = MakeLineEdit(this, QStringLiteral("cd"));
    for (QLineEdit *e : {pjbm, pjmc, cx, cd})
        e->setReadOnly(true);
    ck = new QComboBox(this);
    ck->setObjectName(QStringLiteral("ck"));
    ck->setEditable(true);
    sl = new CurrencyEdit(QStringLiteral("sl"), this);
    sl->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    price = new CurrencyEdit(face.priceName, this);
    price->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    pjbz = MakeLineEdit(this, QStringLiteral("pjbz"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), pjbm);
    form->addRow(QStringLiteral("配件名称:"), pjmc);
    form->addRow(QStringLiteral("车    型:"), cx);
    form->addRow(QStringLiteral("产    地:"), cd);
    form->addRow(face.warehouseCaption, ck);
    form->addRow(QStringLiteral("退回数量:"), sl);
    form->addRow(QStringLiteral("退回单价:"), price);
    form->addRow(QStringLiteral("退货备注:"), pjbz);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));

    // The row is read only during construction. Its id and values are kept, so a later move of the
    // grid's selection does not change what is saved.
    m_id = row->value(QStringLiteral("id")).toLongLong();
    pjbm->setText(row->text(QStringLiteral("pjbm")));
    pjmc->setText(row->text(QStringLiteral("pjmc")));
    cx->setText(row->text(QStringLiteral("cx")));
    cd->setText(row->text(QStringLiteral("cd")));
    ck->setEditText(row->text(QStringLiteral("ck")));
    price->setValue(row->dec(face.priceName));
    if (add) {
        // Adding proposes the whole returnable quantity. m_returnable is filled in this branch
        // only, so listedReturnable() means nothing when editing.
        m_returnable = row->dec(QStringLiteral("sl_kt"));
        sl->setValue(m_returnable);
    } else {
        sl->setValue(row->dec(QStringLiteral("sl")));
        pjbz->setText(row->text(QStringLiteral("pjbz")));
        m_flag = row->text(QStringLiteral("ck_bs"));
    }

    // activated is sent only when the user picks an entry, so code that changes the box does not
    // alter the flag.
    connect(ck, &QComboBox::activated, this, [this](int i) { m_flag = ck->itemData(i).toString(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { save(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    // Installed on the application because key presses go to the focused child widget, not to the
    // dialog. The destructor takes it off again.
    qApp->installEventFilter(this);
}

ReturnLineForm::~ReturnLineForm() { qApp->removeEventFilter(this); }

void ReturnLineForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the setup below must run only the first time, or it
    // would reset the flag.
    if (m_shown)
        return;
    m_shown = true;
    sl->setFocus();
    if (m_mode == Mode::Add)
        m_flag = QStringLiteral("0");
    // Every warehouse of the shop, each with its flag; the opener's text stays.
    RunAction([this] {
        // clear() also empties the edit text, so the current name is saved first and put back at
        // the end.
        const QString keep = ck->currentText();
        QSignalBlocker block(ck);
        ck->clear();
        // The flag is stored as the entry's data, where the activated handler reads it.
        for (const ValueListOps::Warehouse &w : ValueListOps::warehouses())
            ck->addItem(w.name, w.store);
        // The first entry added becomes current by itself; deselecting it keeps the box from
        // pointing at a warehouse nobody chose.
        ck->setCurrentIndex(-1);
        ck->setEditText(keep);
    });
}

void ReturnLineForm::save()
{
    Decimal quantity, unitPrice;
    // The price is read only if the quantity was accepted, so the user gets one refusal at a time.
    if (!ReadAmountOrRefuse(sl, QStringLiteral("退回数量"), quantity)
        || !ReadAmountOrRefuse(price, QStringLiteral("退回单价"), unitPrice))
        return;
    // With 5 returnable, a quantity of 5 passes while 6 and 0 are refused. The derived class
    // decides whether the limit is the listed figure or a fresh one.
    const QString refusal = ReturnLineOps::quantityRefusal(quantity, returnable());
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        sl->setFocus();
        return;
    }
    // Name and flag are shown together so the user can compare them with the legend before the
    // line is written.
    const QString question = m_face.questionStart + ck->currentText() + QStringLiteral("],此仓库的标识为:") + m_flag
                           + QStringLiteral("\r\r0-配件库 CCK-残次库 SBK-三包库\r\r") + m_face.questionEnd;
    if (!ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return;
    // store() comes before accept(): if it throws, the form stays open with the input intact.
    store(ReturnLineInput{ck->currentText().trimmed(), m_flag, quantity, unitPrice, pjbz->text()});
    accept();
}

bool ReturnLineForm::eventFilter(QObject *watched, QEvent *event)
{
    // A null result means the event is not a key press this form should handle.
    QKeyEvent *key = OwnKeyPress(this, watched, event);
    if (!key)
        return QDialog::eventFilter(watched, event);
    // The warehouse is only chosen from the list.
    if (watched == ck || watched == ck->lineEdit()) {
        // An editable combo box has an inner line edit that receives the typing, hence the test
        // for both widgets. Printable characters and Delete end here; arrow keys, F1 and Escape go
        // on.
        if ((!key->text().isEmpty() && key->text().at(0).isPrint()) || key->key() == Qt::Key_Delete)
            return true;
    }
    if (key->key() == Qt::Key_F1) {
        // Going through click() gives F1 the same path as the button, including its RunAction
        // wrapper.
        Btn_1->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
