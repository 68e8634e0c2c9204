// The keys of a list's rows, whole. A list cell gives back at most 259 bytes of its text (LvGetItemText), so a key
// longer than that, read from its cell, would name another row: the one whose key is the cut text. A list that a
// command keys by its first column is filled with FinCbFillListKeepingKeys, and the command takes the row's key with
// FinListKey; a window that inserts rows itself keeps each row's key with FinKeepListKey.
#pragma once
#include <string>

#include "framework/win.h"

// FinCbFillList, and the row's first value kept whole for FinListKey. The row's item data tells where it is kept (the
// item data of such a list is not otherwise used). A fill that starts on an empty list forgets what was kept for it.
int FinCbFillListKeepingKeys(void* user, int columnCount, char** values, char** names);
// Keeps `key` whole as the key of `row` of `list` (a row the window inserts itself).
void FinKeepListKey(Hwnd list, int row, const std::string& key);
// The whole key of `row` of `list` as it was kept; the cell text of column `column` (the key's column) for a row
// nothing was kept for; the empty text for no row (-1) or a row the list does not have.
std::string FinListKey(Hwnd list, int row, int column = 0);
