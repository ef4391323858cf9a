// The report designer window driven offscreen: open, edit, preview, save
// and save as, and the template files it leaves behind.
#include "TestSupport.h"

#include "report/ReportDesigner.h"
#include "report/ReportError.h"
#include "report/TForm_Report.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace TestSupport;

namespace {

// A file that cannot be opened reads as empty bytes, so callers cannot tell it from an empty file.
// Resource paths such as ":/report/templates/jhd.grf" work here as well as paths on disk.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so earlier content never shows through behind shorter new bytes. A failure
// to open ends the whole run through qFatal, because going on without the fixture would only give
// misleading failures later.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// A template file in the Report folder, copied from the built-in purchase document.
QString sampleTemplate(const QString &name)
{
    // Each caller passes its own file name, so the copies do not collide in the Report folder that
    // the tests share.
    const QString path = QDir(ReportFolder()).filePath(name);
    QFile::remove(path);
    writeFile(path, readAll(QStringLiteral(":/report/templates/jhd.grf")));
    return path;
}

// Matches any part of the item text at any depth and takes the first hit, so the text must be
// distinctive: "PageHeader1" would also match a "PageHeader10". Making the item current is what
// fills the property grid, so this has to come before propertyCell().
void selectInTree(QWidget *form, const QString &text)
{
    auto *tree = child<QTreeWidget>(form, "tvReport");
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchContains | Qt::MatchRecursive);
    if (found.isEmpty())
        qFatal("no tree item %s", qPrintable(text));
    tree->setCurrentItem(found.first());
}

// Column 0 holds the label and column 1 the value. The returned item belongs to the grid, and
// setText() on it emits itemChanged, so to the designer it looks like an entry that was typed and
// confirmed. Look the cell up again after the selection changes, since the grid then shows another
// object.
QTableWidgetItem *propertyCell(QWidget *form, const QString &label)
{
    auto *grid = child<QTableWidget>(form, "tbProps");
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == label)
            return grid->item(r, 1);
    // qFatal does not return, so the function needs no return value on this path.
    qFatal("no property %s", qPrintable(label));
}

void click(QWidget *form, const char *name) { QTest::mouseClick(child<QPushButton>(form, QLatin1String(name)), Qt::LeftButton); }

} // namespace

