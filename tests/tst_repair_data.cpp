// The repair data window: plain lists, fees, work teams, the three rate
// lists with their one default, vehicle classes with their models, the key
// filters and the chosen row, driven offscreen and checked in the database.
#include "TestSupport.h"

#include "repair/RepairDataOps.h"
#include "repair/TForm_wxgl_wxsjdy.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace TestSupport;
using Tab = TForm_wxgl_wxsjdy::Tab;

namespace {

void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// The list's entries of the shop as "mc" or "mc|bs|mr", in id order.
QStringList entries(const QString &list, bool withValues = false)
{
    SqlQuery q;
    q.run("SELECT mc, bs, mr FROM WXGL006 WHERE SOFT_ZFDMC = 'MORVIX' AND lb = ? ORDER BY id", {list});
    QStringList out;
    while (q.next())
        out << (withValues ? q.text(0) + "|" + q.text(1) + "|" + q.text(2) : q.text(0));
    return out;
}

QStringList shown(const ListGrid *grid)
{
    QStringList out;
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "mc");
    return out;
}

qint64 add(const QString &list, const QString &mc, const QString &mr = "0", qint64 glid = 0)
{
    const qint64 id = RepairDataOps::addEntry(list, mc, QString(), glid);
    if (mr == "1")
        Sql::exec("UPDATE WXGL006 SET mr = '1' WHERE id = ?", {id});
    return id;
}

void doubleClickRow(Tab &t, int row)
{
    t.grid->setCurrentRow(row);
    emit t.grid->rowActivated(row);
}

// A single click on a row, also on the row that is already current.
void clickRow(Tab &t, int row)
{
    const QModelIndex i = t.grid->model()->index(row, 0);
    t.grid->setCurrentRow(row);
    emit t.grid->clicked(i);
}

} // namespace

