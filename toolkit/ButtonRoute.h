#pragma once
// A second way into a button's action (a double click on a grid, Enter on a
// row, a shortcut key) goes through the button itself, so it can never do
// what the button may not: the button is pressed only when it is enabled,
// not hidden, and every right it was gated by (GateButton) is held.
//
//   RouteToButton(GridEh_yh, Btn_edit);       // double click edits
//   RouteToButton(GridEh_clda, BtnEdit);      // double click or Enter on a row
//   RouteToButton(f1Shortcut, Btn_back);

class QAbstractButton;
class QAbstractItemView;
class QShortcut;
class ListGrid;

// Presses the button when it may be pressed; false when it was not.
bool PressThrough(QAbstractButton *button);

// A double click on the view presses the button.
void RouteToButton(QAbstractItemView *view, QAbstractButton *button);
// A double click or Enter on a row of the grid (rowActivated) presses the button.
void RouteToButton(ListGrid *grid, QAbstractButton *button);
// The shortcut presses the button.
void RouteToButton(QShortcut *shortcut, QAbstractButton *button);
