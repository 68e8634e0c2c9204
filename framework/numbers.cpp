#include "framework/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

double Val(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' ||
                   text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string number;
  bool point = false, digit = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digit = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return 0.0;
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  if (value == 0.0) return 0.0;   // never -0
  return negative ? -value : value;
}

long long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = 9223372036854775807.0;   // rounds to 2^63
  if (value >= kMax) return std::numeric_limits<long long>::max();
  if (value <= -kMax) return std::numeric_limits<long long>::min();
  double floor = std::floor(value);
  double diff = value - floor;
  double result;
  if (diff > 0.5) {
    result = floor + 1.0;
  } else if (diff < 0.5) {
    result = floor;
  } else {
    result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  return static_cast<long long>(result);
}

bool FinReadAmount(const std::string& text, long long& amount) {
  amount = 0;
  // No amount is longer than this, separators, "Rp" and blanks included: a longer text (a whole pasted column, tens of
  // thousands of digits) is refused before any pattern sees it.
  if (text.size() > kFinMaxAmountText) return false;
  std::string s;
  for (char c : text) {
    if (c == ' ') continue;   // blanks inside an amount are spaces only
    if (std::isspace(static_cast<unsigned char>(c))) return false;   // a TAB or a line break ends the amount
    s += c;
  }
  if (s.size() >= 2 && (s[0] == 'R' || s[0] == 'r') && (s[1] == 'P' || s[1] == 'p')) {
    s.erase(0, 2);
    if (!s.empty() && s[0] == '.') s.erase(0, 1);
  }
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.erase(0, 1);
  }
  static const std::regex kPlain(R"(^(\d+)(?:[.,]0+)?$)");
  static const std::regex kDots(R"(^(\d{1,3}(?:\.\d{3})+)(?:,0+)?$)");
  static const std::regex kCommas(R"(^(\d{1,3}(?:,\d{3})+)(?:\.0+)?$)");
  std::smatch m;
  std::string digits;
  if (std::regex_match(s, m, kDots) || std::regex_match(s, m, kCommas) || std::regex_match(s, m, kPlain)) {
    for (char c : m[1].str())
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  } else {
    return false;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return true;   // zero, in whatever form
  if (digits.size() - first > static_cast<std::size_t>(kFinMaxAmountDigits)) return false;
  long long value = std::stoll(digits.substr(first));
  amount = negative ? -value : value;
  return true;
}
