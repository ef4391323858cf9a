/*
 * Fills the form for one booking, collects what is typed and hands it to AppointmentOps::save. The
 * constructor puts the current date and time into the widgets first and then, for a non-zero id,
 * lays the stored booking's values over the form, so the defaults stand when no booking is found.
 * save() checks the plate, gathers the widgets into an Appointment under the same id and accepts
 * the dialog only after the store succeeded. The appointment book, if there is one, is reloaded
 * just before that.
 */
#include "repair/TForm_wxgl_yydj_addedit.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/TForm_wxgl_yydj.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

TForm_wxgl_yydj_addedit::TForm_wxgl_yydj_addedit(qint64 id, TForm_wxgl_yydj *book, QWidget *parent)
    : QDialog(parent), m_id(id), m_book(book)
{
    setObjectName(QStringLiteral("TForm_wxgl_yydj_addedit"));
    setWindowTitle(QStringLiteral("预约登记"));
    auto *form = new QFormLayout(this);
    // Hands back the widget it was given, but as a plain QWidget, which is why each call casts the
    // result to the type it has just created.
    auto named = [this](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    yysj = static_cast<QDateEdit *>(named(new QDateEdit(this), "yysj"));
    yysj->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ysj = static_cast<QTimeEdit *>(named(new QTimeEdit(this), "ysj"));
    ysj->setDisplayFormat(QStringLiteral("H:mm:ss"));
    khmc = static_cast<QLineEdit *>(named(new QLineEdit(this), "khmc"));
    cphm = static_cast<QLineEdit *>(named(new QLineEdit(this), "cphm"));
    lxdh = static_cast<QLineEdit *>(named(new QLineEdit(this), "lxdh"));
    yyr = static_cast<QLineEdit *>(named(new QLineEdit(this), "yyr"));
    wxxm = static_cast<QPlainTextEdit *>(named(new QPlainTextEdit(this), "wxxm"));
    djr = static_cast<QComboBox *>(named(new QComboBox(this), "djr"));
    djr->setEditable(true);
    djrq = static_cast<QDateEdit *>(named(new QDateEdit(this), "djrq"));
    djrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    bz = static_cast<QLineEdit *>(named(new QLineEdit(this), "bz"));
    form->addRow(QStringLiteral("预约日期:"), yysj);
    form->addRow(QStringLiteral("时间:"), ysj);
    form->addRow(QStringLiteral("客户名称:"), khmc);
    form->addRow(QStringLiteral("车牌号码:"), cphm);
    form->addRow(QStringLiteral("联系电话:"), lxdh);
    form->addRow(QStringLiteral("预约人:"), yyr);
    form->addRow(QStringLiteral("维修项目:"), wxxm);
    form->addRow(QStringLiteral("登记人:"), djr);
    form->addRow(QStringLiteral("登记日期:"), djrq);
    form->addRow(QStringLiteral("备注:"), bz);
    auto *buttons = new QHBoxLayout;
    auto *save = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("保存[&S]"));
    auto *close = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("关闭[Esc]"));
    buttons->addWidget(save);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_wxgl_yydj_addedit::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The clock is read once, so the date and the time come from the same moment even when the
    // form opens around midnight.
    const QDateTime now = Clock::now();
    yysj->setDate(now.date());
    djrq->setDate(now.date());
    ysj->setTime(now.time());
    RunAction([&] {
        // The staff list goes in before the booking is loaded, so that filling it cannot replace
        // the stored name. As the box is editable, a name that is no longer in the list still
        // shows.
        FillComboFromTable(djr, ComboSource::staffWithRole(QStringLiteral("接车员")));
        // Leaves the lambda only; the focus is still set below.
        if (m_id == 0)
            return;
        const std::optional<Appointment> a = AppointmentOps::load(m_id);
        if (!a)
            return;
        yysj->setDate(QDate::fromString(a->yysj, QStringLiteral("yyyy-MM-dd")));
        khmc->setText(a->khmc), cphm->setText(a->cphm), yyr->setText(a->yyr), lxdh->setText(a->lxdh);
        wxxm->setPlainText(a->wxxm), djr->setCurrentText(a->djr), bz->setText(a->bz);
    });
    khmc->setFocus();
}

void TForm_wxgl_yydj_addedit::save()
{
    // A plate of blanks alone counts as empty. The check comes before anything is stored, and the
    // dialog stays open with its contents.
    if (cphm->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("车牌号码不能为空!"));
        cphm->setFocus();
        return;
    }
    Appointment a;
    a.id = m_id;
    a.yysj = yysj->date().toString(QStringLiteral("yyyy-MM-dd"));
    a.ysj = ysj->time().toString(QStringLiteral("H:mm:ss"));
    a.khmc = khmc->text().trimmed(), a.cphm = cphm->text().trimmed(), a.yyr = yyr->text().trimmed();
    a.lxdh = lxdh->text().trimmed(), a.wxxm = wxxm->toPlainText(), a.djr = djr->currentText().trimmed();
    a.djrq = djrq->date().toString(QStringLiteral("yyyy-MM-dd")), a.bz = bz->text().trimmed();
    // Becomes true only when the store has returned. If it fails, the flag stays false and the
    // dialog remains open with the typed values.
    bool saved = false;
    RunAction([&] {
        // The id that comes back replaces m_id, which was 0 for a new booking.
        m_id = AppointmentOps::save(a);
        saved = true;
    });
    if (!saved)
        return;
    // The dialog also works without a book, so the pointer is tested first.
    if (m_book)
        m_book->reloadList();
    accept();
}
