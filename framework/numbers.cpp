#include "framework/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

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

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `s` when it is a number as amounts are written, else false: digits in groups of three separated by
// "." or by "," ("1.500.000", "1,500,000"), or plain ("1500000"); then a decimal part of zeros only, after the other
// separator for groups ("1.500.000,00") and after either for plain digits ("150000.00"). Groups come first: "1.000"
// is a thousand. One pass over the text.
bool AmountDigits(const std::string& s, std::string& digits) {
  const std::size_t n = s.size();
  std::size_t lead = 0;
  while (lead < n && IsDigit(s[lead])) ++lead;
  if (lead == 0) return false;
  auto zerosToEnd = [&](std::size_t i) {   // s[i..] is a separator and one or more zeros
    if (i + 1 >= n) return false;
    for (std::size_t k = i + 1; k < n; ++k)
      if (s[k] != '0') return false;
    return true;
  };
  if (lead <= 3 && lead < n && (s[lead] == '.' || s[lead] == ',')) {
    const char sep = s[lead], decimal = sep == '.' ? ',' : '.';
    std::string grouped = s.substr(0, lead);
    std::size_t i = lead, groups = 0;
    while (i + 3 < n && s[i] == sep && IsDigit(s[i + 1]) && IsDigit(s[i + 2]) && IsDigit(s[i + 3]) &&
           (i + 4 == n || !IsDigit(s[i + 4]))) {
      grouped.append(s, i + 1, 3);
      i += 4;
      ++groups;
    }
    if (groups > 0 && (i == n || (s[i] == decimal && zerosToEnd(i)))) {
      digits = std::move(grouped);
      return true;
    }
  }
  if (lead == n || ((s[lead] == '.' || s[lead] == ',') && zerosToEnd(lead))) {
    digits = s.substr(0, lead);
    return true;
  }
  return false;
}
}  // namespace

FinAmountRead FinReadAmountText(const std::string& text, long long& amount) {
  amount = 0;
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;   // blanks inside an amount are spaces only
    if (std::isspace(static_cast<unsigned char>(c))) return FinAmountRead::NotAmount;   // a TAB or a line break ends it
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
  std::string digits;
  if (!AmountDigits(s, digits)) return FinAmountRead::NotAmount;
  // No amount is longer than this, separators, "Rp" and blanks included (a whole pasted column of digits, say).
  if (text.size() > kFinMaxAmountText) return FinAmountRead::TooLong;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return FinAmountRead::Amount;   // zero, in whatever form
  if (digits.size() - first > static_cast<std::size_t>(kFinMaxAmountDigits)) return FinAmountRead::TooLong;
  const long long value = std::stoll(digits.substr(first));
  amount = negative ? -value : value;
  return FinAmountRead::Amount;
}

bool FinReadAmount(const std::string& text, long long& amount) {
  return FinReadAmountText(text, amount) == FinAmountRead::Amount;
}