// Each test builds its own form and spies, so no selection, opened file or recorded message
// carries over to the next one.
class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void openAndSaveKeepsTheFileUnchanged()
    {
        const QString path = sampleTemplate(QStringLiteral("打开.grf"));
        const QByteArray original = readAll(path);
        TForm_Report form;
        QCOMPARE(form.windowTitle(), QStringLiteral("报表设计器"));
        FileSpy files;
        // The answer must be queued before the click, because the click runs the whole open
        // handler, file dialog included, before it returns.
        files.answers << path;
        click(&form, "btnopen");
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(int(files.requests[0].kind), int(Seams::FileRequest::Kind::Open));
        QCOMPARE(files.requests[0].directory, ReportFolder());
        QCOMPARE(files.requests[0].filter, QStringLiteral("Report Files (*.grf)"));
        QCOMPARE(form.openedFile(), path);
        QCOMPARE(form.designer()->reportTemplate().bands.size(), 4);

        // The disk content is replaced between opening and saving, so the final comparison holds
        // only if 保存 writes the template kept in memory and writes it byte for byte as it was
        // read.
        writeFile(path, "changed on disk");
        click(&form, "btnsave");
        QCOMPARE(readAll(path), original);
    }

    void editedPropertiesAreSaved()
    {
        const QString path = sampleTemplate(QStringLiteral("编辑.grf"));
        // The expected result starts from the same file, gets the same two changes directly in the
        // model, and is compared as text. Any other property altered by opening, editing or saving
        // would therefore show up as well.
        ReportTemplate expected = ReportTemplate::loadFile(path);
        TForm_Report form;
        form.show();
        FileSpy files;
        files.answers << path;
        click(&form, "btnopen");

        // A value typed and confirmed.
        selectInTree(&form, QStringLiteral("lbTitle"));
        propertyCell(&form, QStringLiteral("字号"))->setText(QStringLiteral("18"));
        // A value still in its editor when 保存 is pressed is saved too.
        selectInTree(&form, QStringLiteral("PageHeader1"));
        auto *grid = child<QTableWidget>(&form, "tbProps");
        QTableWidgetItem *height = propertyCell(&form, QStringLiteral("高度(毫米)"));
        grid->setCurrentItem(height);
        // editItem() opens a line edit inside the grid's viewport, which is where it is looked up.
        // Setting the text of that editor does not change the item yet, so the 35.5 reaches the
        // file only if saving first commits the open editor.
        grid->editItem(height);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("35.5"));
        click(&form, "btnsave");

        int b, c;
        // findControl() fills in the band and control index, which are valid as subscripts only
        // when it succeeds.
        QVERIFY(expected.findControl(QStringLiteral("lbTitle"), &b, &c));
        expected.bands[b].controls[c].font.size = 18;
        expected.bands[0].height = 35.5;
        QCOMPARE(QString::fromUtf8(readAll(path)), expected.toText());
    }

    void invalidValuesAreRefused()
    {
        TForm_Report form;
        MessageSpy msgs;
        ReportDesigner *d = form.designer();
        d->selectControl(2, 0); // the page number of a new template
        QTableWidgetItem *w = propertyCell(&form, QStringLiteral("宽(毫米)"));
        // A refused value leaves three traces: one message, the old text back in the cell, and an
        // unchanged model. The message uses the property's name in the template, w, not the label
        // shown in the grid.
        w->setText(QStringLiteral("宽"));
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("属性w的值\"宽\"无效")});
        QCOMPARE(w->text(), QStringLiteral("190"));
        QCOMPARE(d->reportTemplate().bands[2].controls[0].w, 190.0);
        // The brace is never closed, so the placeholder cannot be parsed. The count of 2 includes
        // the message for the width above.
        propertyCell(&form, QStringLiteral("文本"))->setText(QStringLiteral("第{page页"));
        QCOMPARE(msgs.shown.size(), 2);
        QCOMPARE(d->reportTemplate().bands[2].controls[0].text, QStringLiteral("第{page}页/共{pages}页"));
    }

    void saveNeedsAnOpenedFileAndSaveAsWritesTheNewName()
    {
        QTemporaryDir dir;
        TForm_Report form;
        FileSpy files;
        MessageSpy msgs;
        click(&form, "btnsave"); // nothing opened: nothing happens
        QVERIFY(files.requests.isEmpty());

        // Build a small template: a report header with a text box.
        ReportDesigner *d = form.designer();
        // The new band lands at index 1, behind the selected band 0, and becomes the selection:
        // the 类型 edit and the added controls below go to it.
        d->selectBand(0);
        click(&form, "btnAddBand");
        QCOMPARE(d->reportTemplate().bands.size(), 4);
        QCOMPARE(d->reportTemplate().bands[1].kind, ReportBand::Kind::Detail);
        // The kind is entered with the word the template file uses for it.
        propertyCell(&form, QStringLiteral("类型"))->setText(QStringLiteral("reportHeader"));
        click(&form, "btnAddText");
        QCOMPARE(d->reportTemplate().bands[1].controls.size(), 1);
        propertyCell(&form, QStringLiteral("文本"))->setText(QStringLiteral("送货单 {param:gsmc}"));
        // The line is added behind the text box, as control 1. 上移 through btnUp swaps it to index
        // 0 and the selection moves with it, so btnDelete removes the line and the text box is the
        // control that remains.
        click(&form, "btnAddLine");
        click(&form, "btnUp");
        QCOMPARE(d->reportTemplate().bands[1].controls[0].kind, ReportControl::Kind::Line);
        click(&form, "btnDelete");
        QCOMPARE(d->reportTemplate().bands[1].controls.size(), 1);
        click(&form, "btnAddParam");
        auto *params = child<QTableWidget>(&form, "tbParams");
        // Column 0 of the parameter table is the name and column 1 the default; column 2 holds the
        // sample value used by the preview.
        params->item(0, 0)->setText(QStringLiteral("gsmc"));
        params->item(0, 1)->setText(QStringLiteral("默认公司"));
        QVERIFY(msgs.shown.isEmpty());

        // The chosen name has no extension. Saving adds ".grf", which is why the file is loaded
        // back under the longer name.
        const QString target = dir.filePath(QStringLiteral("送货单"));
        files.answers << target;
        click(&form, "btnsaveas");
        QCOMPARE(int(files.requests.last().kind), int(Seams::FileRequest::Kind::Save));
        const ReportTemplate saved = ReportTemplate::loadFile(target + QStringLiteral(".grf"));
        QCOMPARE(saved, d->reportTemplate());
        QCOMPARE(saved.parameters.first().defaultValue, QStringLiteral("默认公司"));
        QCOMPARE(saved.bands[1].controls[0].text, QStringLiteral("送货单 {param:gsmc}"));
        // 另存为 does not make the new file the opened one, and that is the reason 保存 below still has
        // nowhere to write.
        QVERIFY(form.openedFile().isEmpty());

        // 保存 after only 另存为 still does nothing.
        const QByteArray before = readAll(target + QStringLiteral(".grf"));
        propertyCell(&form, QStringLiteral("文本"))->setText(QStringLiteral("改了"));
        click(&form, "btnsave");
        QCOMPARE(readAll(target + QStringLiteral(".grf")), before);
        // Still only the request from 另存为: 保存 without an opened file does not fall back to a
        // dialog.
        QCOMPARE(files.requests.size(), 1);

        // A cancelled dialog writes nothing.
        files.answers << QString();
        click(&form, "btnsaveas");
        QCOMPARE(readAll(target + QStringLiteral(".grf")), before);
    }

    void brokenFileIsReportedAndTheCurrentTemplateKept()
    {
        const QString path = QDir(ReportFolder()).filePath(QStringLiteral("坏.grf"));
        writeFile(path, "TARNREPORT 1\nband kind=detail height=x\nend\n");
        TForm_Report form;
        const QString before = form.designer()->reportTemplate().toText();
        FileSpy files;
        files.answers << path;
        MessageSpy msgs;
        click(&form, "btnopen");
        QCOMPARE(msgs.shown.size(), 1);
        // Only the start of the message is compared, since the cause of the error follows it.
        QVERIFY2(msgs.lastText().startsWith(QStringLiteral("报表模板文件[%1]第2行有误").arg(QDir::toNativeSeparators(path))),
                 qPrintable(msgs.lastText()));
        // The load succeeds or fails as a whole; nothing of the broken file reaches the template
        // being edited.
        QCOMPARE(form.designer()->reportTemplate().toText(), before);
        QVERIFY(form.openedFile().isEmpty());
    }

    void previewShowsSampleValuesAndRows()
    {
        const QString path = sampleTemplate(QStringLiteral("预览.grf"));
        TForm_Report form;
        FileSpy files;
        files.answers << path;
        click(&form, "btnopen");
        ReportDesigner *d = form.designer();
        auto *params = child<QTableWidget>(&form, "tbParams");
        QCOMPARE(params->item(0, 0)->text(), QStringLiteral("gsmc"));
        // Column 2 is the sample value. Row 5 is the parameter the title prints directly behind
        // gsmc, hence the joined text 样例汽修入 库 单 expected below.
        params->item(0, 2)->setText(QStringLiteral("样例汽修"));
        params->item(5, 2)->setText(QStringLiteral("入 库 单"));
        QVERIFY2(d->previewError().isEmpty(), qPrintable(d->previewError()));
        const RenderedReport &doc = d->previewDocument();
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.pages[0].hasText(QStringLiteral("样例汽修入 库 单")));
        QVERIFY(doc.pages[0].hasText(QStringLiteral("[pjmc]"))); // sample rows show the field names
        // The preview makes up three sample rows, numbered from 1.
        QCOMPARE(doc.pages[0].textsOf(QStringLiteral("f_row")), (QStringList{"1", "2", "3"}));

        // Hiding a band in the designer takes it out of the preview.
        selectInTree(&form, QStringLiteral("ReportFooter1"));
        propertyCell(&form, QStringLiteral("可见"))->setText(QStringLiteral("0"));
        // The document is requested again after the edit instead of being read through the earlier
        // reference.
        QVERIFY(!d->previewDocument().pages[0].hasText(QStringLiteral("运费：")));
    }

    void closeDropsEditsWithoutAsking()
    {
        const QString path = sampleTemplate(QStringLiteral("关闭.grf"));
        const QByteArray original = readAll(path);
        TForm_Report form;
        form.show();
        FileSpy files;
        files.answers << path;
        MessageSpy msgs;
        click(&form, "btnopen");
        selectInTree(&form, QStringLiteral("lbTitle"));
        propertyCell(&form, QStringLiteral("字号"))->setText(QStringLiteral("20"));
        // Edits live only in memory until 保存, so closing leaves the file as it was. The dialog
        // ends as Rejected and shows no question.
        click(&form, "RzBitBtn1");
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(readAll(path), original);

        // A second form is needed because the first is already closed; Escape has to close the
        // window just as the button does.
        TForm_Report again;
        again.show();
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
    }
};

// Generates main() with an application object and runs the private slots. The class is declared in
// a .cpp file, so its moc output must be included after it.
QTEST_MAIN(TestReportDesigner)
#include "tst_report_designer.moc"
