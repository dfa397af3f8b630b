/*
 * Trims, cuts and measures text, turns text into numbers and back, and renders outside values for
 * error messages. The functions keep no state between calls and count in bytes, not characters.
 * Input that a strict function refuses ends in a RuntimeError. StrictToInt32 builds its message
 * with Quote, which shares ShownPart with Shown, and ShownPart asks Utf8SequenceLength where each
 * character ends.
 */
#include "toolkit/text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "toolkit/error.h"

namespace tk {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string TrimSpaces(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string UCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Mid(std::string_view text, int32_t start, std::optional<int32_t> length) {
  if (start < 1) throw RuntimeError("Invalid procedure call: a text position starts at 1");
  if (length && *length < 0) throw RuntimeError("Invalid procedure call: negative length");
  size_t from = static_cast<size_t>(start) - 1;
  // This check must come first, because substr throws when its start lies beyond the end.
  // Mid("abc", 4) has from = 3 and gives the empty text.
  if (from >= text.size()) return {};
  // A count that runs past the end is harmless: substr stops at the last byte.
  size_t count = length ? static_cast<size_t>(*length) : std::string_view::npos;
  return std::string(text.substr(from, count));
}

int16_t Len16(std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    throw RuntimeError("Overflow: a text of " + std::to_string(text.size()) +
                       " characters is too long here");
  return static_cast<int16_t>(text.size());
}

std::optional<int32_t> TryStrictToInt32(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digitsFrom = i;
  int64_t value = 0;
  while (i < n && IsDigit(text[i])) {
    // The cap below holds value to 2^32 before each step, so value * 10 + 9 stays far inside 64
    // bits however many digits follow.
    value = value * 10 + (text[i] - '0');
    // Stop accumulating once out of range; the result is refused below anyway.
    if (value > int64_t{1} << 32) value = int64_t{1} << 32;
    ++i;
  }
  // Blanks or a sign without a digit are refused here.
  if (i == digitsFrom) return std::nullopt;
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return std::nullopt;
  // The sign is applied before the range check, so "-2147483648" is accepted while "2147483648" is
  // not.
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t StrictToInt32(std::string_view text) {
  if (auto v = TryStrictToInt32(text)) return *v;
  throw RuntimeError("Type mismatch: " + Quote(text) +
                     " is not a whole number from -2147483648 to 2147483647");
}

int16_t ToInt16(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // default rounding mode: halves to even
  // Both limits are tested before the cast, since casting a double outside the 16-bit range is
  // undefined. 40000 gives 32767, and 2.5 gives 2.
  if (r <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (r >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}

double Floor(double value) { return std::floor(value); }

double Val(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  size_t b = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  // Digits on either side of the point count, so "5." and ".5" are numbers and "." alone gives 0.
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // The exponent is taken only when a digit follows it: "2e+" reads as 2, "1e3x" as 1000.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < n && IsDigit(text[e])) {
      i = e;
      while (i < n && IsDigit(text[i])) ++i;
    }
  }
  // strtod gets just the scanned part, so it can't read forms the scan doesn't know, such as
  // hexadecimal: "0x10" gives 0. The copy also supplies the terminating zero.
  std::string number(text.substr(b, i - b));
  return std::strtod(number.c_str(), nullptr);
}

std::string Str(int64_t value) { return std::to_string(value); }

int32_t CheckedMul32(int32_t a, int32_t b) {
  // Exact in 64 bits for any two 32-bit factors, on every compiler.
  int64_t out = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  // 65536 x 32768 is 2147483648, one above the maximum, and throws.
  if (out < INT32_MIN || out > INT32_MAX)
    throw RuntimeError("Overflow: " + std::to_string(a) + " x " + std::to_string(b) +
                       " does not fit in a 32-bit whole number");
  return static_cast<int32_t>(out);
}

size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  size_t length;
  // The smallest code point that needs this many bytes; a smaller result is an overlong form.
  uint32_t lowest;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for length 2, 3 or 4. E2 82 AC
  // starts as 2, becomes 0x82, then 0x20AC.
  uint32_t code = b0 & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < lowest || code > 0x10FFFF || surrogate) return 0;
  return length;
}

namespace {
// As much of the value as fits the limit once escaped, and how many of its bytes that is.
std::string ShownPart(std::string_view value, size_t& used) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  size_t i = 0;
  while (i < value.size()) {
    size_t length = Utf8SequenceLength(value.substr(i, 4));
    auto c = static_cast<unsigned char>(value[i]);
    std::string_view piece;
    // Not zero-terminated, so the view below states its size.
    char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    if (length == 0 || c < 0x20 || c == 0x7F) {
      // A bad byte is consumed alone, so the scan can pick up a valid character right after it.
      length = 1;
      piece = c == '\t'   ? "\\t"
              : c == '\n' ? "\\n"
              : c == '\r' ? "\\r"
                          : std::string_view(escape, sizeof escape);
    } else {
      piece = value.substr(i, length);
    }
    // The limit applies to the escaped text: a run of 0x01 bytes takes four each, so 40 of them
    // fill it.
    if (out.size() + piece.size() > kQuoteLimit) break;  // never half a character
    out += piece;
    i += length;
  }
  used = i;
  return out;
}

std::string CutNote(size_t used, size_t size) {
  return " (the first " + std::to_string(used) + " of its " + std::to_string(size) + " bytes)";
}
}  // namespace

std::string Shown(std::string_view value) {
  size_t used = 0;
  std::string out = ShownPart(value, used);
  if (used < value.size()) out += "..." + CutNote(used, value.size());
  return out;
}

std::string Quote(std::string_view value) {
  size_t used = 0;
  std::string out = "\"" + ShownPart(value, used);
  if (used < value.size()) return out + "...\"" + CutNote(used, value.size());
  return out + "\"";
}

}  // namespace tk
