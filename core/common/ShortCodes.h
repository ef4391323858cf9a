#pragma once
// Short codes that users type instead of Chinese names: the pinyin initials
// stored in the "_jm" columns and the Wubi initials stored in "_wbjm".

#include <QByteArray>
#include <QString>

// Pinyin initials of a text: each Chinese character gives the capital
// initial of its reading (a blank for the few characters whose entry is a
// blank), symbols and characters without a reading are dropped, ASCII
// letters, digits and punctuation are kept unchanged. Pure and fast: tables
// built once, no database.
QString PinyinInitials(const QString &text);
// The same walk over GBK bytes: a byte of 0xA0 or above, or a GBK lead byte
// followed by a GBK trail byte, starts a two-byte character; every other byte
// is kept, as is a lone last byte.
QByteArray PinyinInitialsOfGbk(const QByteArray &gbk);
// The capital pinyin initial of one GBK double-byte character, ' ' for a
// blank entry, or '\0' when it has none. Level 1 of GB2312 by the boundary
// table of its pinyin order, level 2 and the GBK characters outside GB2312
// from the generated table.
char PinyinInitialOfChar(unsigned char lead, unsigned char trail);

// Wubi initials of a text: for each character the first letter of its code
// in ChinaWbM, nothing for a character the table lacks. The table is read
// once per business database and kept in memory.
QString WubiInitials(const QString &text);
// Forgets the cached ChinaWbM, so the next call reads it again (after the
// table has been filled or changed).
void InvalidateWubiCache();
