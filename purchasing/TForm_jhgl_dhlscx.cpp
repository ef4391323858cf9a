/*
 * Picks the orders variant of the history screen, which does the rest.
 */
#include "purchasing/TForm_jhgl_dhlscx.h"

TForm_jhgl_dhlscx::TForm_jhgl_dhlscx(QWidget *parent) : TForm_jhgl_rklscx(Variant::Orders, parent) {}
