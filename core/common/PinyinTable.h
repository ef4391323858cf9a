#pragma once
// Pinyin initials of the GBK double-byte positions outside the level-1 rows
// of GB2312, generated from ICU's Han-to-Latin transliteration by
// scripts/gen_pinyin_table.cpp. Row = lead byte 0x81..0xFE, column = trail
// byte 0x40..0xFE; each entry a capital letter, ' ' (blank) or '.' (none).

constexpr int kGbkLeadFirst = 0x81;
constexpr int kGbkLeadCount = 0xFE - 0x81 + 1;
constexpr int kGbkTrailFirst = 0x40;
constexpr int kGbkTrailCount = 0xFE - 0x40 + 1;

extern const char *const kGbkPinyinRows[kGbkLeadCount];
