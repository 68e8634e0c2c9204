// The keys of a list's rows, whole. A list cell gives back at most 259 bytes of its text (LvGetItemText), so a key
// longer than that, read from its cell, would name another row: the one whose key is the cut text. A list whose
// commands take a row's key from a cell is filled with FinCbFillListKeepingKeys (or keeps the key of each row it
// inserts itself with FinKeepListKey), and the commands take the key with FinListKey.
#pragma once
#include <string>

#include "framework/win.h"

// FinCbFillList, and every value of the row that a cell cannot give back whole kept for FinListKey. The row's item
// data tells where it is kept (the item data of such a list is not otherwise used). A fill that starts on an empty
// list forgets what was kept for it.
int FinCbFillListKeepingKeys(void* user, int columnCount, char** values, char** names);
// Keeps `text` whole as the text of column `column` of `row` of `list` (a row the window inserts itself).
void FinKeepListKey(Hwnd list, int row, const std::string& text, int column = 0);
// The whole text of column `column` of `row` of `list`: as it was kept, else the cell's text (whole when nothing had
// to be kept); the empty text for no row (-1) or a row the list does not have.
std::string FinListKey(Hwnd list, int row, int column = 0);
