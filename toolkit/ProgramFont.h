#pragma once
// The program's font: the Chinese face every screen and dialog is laid out
// for, at 10 points. Set by main before the first window; the screen fit
// test measures with the same font.

void ApplyProgramFont();
