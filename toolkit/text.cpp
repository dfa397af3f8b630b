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
  if (from >= text.size()) return {};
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
    value = value * 10 + (text[i] - '0');
    // Stop accumulating once out of range; the result is refused below anyway.
    if (value > int64_t{1} << 32) value = int64_t{1} << 32;
    ++i;
  }
  if (i == digitsFrom) return std::nullopt;
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t StrictToInt32(std::string_view text) {
  if (auto v = TryStrictToInt32(text)) return *v;
  throw RuntimeError("Type mismatch: \"" + std::string(text) +
                     "\" is not a whole number from -2147483648 to 2147483647");
}

int16_t ToInt16(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // default rounding mode: halves to even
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
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < n && IsDigit(text[e])) {
      i = e;
      while (i < n && IsDigit(text[i])) ++i;
    }
  }
  std::string number(text.substr(b, i - b));
  return std::strtod(number.c_str(), nullptr);
}

std::string Str(int64_t value) { return std::to_string(value); }

int32_t CheckedMul32(int32_t a, int32_t b) {
  // Exact in 64 bits for any two 32-bit factors, on every compiler.
  int64_t out = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  if (out < INT32_MIN || out > INT32_MAX)
    throw RuntimeError("Overflow: " + std::to_string(a) + " x " + std::to_string(b) +
                       " does not fit in a 32-bit whole number");
  return static_cast<int32_t>(out);
}

}  // namespace tk
