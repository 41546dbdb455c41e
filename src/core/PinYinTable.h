#pragma once

// Reading tables of the CJK characters U+4E00..U+9FA5, indexed by code point - 0x4E00.
// Generated into PinYinTable.cpp by scripts/gen-pinyin.py.

inline constexpr int kPinYinFirstCodePoint = 0x4E00;
inline constexpr int kPinYinLastCodePoint = 0x9FA5;
inline constexpr int kPinYinCharacterCount = kPinYinLastCodePoint - kPinYinFirstCodePoint + 1;

// Slot 0 is a placeholder; 1.. are the distinct toneless syllables.
extern const int kPinYinSyllableCount;
extern const char* const kPinYinSyllables[];
// Number of common readings per character (0 for a few rare ones).
extern const signed char kPinYinCommonCount[kPinYinCharacterCount];
// Where each character's common readings start in kPinYinCommonCodes, in two-byte codes.
extern const unsigned short kPinYinCommonOffset[kPinYinCharacterCount];
// Two bytes per reading: a first byte below 255 is the syllable index (second byte 0),
// 255 means 255 plus the second byte.
extern const unsigned char kPinYinCommonCodes[];
// Every reading, alphabetical, joined by "|".
extern const char* const kPinYinAllReadings[kPinYinCharacterCount];
// One lower-case letter per character, the first letter of its usual reading.
extern const char kPinYinFirstLetters[kPinYinCharacterCount + 1];
