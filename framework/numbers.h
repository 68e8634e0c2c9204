// Reading numbers from texts and rounding them, the one way the whole system does it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The leading number of a text, as BASIC's VAL reads it: leading blanks (spaces, tabs, line ends) skipped, an
// optional sign, digits with at most one decimal point; whatever follows is ignored. 0 when the text does not
// begin with a number. "12abc" -> 12, "  -3.5x" -> -3.5, ".5" -> 0.5, "abc" -> 0, "1.2.3" -> 1.2.
double Val(std::string_view text);

// The nearest whole number, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2, 0.5 -> 0.
// Values beyond the range of long long are clamped to it; NaN gives 0.
long long RoundHalfEven(double value);

// ----- amounts an operator types or pastes ----------------------------------------------------------------------
// The one reader for every window that takes money as text; it lives here so that a digits-only edit reads a pasted
// amount by it too (common/amounts.h adds what the windows build on it).

// The largest amount the system takes: 999.999.999.999 rupiah (12 digits).
constexpr long long kFinMaxAmount = 999999999999LL;
constexpr int kFinMaxAmountDigits = 12;
// The longest text that can still be an amount ("Rp. 999.999.999.999,00" with blanks to spare).
constexpr std::size_t kFinMaxAmountText = 32;

// What the reader makes of a text.
enum class FinAmountRead {
  Amount,      // an amount of at most 12 digits
  NotAmount,   // no number written as amounts are written
  TooLong,     // written as an amount, but longer than any amount: more than 12 digits ("99.999.999.999.999.999"),
               // or more than kFinMaxAmountText characters
};

// Reads `text` as whole rupiah: spaces anywhere and a leading "Rp" (or "Rp.") are ignored; then an optional "-" and
// digits, plain ("1500000") or in groups of three separated by "." ("1.500.000") or by "," ("1,500,000"); a
// decimal part of zeros only after the other separator ("1.500.000,00", "1,500,000.00", "150000.00") is allowed.
// Amount, with the value in `amount`, when the text is such a number of at most 12 digits and at most
// kFinMaxAmountText characters; TooLong when it is such a number but longer; NotAmount for anything else: an empty
// text, letters, a fraction of a rupiah ("1,5"), a TAB or line break (a text of several cells is no amount). `amount`
// is 0 unless the text is an amount. The text is read in one pass, however long it is.
FinAmountRead FinReadAmountText(const std::string& text, long long& amount);
// The same, true for an amount only.
bool FinReadAmount(const std::string& text, long long& amount);
