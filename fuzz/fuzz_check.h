#pragma once
// What a fuzz target asserts: a broken rule stops the run with its words, and libFuzzer keeps
// the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumenfield::fuzz {

inline void Check(bool holds, std::string_view rule, const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %.*s %s\n", static_cast<int>(rule.size()), rule.data(),
               detail.c_str());
  std::abort();
}

// The strict reading of a whole number the program promises, written apart from its own:
// blanks (space, tab), an optional sign, decimal digits, blanks, and a value within 32 bits.
inline bool ReferenceInt32(std::string_view text, long long& value) {
  size_t i = 0, n = text.size();
  auto blank = [&](size_t k) { return text[k] == ' ' || text[k] == '\t'; };
  while (i < n && blank(i)) ++i;
  bool negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = i;
  long long v = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    if (v <= 10000000000LL) v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits) return false;
  while (i < n && blank(i)) ++i;
  if (i != n) return false;
  value = negative ? -v : v;
  return value >= -2147483648LL && value <= 2147483647LL;
}

// How long a message may be: a screenful of the outside value and the words around it.
constexpr size_t kMessageLimit = 1000;

}  // namespace lumenfield::fuzz
