#pragma once
// The repair data window "维修数据定义": one tab per repair value list
// (fees, rates, work teams, categories, modes, trades, vehicle classes with
// their models, brands, kinds of use, colours, insurers, warranty makers),
// each with its list, input boxes and save, edit and delete buttons.
//
// Edit and delete act on the row the user chose (double click, click or the
// keys); the lists keep that row chosen when they are read again, and a
// chosen row that is gone must be chosen anew.

#include <QDialog>
#include <QList>

class ListGrid;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TForm_wxgl_wxsjdy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_wxgl_wxsjdy(QWidget *parent = nullptr);
    ~TForm_wxgl_wxsjdy() override;

    // Loads every list of the shop (the models follow the chosen class).
    void FormShow();

    // What a tab's list is and does.
    enum class Kind {
        Plain, // mc alone
        Fee,   // mc and its amount in bs
        Team,  // mc and its commission ratio in bs
        Rate,  // mc a rate, mr the default flag
        Class, // vehicle classes (models below them)
        Model, // the models of the chosen class
    };
    struct Tab {
        QString list; // lb
        Kind kind = Kind::Plain;
        QWidget *page = nullptr;
        ListGrid *grid = nullptr;
        QLineEdit *name = nullptr;  // name, or the rate
        QLineEdit *value = nullptr; // amount or ratio
        QLineEdit *deflt = nullptr; // default flag of a rate
        QPushButton *save = nullptr;
        QPushButton *edit = nullptr;
        QPushButton *del = nullptr;
        qint64 chosen = 0; // id of the row the user chose; 0 none
        bool loading = false;
    };

    void saveClick(Tab &t);
    void editClick(Tab &t);
    void delClick(Tab &t);
    // The tab of a list name ("车型" gives the models).
    Tab &tab(const QString &list);
    QTabWidget *pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tab &addTab(const QString &key, const QString &list, Kind kind, const QString &nameBox, const QString &nameCaption,
                const QString &valueBox = QString(), const QString &valueCaption = QString());
    void wire(Tab &t);
    void reload(Tab &t);
    void showClass();
    void copyRowIntoBoxes(Tab &t);
    qint64 currentId(const Tab &t) const;
    QString gridTitle(const Tab &t) const;

    void savePlain(Tab &t);
    void editPlain(Tab &t);
    void saveFeeOrTeam(Tab &t);
    void editFeeOrTeam(Tab &t);
    void saveRate(Tab &t);
    void editRate(Tab &t);
    bool checkRate(Tab &t);
    void saveModel();
    void editModel();

    QTabWidget *m_pages;
    QList<Tab *> m_tabs;
    Tab *m_classes = nullptr;
    Tab *m_models = nullptr;
    QLineEdit *m_fl = nullptr;
};
