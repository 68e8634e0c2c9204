/*
 * Limits an amount edit's digits, and turns text into a positive amount or 0.
 */
#include "common/amounts.h"

#include "framework/controls.h"

void FinLimitAmountEdit(Hwnd edit) { TxtLimitDigits(edit, kFinMaxAmountDigits); }

long long FinPositiveAmount(const std::string& text) {
  long long amount = 0;
  return FinReadAmount(text, amount) && amount > 0 ? amount : 0;
}
