#pragma once
// The compact thousands format of the coin labels: "{0}K.{1}" for values of 1000 and more, with
// {0} the whole thousands and {1} the hundreds digit (5738 -> "5K.7", 1050 -> "1K.0").

#include <string>

namespace game::CoinFormat {

// The first character of the decimal text of `num`, as a number (0..9 for non-negative values;
// the minus sign of a negative value reads as 0).
int FirstDigit(int num);

// "{0}K.{1}" for v >= 1000 (with `plus`, "+{0}K.{1}"); otherwise v in decimal.
std::string Compact(int v, bool plus = false);

}  // namespace game::CoinFormat
