/*
 * Builds a cash journal for a span of dates, shows it as text and prints it. Btn_tjClick keeps the
 * built journal in m_journal, and RzBitBtn1Click prints from that copy without building again, so
 * changing the dates after a run does not change the printout. The first showing of the window
 * presets the dates through FormShow.
 */
#include "accounts/TForm_tjbb_zjlsz.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "report/ReportPrinter.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_tjbb_zjlsz::TForm_tjbb_zjlsz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_zjlsz"));
    setWindowTitle(QStringLiteral("资金流水帐"));
    rq1 = new DateCheckEdit(QStringLiteral("rq1"), this);
    rq2 = new DateCheckEdit(QStringLiteral("rq2"), this);
    RzMemo = new QPlainTextEdit(this);
    RzMemo->setObjectName(QStringLiteral("RzMemo"));
    RzMemo->setReadOnly(true);
    // A wrapped line would break the column alignment, so long lines scroll sideways instead.
    RzMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    RzMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The lines are laid out in GBK byte widths: a font whose Chinese
    // characters are twice as wide as the Latin ones keeps them aligned.
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans Mono CJK SC"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    RzMemo->setFont(font);
    Btn_tj = MakeButton(this, QStringLiteral("Btn_tj"), QStringLiteral("统计[F1]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("打印[&P]"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[Esc]"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("业务日期:")));
    top->addWidget(rq1);
    top->addWidget(new QLabel(QStringLiteral("日期至:")));
    top->addWidget(rq2);
    top->addWidget(Btn_tj);
    top->addWidget(RzBitBtn1);
    top->addWidget(Btn_close);
    top->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(RzMemo, 1);
    resize(1000, 640);

    connect(Btn_tj, &QPushButton::clicked, this, [this] { Btn_tjClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, Btn_tj);
}

void TForm_tjbb_zjlsz::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. m_shown covers the other case, hide() and show() by the program, so dates the user
    // has set are not put back to today.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_tjbb_zjlsz::FormShow()
{
    const QDate today = Clock::today();
    rq1->setDate(today);
    rq1->setChecked(true);
    rq2->setDate(today);
    rq2->setChecked(false);
}

void TForm_tjbb_zjlsz::Btn_tjClick()
{
    RzMemo->clear();
    const std::optional<QDate> from = rq1->limit(), to = rq2->limit();
    RunAction([&] {
        CashJournal j = CashJournalOps::build(from, to);
        RzMemo->setPlainText(CashJournalOps::memoLines(j).join(QLatin1Char('\n')));
        // The move comes last because memoLines still has to read j; after it j must not be used.
        m_journal = std::move(j);
    });
}

void TForm_tjbb_zjlsz::RzBitBtn1Click()
{
    // m_journal is empty until a first build has succeeded, and dereferencing an empty optional is
    // undefined, so the click ends here.
    if (!m_journal)
        return;
    ReportPrinter::output(CashJournalOps::printReport(*m_journal));
}