class TestRepairData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx843@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        Sql::exec("DELETE FROM WXGL006");
        // Another shop's entries never show and are never touched.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, mr, SOFT_ZFDMC) VALUES ('税率', '0.06', '1', 'OTHER'), "
                  "('维修类别', '别店类别', '0', 'OTHER')");
    }

    void numberEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("fraction") << "0.17" << true << "0.17";
        QTest::newRow("whole") << "50" << true << "50";
        QTest::newRow("blanks around") << " 0.13 " << true << "0.13";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        QTest::newRow("negative") << "-2" << true << "-2";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("one point") << "." << false << "";
        QTest::newRow("two points") << ".." << false << "";
        QTest::newRow("lone minus") << "-" << false << "";
        QTest::newRow("minus inside") << "1-2" << false << "";
        QTest::newRow("letters") << "abc" << false << "";
    }
    void numberEntry()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        const std::optional<Decimal> d = RepairDataOps::NumberEntry(typed);
        QCOMPARE(d.has_value(), ok);
        if (ok)
            QCOMPARE(*d, Decimal::parse(value).value());
    }

    // Showing the window reads every list of the shop, in the order entered.
    void showsTheShopsLists()
    {
        add("维修类别", "保养");
        add("维修类别", "钣金");
        add("保险公司", "甲保险");
        TForm_wxgl_wxsjdy w;
        w.show();
        QCOMPARE(w.pages()->count(), 14);
        QCOMPARE(w.pages()->tabText(0), QString("附加费用"));
        QCOMPARE(w.pages()->tabText(13), QString("管理费率"));
        QCOMPARE(shown(w.tab("维修类别").grid), QStringList({"保养", "钣金"}));
        QCOMPARE(shown(w.tab("保险公司").grid), QStringList({"甲保险"}));
        QCOMPARE(shown(w.tab("税率").grid), QStringList());
    }

    // A plain list: blank names refused, names kept as typed, edits on the
    // double-clicked row, deletes after the question.
    void plainList()
    {
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("维修方式");
        QCOMPARE(t.name->objectName(), QString("wxfs"));
        t.name->setText("   ");
        click(t.save);
        QCOMPARE(msgs.lastText(), QString("请输入您要保存的[维修方式]名称!"));
        QCOMPARE(entries("维修方式"), QStringList());

        for (const char *name : {"  小修", "大修", "保养"}) {
            t.name->setText(name);
            click(t.save);
            QCOMPARE(t.name->text(), QString());
        }
        QCOMPARE(entries("维修方式"), QStringList({"  小修", "大修", "保养"}));
        QCOMPARE(shown(t.grid), entries("维修方式"));

        // No row chosen yet: edit asks for a double click.
        t.name->setText("中修");
        click(t.edit);
        QCOMPARE(msgs.lastText(), QString("请双击选择您要修改的[维修方式]名称!"));
        doubleClickRow(t, 1);
        QCOMPARE(t.name->text(), QString("大修"));
        t.name->clear();
        click(t.edit);
        QCOMPARE(msgs.lastText(), QString("请双击选择您要修改的[维修方式]名称!"));
        t.name->setText("中修");
        click(t.edit);
        QCOMPARE(entries("维修方式"), QStringList({"  小修", "中修", "保养"}));
        QCOMPARE(shown(t.grid), entries("维修方式"));

        t.grid->setCurrentRow(2);
        msgs.answers << false;
        click(t.del);
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QCOMPARE(entries("维修方式").size(), 3);
        click(t.del); // Yes
        QCOMPARE(entries("维修方式"), QStringList({"  小修", "中修"}));
        QCOMPARE(shown(t.grid), entries("维修方式"));
    }

    // Edit acts on the chosen row even after the list has been read again
    // with other rows in it; a chosen row that was deleted is chosen no more.
    void editActsOnChosenRow()
    {
        MessageSpy msgs;
        const qint64 first = add("车身颜色", "甲");
        for (const char *name : {"乙", "丙"})
            add("车身颜色", name);
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("车身颜色");
        doubleClickRow(t, 2); // 丙
        QCOMPARE(t.name->text(), QString("丙"));
        // Another workstation deletes 甲; this one adds 丁, which reads the
        // list again: 丙 is now the second row, 丁 the third.
        RepairDataOps::deleteEntry(first);
        t.name->setText("丁");
        click(t.save);
        QCOMPARE(shown(t.grid), QStringList({"乙", "丙", "丁"}));
        QCOMPARE(t.grid->currentRow(), 1);
        t.name->setText("白");
        click(t.edit);
        QCOMPARE(entries("车身颜色"), QStringList({"乙", "白", "丁"}));

        // Deleting the chosen row leaves nothing chosen: the cursor moves
        // onto 丁, but an edit must not change it.
        click(t.del);
        QCOMPARE(entries("车身颜色"), QStringList({"乙", "丁"}));
        t.name->setText("黑");
        click(t.edit);
        QCOMPARE(msgs.lastText(), QString("请双击选择您要修改的[车身颜色]名称!"));
        QCOMPARE(entries("车身颜色"), QStringList({"乙", "丁"}));
    }

    void fees()
    {
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("附加费用");
        QCOMPARE(t.name->objectName(), QString("fymc"));
        QCOMPARE(t.value->objectName(), QString("je"));
        t.value->setText("50");
        click(t.save);
        QCOMPARE(msgs.lastText(), QString("请输入您要保存的[费用名称]!"));
        t.name->setText("拖车费");
        for (const char *bad : {"", "..", "-"}) {
            t.value->setText(bad);
            click(t.save);
            QCOMPARE(msgs.lastText(), QString("无效的费用金额,请重新输入!"));
        }
        QCOMPARE(entries("附加费用"), QStringList());
        t.value->setText("50");
        click(t.save);
        t.name->setText("洗车费");
        t.value->setText("12.345");
        click(t.save);
        QCOMPARE(entries("附加费用", true), QStringList({"拖车费|50.00|0", "洗车费|12.35|0"}));
        QVERIFY(t.name->text().isEmpty() && t.value->text().isEmpty());

        doubleClickRow(t, 0);
        QCOMPARE(t.name->text(), QString("拖车费"));
        QCOMPARE(t.value->text(), QString("50.00"));
        t.value->setText("80.5");
        click(t.edit);
        QCOMPARE(entries("附加费用", true), QStringList({"拖车费|80.50|0", "洗车费|12.35|0"}));
    }

    void workTeams()
    {
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("维修班组");
        t.name->setText("一组");
        t.value->setText(".");
        click(t.save);
        QCOMPARE(msgs.lastText(), QString("无效的提成比率,请重新输入!"));
        t.value->setText("0.1");
        click(t.save);
        QCOMPARE(entries("维修班组", true), QStringList({"一组|0.1|0"}));

        doubleClickRow(t, 0);
        t.name->setText("机修一组");
        t.value->setText("0.15");
        click(t.edit);
        QCOMPARE(entries("维修班组", true), QStringList({"机修一组|0.15|0"}));
        QCOMPARE(t.grid->text("mc"), QString("机修一组"));
        QCOMPARE(t.grid->text("bs"), QString("0.15"));
        // A ratio that is no number is refused on edit too.
        doubleClickRow(t, 0);
        t.value->setText("-");
        click(t.edit);
        QCOMPARE(msgs.lastText(), QString("无效的提成比率,请重新输入!"));
        QCOMPARE(entries("维修班组", true), QStringList({"机修一组|0.15|0"}));
    }

    void rateRefusals_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("deflt");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty rate") << "" << "0" << "请输入您要保存的[税率]!";
        QTest::newRow("one point") << "." << "0" << "无效的税率,请重新输入!";
        QTest::newRow("two points") << ".." << "0" << "无效的税率,请重新输入!";
        QTest::newRow("lone minus") << "-" << "0" << "无效的税率,请重新输入!";
        QTest::newRow("default 2") << "0.17" << "2" << "[默认]只能为 1 或 0 ";
        QTest::newRow("empty default") << "0.17" << "" << "[默认]只能为 1 或 0 ";
    }
    void rateRefusals()
    {
        QFETCH(QString, rate);
        QFETCH(QString, deflt);
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("税率");
        t.name->setText(rate);
        t.deflt->setText(deflt);
        click(t.save);
        QTEST(msgs.lastText(), "message");
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(entries("税率"), QStringList());
    }

    void addRateWithDefault_data()
    {
        QTest::addColumn<bool>("hadDefault");
        QTest::addColumn<QString>("deflt");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("yes: the new rate is the default") << true << "1" << true << true
                                                          << QStringList{"0.13||0", "0.17||1"};
        QTest::newRow("no: the old default stays") << true << "1" << false << true << QStringList{"0.13||1", "0.17||0"};
        QTest::newRow("first default, no question") << false << "1" << true << false
                                                    << QStringList{"0.13||0", "0.17||1"};
        QTest::newRow("not default") << true << "0" << true << false << QStringList{"0.13||1", "0.17||0"};
    }
    void addRateWithDefault()
    {
        QFETCH(bool, hadDefault);
        QFETCH(QString, deflt);
        QFETCH(bool, answer);
        add("税率", "0.13", hadDefault ? "1" : "0");
        MessageSpy msgs;
        msgs.answers << answer;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("税率");
        t.name->setText("0.17");
        t.deflt->setText(deflt);
        click(t.save);
        QFETCH(bool, asked);
        QCOMPARE(msgs.shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(msgs.lastText(), QString("税率中己经有一个默认值,你是把新增项设为默认值还是保留还有默认值?\n\n"
                                              "是-新增项设为默认值  否-保留还有默认值"));
            QVERIFY(msgs.shown.last().yesNo);
        }
        QTEST(entries("税率", true), "after");
        QCOMPARE(t.name->text(), QString("0.17")); // the boxes keep their text
        QCOMPARE(Sql::scalar("SELECT mr FROM WXGL006 WHERE SOFT_ZFDMC = 'OTHER' AND lb = '税率'").toString(), QString("1"));
    }

    // Editing rates: the default entry itself asks nothing; making another
    // entry the default clears only its own list's default.
    void editRates()
    {
        const qint64 old = add("管理费率", "0.05", "1");
        add("管理费率", "0.08");
        add("工时费率", "0.1", "1");
        add("税率", "0.13", "1");
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab("管理费率");
        QCOMPARE(t.deflt->objectName(), QString("glmr"));

        doubleClickRow(t, 0);
        QCOMPARE(t.name->text(), QString("0.05"));
        QCOMPARE(t.deflt->text(), QString("1"));
        t.name->setText("0.06");
        click(t.edit);
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(entries("管理费率", true), QStringList({"0.06||1", "0.08||0"}));

        doubleClickRow(t, 1);
        t.deflt->setText("1");
        msgs.answers << true;
        click(t.edit);
        QCOMPARE(msgs.lastText(), QString("管理费率中己经有一个默认值,您是否把你正在修改的此项设为默认值?\n\n"
                                          "是-设为默认值  否-不设为默认值"));
        QCOMPARE(entries("管理费率", true), QStringList({"0.06||0", "0.08||1"}));
        QCOMPARE(entries("工时费率", true), QStringList({"0.1||1"}));
        QCOMPARE(entries("税率", true), QStringList({"0.13||1"}));

        // No: the edited entry is stored without the default.
        t.grid->setCurrentRow(0);
        QCOMPARE(t.chosen, old);
        t.name->setText("0.07");
        t.deflt->setText("1");
        msgs.answers << false;
        click(t.edit);
        QCOMPARE(entries("管理费率", true), QStringList({"0.07||0", "0.08||1"}));
        // Default "0" on the default entry leaves the list without one.
        doubleClickRow(t, 1);
        t.deflt->setText("0");
        click(t.edit);
        QCOMPARE(entries("管理费率", true), QStringList({"0.07||0", "0.08||0"}));
    }

    // Another workstation made a default after this one looked: storing a
    // new default still leaves exactly one.
    void oneDefaultWhenAnotherWorkstationAddedOne()
    {
        QVERIFY(!RepairDataOps::hasDefault("工时费率"));
        Sql::exec("INSERT INTO WXGL006 (lb, mc, mr, SOFT_ZFDMC) VALUES ('工时费率', '0.2', '1', 'MORVIX')");
        const qint64 id = RepairDataOps::addRate("工时费率", "0.3", true);
        QCOMPARE(entries("工时费率", true), QStringList({"0.2||0", "0.3||1"}));
        const qint64 other = add("工时费率", "0.4", "1"); // again behind this one's back
        RepairDataOps::updateRate(id, "工时费率", "0.35", true);
        QCOMPARE(entries("工时费率", true), QStringList({"0.2||0", "0.35||1", "0.4||0"}));
        QVERIFY(RepairDataOps::hasDefault("工时费率", other));
        QVERIFY(!RepairDataOps::hasDefault("工时费率", id));
    }

    void classesAndModels()
    {
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &classes = w.tab("车型分类");
        Tab &models = w.tab("车型");
        auto *fl = child<QLineEdit>(&w, "fl");
        QCOMPARE(models.name->objectName(), QString("cx"));
        QCOMPARE(models.save->text(), QString("保存[&A]"));
        models.name->setText("小车");
        click(models.save);
        QCOMPARE(msgs.lastText(), QString("请先定义[车型分类],然后才能定义车型!"));
        QCOMPARE(entries("车型"), QStringList());

        for (const char *name : {"轿车", "货车"}) {
            classes.name->setText(name);
            click(classes.save);
        }
        QCOMPARE(entries("车型分类"), QStringList({"轿车", "货车"}));
        classes.grid->setCurrentRow(0);
        QCOMPARE(fl->text(), QString("轿车"));
        models.name->clear();
        click(models.save);
        QCOMPARE(msgs.lastText(), QString("请输入您要保存的[车型]名称!"));
        for (const char *name : {"两厢", "三厢"}) {
            models.name->setText(name);
            click(models.save);
        }
        classes.grid->setCurrentRow(1);
        QCOMPARE(fl->text(), QString("货车"));
        QCOMPARE(shown(models.grid), QStringList());
        models.name->setText("厢式");
        click(models.save);
        QCOMPARE(shown(models.grid), QStringList({"厢式"}));

        classes.grid->setCurrentRow(0);
        QCOMPARE(shown(models.grid), QStringList({"两厢", "三厢"}));
        // A model is renamed as typed, on the model row chosen.
        models.grid->setCurrentRow(1);
        models.name->setText("三厢车");
        click(models.edit);
        QCOMPARE(shown(models.grid), QStringList({"两厢", "三厢车"}));

        // Deleting a class takes its models along and no other class's.
        msgs.answers << true;
        click(classes.del);
        QCOMPARE(msgs.lastText(), QString("是否确认删除此[车型分类],同时将删除此分类下属的车型!"));
        QCOMPARE(entries("车型分类"), QStringList({"货车"}));
        QCOMPARE(entries("车型"), QStringList({"厢式"}));
        QCOMPARE(fl->text(), QString("货车"));
        QCOMPARE(shown(models.grid), QStringList({"厢式"}));

        // The class left shows its models but nobody chose it: deleting
        // asks for a choice first and deletes nothing.
        click(classes.del);
        QCOMPARE(msgs.lastText(), QString("请先选择您要删除的记录!"));
        QCOMPARE(entries("车型分类"), QStringList({"货车"}));
        QCOMPARE(entries("车型"), QStringList({"厢式"}));
        clickRow(classes, 0);
        click(classes.del);
        QCOMPARE(entries("车型"), QStringList());
        QCOMPARE(fl->text(), QString());
    }

    // With no row chosen, delete asks for a choice and deletes nothing, on
    // every kind of list; the list shows no row as chosen.
    void deleteWithoutChoiceDeletesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("plain list") << "维修类别";
        QTest::newRow("fees") << "附加费用";
        QTest::newRow("rates") << "税率";
        QTest::newRow("classes") << "车型分类";
    }
    void deleteWithoutChoiceDeletesNothing()
    {
        QFETCH(QString, list);
        add(list, "1");
        add(list, "2");
        MessageSpy msgs;
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab(list);
        if (list != "车型分类")
            QVERIFY(!t.grid->selectionModel()->hasSelection());
        click(t.del);
        QCOMPARE(msgs.texts(), QStringList({"请先选择您要删除的记录!"}));
        QVERIFY(!msgs.shown.last().yesNo);
        QCOMPARE(entries(list), QStringList({"1", "2"}));

        // Chosen by a click, the row is deleted after the question.
        msgs.shown.clear();
        clickRow(t, 1);
        click(t.del);
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(entries(list), QStringList({"1"}));
        // The chosen row is gone: nothing is chosen, nothing more is deleted.
        msgs.shown.clear();
        click(t.del);
        QCOMPARE(msgs.texts(), QStringList({"请先选择您要删除的记录!"}));
        QCOMPARE(entries(list), QStringList({"1"}));
    }

    // The amount, ratio and rate boxes take a number's keys only; the
    // default boxes digits only.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("defaultBox");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("rate") << "税率" << false << "1.2.3-a" << "1.23";
        QTest::newRow("minus before the point") << "工时费率" << false << "-0.5" << "-0.5";
        QTest::newRow("fee amount") << "附加费用" << false << "5x0.0,5" << "50.05";
        QTest::newRow("ratio") << "维修班组" << false << "0..1%" << "0.1";
        QTest::newRow("default box") << "管理费率" << true << "1a.-0 " << "10";
    }
    void keyFilters()
    {
        QFETCH(QString, list);
        QFETCH(bool, defaultBox);
        QFETCH(QString, keys);
        TForm_wxgl_wxsjdy w;
        w.show();
        Tab &t = w.tab(list);
        QLineEdit *box = defaultBox ? t.deflt : (t.kind == TForm_wxgl_wxsjdy::Kind::Rate ? t.name : t.value);
        QTest::keyClicks(box, keys);
        QTEST(box->text(), "result");
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), before.chopped(1));
    }

    void registeredForTheMenu()
    {
        QVERIFY(ScreenRegistry::instance().has("TForm_wxgl_wxsjdy"));
        std::unique_ptr<QWidget> w(ScreenRegistry::instance().create("TForm_wxgl_wxsjdy", {}));
        QCOMPARE(w->windowTitle(), QString("维修数据定义"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestRepairData)
#include "tst_repair_data.moc"
