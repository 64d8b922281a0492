#include "game/base/CoinFormat.h"

namespace game::CoinFormat {

int FirstDigit(int num) {
    const std::string s = std::to_string(num);
    const char c = s.front();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string Compact(int v, bool plus) {
    const std::string sign = plus ? "+" : "";
    if (v < 1000) return sign + std::to_string(v);
    // The decimal shown is the hundreds digit: the remainder 50 of 1050 is 0.05 thousand, not 0.5.
    return sign + std::to_string(v / 1000) + "K." + std::to_string((v % 1000) / 100);
}

}  // namespace game::CoinFormat
