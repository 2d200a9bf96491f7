#include "config/numeric_value.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

TEST(NumericValue, TheNumberTheTextBeginsWith) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},
      {"007", 7},
      {"+7", 7},
      {"-3", -3},
      {"2.5", 2.5},
      {"7.", 7},
      {".5", 0.5},
      {"-.25", -0.25},
      {"0.000000000000000000001", 1e-21},
      {"0.12345678901234567890123", 0.12345678901234567890123},
      {"10 to 20", 10},
      {"12abc", 12},
      {"1e3", 1},
      {"1,5", 1},
      {"", 0},
      {"   ", 0},
      {"x7", 0},
      {"- 5", 0},
      {"-", 0},
      {".", 0},
      {"\t5", 0},
      {"99999999999999999999", 1e20},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
  }
  // The sign shows that the late digit was kept: were the leading zeros counted, the result would
  // be -0, which is not below 0.
  EXPECT_LT(numericValue("-0.0000000000000000000001"), 0);
}

TEST(NumericValue, DigitsAloneAreReadAsTheGeneralReadingReadsThem) {
  // Up to 15 digits are summed as an integer. From 17 on, the general
  // reading's sum rounds at each step and can end one step away from the
  // exact value (24558181542885634 does), so they are left to it. The
  // bytes on either side of the digits are no digits.
  const char* const texts[] = {"0",
                               "7",
                               "0000",
                               "2380",
                               "123456789012345",
                               "999999999999999",
                               "1234567890123456",
                               "24558181542885634",
                               "770114110886009499",
                               "99999999999999999999",
                               "/",
                               ":",
                               "12:",
                               "1/2"};
  for (const char* text : texts) {
    EXPECT_EQ(numericValue(text), numericValueOfText(text)) << text;
  }
}

}  // namespace
}  // namespace orvanel
