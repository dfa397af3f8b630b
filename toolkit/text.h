#pragma once
// Text and number operations with the exact rules the program relies on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

// Removes the space character (32) at both ends; tabs and other white space stay.
std::string TrimSpaces(std::string_view text);
// ASCII letters to upper case; every other byte unchanged.
std::string UCase(std::string_view text);
// Part of a text: start counted from 1, optional length; empty past the end.
// Throws RuntimeError for a start below 1 or a negative length.
std::string Mid(std::string_view text, int32_t start, std::optional<int32_t> length = {});
// Length as a 16-bit signed value; throws RuntimeError when it does not fit.
int16_t Len16(std::string_view text);

// Strict text to 32-bit integer: optional blanks (space, tab), an optional sign (+ or -),
// one or more decimal digits, optional blanks, and nothing else. Throws RuntimeError on
// anything else, the empty text included, and on a value outside the 32-bit range.
int32_t StrictToInt32(std::string_view text);
// Whether StrictToInt32 would take the text.
std::optional<int32_t> TryStrictToInt32(std::string_view text);

// Nearest 16-bit integer, halves to even; saturates outside -32768..32767 (NaN gives 0).
int16_t ToInt16(double value);
double Floor(double value);
// The number at the start of a text: leading blanks, an optional sign, digits with an
// optional fraction and exponent; 0 when there is none.
double Val(std::string_view text);
// A whole number as decimal text: a minus sign when negative, no blank, no separator.
std::string Str(int64_t value);

// 32-bit signed multiplication that throws RuntimeError ("Overflow") instead of wrapping.
int32_t CheckedMul32(int32_t a, int32_t b);

// How much of an outside value a message shows: a few lines of a message box.
inline constexpr size_t kQuoteLimit = 160;
// An outside value as a message shows it: control characters and bytes that are not UTF-8
// written as escapes (\t, \n, \x01), and no more than kQuoteLimit bytes of that, cut between
// characters; when cut, it says how many of how many bytes it shows. Linear in the part shown.
std::string Shown(std::string_view value);
// The same in double quotes: "abc", or "abc..." (the first 160 of its 40960 bytes).
std::string Quote(std::string_view value);
// The length of the valid UTF-8 sequence at the start of text, 0 when there is none (an
// overlong form, a surrogate, a value above U+10FFFF or a cut sequence is none).
size_t Utf8SequenceLength(std::string_view text);

}  // namespace tk
