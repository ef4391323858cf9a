#pragma once
// "配件名称查询": the part-name picker. A line-entry screen opens it when
// Enter is pressed in its empty part-name edit; typing the beginning of a
// name, its pinyin initials or its Wubi initials lists the matching names of
// JCDA003, and choosing one writes it back into the opener's part-name edit
// (PartNameTarget).

#include <QDialog>

class ListGrid;
class PartNameTarget;
class QLineEdit;
class QTimer;

class TForm_jhgl_rkd_pjcx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jhgl_rkd_pjcx(QWidget *parent = nullptr);

    // The code of the opening screen ("RK_ADD", "XS_JJ_ADD", ...) and that
    // screen, which receives the chosen name.
    void setOpenMode(const QString &openMode, PartNameTarget *target);
    QString openMode() const { return m_openMode; }

    // Lists the names for the edit's text (closed for an empty text).
    // Typing asks for it only after a pause of kSearchPause ms, so a name
    // typed quickly costs one query and keys never wait for the database;
    // Enter, Down and choosing run a waiting search first.
    void search();
    bool searchPending() const;
    static constexpr int kSearchPause = 150;
    // Writes the current row's name back and closes; does nothing while the
    // list is empty.
    void choose();

    // What every opener does on Enter in its part-name edit: when the edit
    // is empty, show the picker modally for `openMode`, free it, and put the
    // focus back into the edit where the code asks for that. False when the
    // edit was not empty (the picker was not shown).
    static bool openFor(const QString &openMode, PartNameTarget *target, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void flushSearch();

    QLineEdit *pjmc;
    QTimer *m_pause;
    ListGrid *GridEh_pjmc;
    QString m_openMode;
    PartNameTarget *m_target = nullptr;
};
