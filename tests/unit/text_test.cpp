/*
 * Pins down the text and number helpers as pairs of input and expected result. The tests share no
 * state and can run in any order. What sets the helpers apart is how they treat input they cannot
 * represent: the strict conversion, Len16 and CheckedMul32 throw tk::RuntimeError, ToInt16 holds
 * the value at the nearest limit, and Val falls back to 0. Quote and Shown make outside text fit
 * for a message by escaping it, and Quote also limits its length.
 */
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "toolkit/error.h"

namespace {

TEST(StrictToInt32, TakesBlanksSignAndDigitsOnly) {
  struct Row {
    const char* text;
    // An empty value means the text is refused: the Try form returns nothing and the plain form
    // throws. Both are run on each row, so they cannot drift apart.
    std::optional<int32_t> value;
  } rows[] = {
      {"30", 30},
      {"  45  ", 45},
      {"\t7", 7},
      {"-5", -5},
      {"+12", 12},
      {"007", 7},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"12.6", std::nullopt},
      {"1 2", std::nullopt},
      {"12x", std::nullopt},
      {"1e3", std::nullopt},
      {"&H10", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(tk::TryStrictToInt32(r.text), r.value);
    if (r.value)
      EXPECT_EQ(tk::StrictToInt32(r.text), *r.value);
    else
      EXPECT_THROW(tk::StrictToInt32(r.text), tk::RuntimeError);
  }
}

// Ties go to the even neighbour, so 7.5 gives 8 but 22.5 gives 22, and -0.5 gives 0. Values
// outside 16 bits stop at the limit, as 40000 does at 32767.
TEST(ToInt16, NearestWithHalvesToEvenAndSaturation) {
  struct Row {
    double in;
    int16_t out;
  } rows[] = {{7.5, 8},      {22.5, 22},        {-0.5, 0},      {-1.5, -2},
              {2.49, 2},     {32767.4, 32767},  {40000, 32767}, {-40000, -32768},
              {1e30, 32767}, {-32768.5, -32768}};
  for (const Row& r : rows) EXPECT_EQ(tk::ToInt16(r.in), r.out) << r.in;
}

// Mid counts from 1: a start past the end gives an empty text, a length that reaches too far is
// cut, and a start of 0 throws. Trimming leaves a tab in place, so "\t/c " loses just its last
// blank.
TEST(TextOperations, TrimOnlySpacesUpperCaseAndMid) {
  EXPECT_EQ(tk::TrimSpaces("  /s  "), "/s");
  EXPECT_EQ(tk::TrimSpaces("\t/c "), "\t/c");
  EXPECT_EQ(tk::UCase("/p 12x"), "/P 12X");
  EXPECT_EQ(tk::Mid("/SAVER", 1, 2), "/S");
  EXPECT_EQ(tk::Mid("/", 1, 2), "/");
  EXPECT_EQ(tk::Mid("", 1, 2), "");
  EXPECT_EQ(tk::Mid("abc", 4), "");
  EXPECT_EQ(tk::Mid("abc", 2), "bc");
  EXPECT_THROW(tk::Mid("abc", 0), tk::RuntimeError);
  // A length of 32767 is the last that fits 16 bits; one more throws and is not held at the limit.
  EXPECT_EQ(tk::Len16(std::string(32767, 'x')), 32767);
  EXPECT_THROW(tk::Len16(std::string(32768, 'x')), tk::RuntimeError);
  EXPECT_THROW(tk::Len16(std::string(40000, 'x')), tk::RuntimeError);
}

TEST(Val, TakesTheNumberAtTheStart) {
  EXPECT_EQ(tk::Val("7"), 7);
  EXPECT_EQ(tk::Val("10"), 10);
  EXPECT_EQ(tk::Val(" 12abc"), 12);
  EXPECT_EQ(tk::Val("-3.5x"), -3.5);
  // A text without a number gives 0, so the result alone cannot tell it from "0".
  EXPECT_EQ(tk::Val("abc"), 0);
  EXPECT_EQ(tk::Val(""), 0);
}

// 1000 x 2147483 stays 647 below the 32-bit maximum, and one step more, 2147484000, is 353 above
// it. The negative pair tests the other end.
TEST(CheckedMul32, FailsInsteadOfWrapping) {
  EXPECT_EQ(tk::CheckedMul32(1000, 2147483), 2147483000);
  EXPECT_EQ(tk::CheckedMul32(1000, -2147483), -2147483000);
  EXPECT_THROW(tk::CheckedMul32(1000, 2147484), tk::RuntimeError);
  EXPECT_THROW(tk::CheckedMul32(1000, -2147484), tk::RuntimeError);
  EXPECT_EQ(tk::Str(-5), "-5");
  EXPECT_EQ(tk::Str(900), "900");
}

// The limit of 160 counts what is shown, not what is read. With 158 plain characters and one
// control byte the value has 159 bytes, but the escape takes four places and would reach 162, so
// the cut comes before it. Exactly 160 plain characters pass uncut.
TEST(Quote, ShowsAtMostAScreenfulOfAnOutsideValueAndSaysWhatWasCut) {
  struct Row {
    std::string value;
    std::string quoted;
  } rows[] = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {"\t/c\n", "\"\\t/c\\n\""},
      {std::string("a\0b\x7F", 4), "\"a\\x00b\\x7f\""},
      {"Caf\xE9 Zo\xC3\xAB", "\"Caf\\xe9 Zo\xC3\xAB\""},          // not UTF-8, then UTF-8
      {"\xED\xA0\x80\xC0\xAF", "\"\\xed\\xa0\\x80\\xc0\\xaf\""},  // a surrogate, overlong
      {std::string(tk::kQuoteLimit, 'x'), "\"" + std::string(tk::kQuoteLimit, 'x') + "\""},
      {std::string(40000, '9'),
       "\"" + std::string(tk::kQuoteLimit, '9') + "...\" (the first 160 of its 40000 bytes)"},
      // Cut between characters, never inside one or inside an escape.
      {std::string(tk::kQuoteLimit - 1, 'x') + "\xC3\xAB",
       "\"" + std::string(159, 'x') + "...\" (the first 159 of its 161 bytes)"},
      {std::string(tk::kQuoteLimit - 2, 'x') + "\x01",
       "\"" + std::string(158, 'x') + "...\" (the first 158 of its 159 bytes)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.quoted);
    EXPECT_EQ(tk::Quote(r.value), r.quoted);
  }
  EXPECT_EQ(tk::Shown("a\tb"), "a\\tb");
  // A million bytes cost no more than the part shown.
  std::string huge(1 << 20, '\x01');
  // Each byte here is shown as a four-character escape. The extra 60 covers the quotes, the dots
  // and the note about the cut.
  EXPECT_LT(tk::Quote(huge).size(), tk::kQuoteLimit + 60);
}

}  // namespace
