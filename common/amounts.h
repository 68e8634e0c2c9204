// Amounts an operator types or pastes, for the windows that take money as text: the one reader (FinReadAmount, in
// framework/numbers.h) and what is built on it.
#pragma once
#include <string>

#include "framework/numbers.h"   // FinReadAmount, the reader itself, and the limits of an amount
#include "framework/win.h"

// FinReadAmount for callers that only take a positive amount: the amount, or 0 when the text is not a positive amount.
long long FinPositiveAmount(const std::string& text);

// An edit that takes an amount: the operator can type or paste at most kFinMaxAmountDigits digits into it, however many
// separators go with them.
void FinLimitAmountEdit(Hwnd edit);
