#pragma once
// The plate drop list of the card screens: while the plate box has the
// focus, typing lists the shop's vehicles (KHGL003) whose plate or plate
// initials contain the text, in plate order (VehicleOps::plateSource, once
// typing pauses), in a grid under the box
// (hidden when nothing matches or the text is empty). Down enters the list;
// a double click or Enter takes the row: `picked` is emitted with the grid
// still on that row, then the list hides and the focus returns to the box.

#include <QObject>

class ListGrid;
class QLineEdit;
class TypingPause;

class PlateDropList : public QObject {
    Q_OBJECT
public:
    PlateDropList(QLineEdit *plate, const QString &gridName, QWidget *screen);

    ListGrid *grid() const { return m_grid; }
    bool isShown() const;
    // Hides the list and puts the focus on the plate box.
    void hide();

signals:
    void picked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(const QString &text);

    QLineEdit *m_plate;
    ListGrid *m_grid;
    TypingPause *m_pause; // typing searches after a pause; Down runs a waiting search first
};
