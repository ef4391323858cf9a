// The main-window picture: the chosen file is copied into the picture
// folder and recorded for the workstation; a failed copy records nothing and
// says so; only a plain file name is stored and read; the style procedure
// changes the workstation's newest picture only.
#include "TestSupport.h"

#include "shell/admin/PictureOps.h"
#include "shell/admin/TForm_sjwh_zctbjtp.h"
#include "core/common/LoginContext.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {
// The default condition counts the whole table. The condition becomes part of the SQL text, while
// values are bound to its question marks in order.
int rows(const QString &cond = QStringLiteral("1=1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM FZ002 WHERE %1").arg(cond), values).toInt();
}

// Opening for writing empties an existing file, so a second call with the same name replaces the
// content. A short write ends the run, so no test continues with a damaged source.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that is missing or cannot be opened reads as empty, so callers compare with non-empty
// content to prove that it exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// One database and one login serve all tests here; init empties the table and the picture folder
// before each test and each data row, so they do not depend on their order.
class TestMainPicture : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;
    // Chosen files come from here, apart from the picture folder, so a file found there must have
    // been copied by the save.
    QTemporaryDir m_source;

private slots:
    void initTestCase()
    {
        initEnvironment();
        // Created here and not with the test object, because initEnvironment has to run first.
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx19@"});
        loginAs("店长", "boss");
        // Set after the login so that these fixed values stand. Saved rows carry them, and the
        // style procedure finds its row by them.
        LoginContext().ComputerName = "DESK-1";
        LoginContext().ComputerIP = "10.0.0.1";
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        Sql::exec("DELETE FROM FZ002");
        QDir(PictureOps::pictureFolder()).removeRecursively();
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "shop.jpg" << true;
        QTest::newRow("chinese") << "门店.bmp" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("up a folder") << "../evil.jpg" << false;
        // A backslash is an ordinary file name character on Linux, yet it is refused on every
        // platform.
        QTest::newRow("backslash") << "..\\evil.jpg" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(PictureOps::isPlainFileName(name), plain);
        // For a refused name storedFile gives an empty path, so no location outside the folder is
        // ever built from it.
        QCOMPARE(PictureOps::storedFile(PictureOps::Kind::Picture, name).isEmpty(), !plain);
        if (plain)
            QCOMPARE(QFileInfo(PictureOps::storedFile(PictureOps::Kind::Picture, name)).absolutePath(),
                     QFileInfo(PictureOps::pictureFolder()).absoluteFilePath());
    }

    // Picture then background chosen; the picture's save stores the
    // picture's own file under its name; the same name saved again keeps the
    // first file and adds a row.
    void savesCopyAndRow()
    {
        const QString picture = writeFile(m_source.path(), "shop.jpg", "first");
        const QString background = writeFile(m_source.path(), "wall.bmp", "texture");
        TForm_sjwh_zctbjtp w;
        FileSpy files;
        // Answers are used in click order: Btn_xz gets the picture and Btn_xzbj the background.
        files.answers << picture << background;
        MessageSpy spy;
        clickButton(&w, "Btn_xz");
        clickButton(&w, "Btn_xzbj");
        // Choosing the background afterwards must not replace the picture's path.
        QCOMPARE(inputText(&w, "image_path"), picture);
        child<QRadioButton>(&w, "R_4")->setChecked(true);
        clickButton(&w, "Btn_bc");
        QCOMPARE(spy.lastText(), QStringLiteral("图片保存成功！"));
        // The file on disk gets the prefix QJTP, or BJTP for a background, while the row keeps the
        // plain name; a picture and a background of the same name therefore do not collide.
        QCOMPARE(readFile(QDir(PictureOps::pictureFolder()).filePath("QJTPshop.jpg")), QByteArray("first"));
        QCOMPARE(rows("name = 'shop.jpg' AND bs = '1' AND zt = '4' AND c_name = 'DESK-1' AND c_ip = '10.0.0.1' AND SOFT_ZFDMC = 'MORVIX'"), 1);
        clickButton(&w, "Btn_bcbj");
        QCOMPARE(readFile(QDir(PictureOps::pictureFolder()).filePath("BJTPwall.bmp")), QByteArray("texture"));
        QCOMPARE(rows("name = 'wall.bmp' AND bs = '2'"), 1);

        // The window still holds the same path, so the second save meets new content under a name
        // already stored: the copy keeps "first" and the rows go from 1 to 2.
        writeFile(m_source.path(), "shop.jpg", "second");
        clickButton(&w, "Btn_bc");
        QCOMPARE(readFile(QDir(PictureOps::pictureFolder()).filePath("QJTPshop.jpg")), QByteArray("first"));
        QCOMPARE(rows("name = 'shop.jpg'"), 2);
    }

    // A copy that fails records nothing and says why.
    void failedCopyInsertsNothing_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::newRow("source gone") << true;
        QTest::newRow("target taken by a folder") << false;
    }
    void failedCopyInsertsNothing()
    {
        QFETCH(bool, sourceGone);
        const QString picture = writeFile(m_source.path(), "gone.jpg", "x");
        TForm_sjwh_zctbjtp w;
        FileSpy files;
        files.answers << picture;
        clickButton(&w, "Btn_xz");
        // The file is removed only after it was chosen. In the other case a folder takes the
        // target name QJTPgone.jpg, so no file can be written there.
        if (sourceGone)
            QFile::remove(picture);
        else
            QDir(PictureOps::pictureFolder()).mkpath("QJTPgone.jpg");
        // Created after the choice, so the single message counted below comes from the save.
        MessageSpy spy;
        clickButton(&w, "Btn_bc");
        QCOMPARE(rows(), 0);
        QCOMPARE(spy.shown.size(), 1);
        QVERIFY(spy.lastText() != QStringLiteral("图片保存成功！"));
        // The reason differs between the two cases, so only the fixed part of the text is checked.
        QVERIFY(spy.lastText().contains(QStringLiteral("图片未保存")));
    }

    void emptyChoiceIsRefused()
    {
        TForm_sjwh_zctbjtp w;
        MessageSpy spy;
        // Neither file was chosen, and each button refuses on its own, hence the same message
        // twice.
        clickButton(&w, "Btn_bc");
        clickButton(&w, "Btn_bcbj");
        QCOMPARE(spy.texts(), (QStringList{"请选择你要保存的图片！", "请选择你要保存的图片！"}));
        QCOMPARE(rows(), 0);
    }

    // The style goes to the workstation's newest picture row only: found by
    // name or by address; background rows and other workstations keep theirs.
    void styleProcedure()
    {
        QCOMPARE(PictureOps::P_FZ002_update("3"), 0); // no picture: nothing changes
        // Every row starts with style '1', so a change to '5' stands out. Rows are added one after
        // another, which makes the later ones newer.
        const auto add = [](const QString &bs, const QString &cName, const QString &cIp) {
            return Sql::insertReturningId("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('a', ?, '1', ?, ?, 'MORVIX') RETURNING id",
                                          {bs, cName, cIp});
        };
        const qint64 older = add("1", "DESK-1", "10.0.0.1");
        // Matches by address only, yet it must win over the older row that matches by both. The
        // next two rows are newer still, but one is a background and the other belongs to another
        // workstation.
        const qint64 newest = add("1", "RENAMED", "10.0.0.1");
        const qint64 texture = add("2", "DESK-1", "10.0.0.1");
        const qint64 other = add("1", "DESK-2", "10.0.0.2");
        TForm_sjwh_zctbjtp w;
        MessageSpy spy;
        child<QRadioButton>(&w, "R_5")->setChecked(true);
        clickButton(&w, "Btn_bcsz");
        QCOMPARE(spy.lastText(), QStringLiteral("图片设置保存成功！"));
        const auto zt = [](qint64 id) { return Sql::scalar("SELECT zt FROM FZ002 WHERE id = ?", {id}).toString(); };
        QCOMPARE(zt(newest), QStringLiteral("5"));
        QCOMPARE(zt(older), QStringLiteral("1"));
        QCOMPARE(zt(texture), QStringLiteral("1"));
        QCOMPARE(zt(other), QStringLiteral("1"));
    }
};

// Supplies main and a QApplication for the widgets; the include below brings in the generated code
// for the class above.
QTEST_MAIN(TestMainPicture)
#include "tst_main_picture.moc"
