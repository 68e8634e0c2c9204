#include "common/list_keys.h"

#include <iterator>
#include <map>
#include <vector>

#include "common/globals.h"
#include "common/query_callbacks.h"
#include "framework/controls.h"

namespace {

// The most bytes of a cell's text that LvGetItemText gives back (framework/controls.h).
constexpr std::size_t kCellBytes = 259;

// The texts kept for one row, by column: only those a cell cannot give back whole.
using KeptRow = std::map<int, std::string>;

// The rows kept, by list; a row's item data is the place of its texts here plus 1 (0: nothing kept for the row).
std::map<Hwnd, std::vector<KeptRow>>& Kept() {
  static std::map<Hwnd, std::vector<KeptRow>> kept;
  return kept;
}

// What was kept for `list`, forgotten when the list holds no row (a load has emptied it), and with it what was kept
// for lists that are gone.
std::vector<KeptRow>& KeptFor(Hwnd list) {
  if (LvGetItemCount(list) == 0) {
    for (auto it = Kept().begin(); it != Kept().end();)
      it = IsWindow(it->first) ? std::next(it) : Kept().erase(it);
    Kept()[list].clear();
  }
  return Kept()[list];
}

// The texts kept for `row` of `list`; nullptr when none were.
KeptRow* KeptRowOf(Hwnd list, int row) {
  const auto at = static_cast<std::size_t>(LvGetItemData(list, row, 0));
  const auto kept = Kept().find(list);
  if (at == 0 || kept == Kept().end() || at > kept->second.size()) return nullptr;
  return &kept->second[at - 1];
}

}  // namespace

int FinCbFillListKeepingKeys(void* user, int columnCount, char** values, char** names) {
  const Hwnd list = gTargetListView;
  const int row = LvGetItemCount(list);
  std::vector<KeptRow>& kept = KeptFor(list);
  FinCbFillList(user, columnCount, values, names);
  if (LvGetItemCount(list) <= row) return 0;
  KeptRow whole;
  for (int c = 0; c < columnCount; ++c)
    if (FinCellView(values, columnCount, c).size() > kCellBytes) whole[c] = FinCell(values, columnCount, c);
  if (whole.empty()) return 0;
  kept.push_back(std::move(whole));
  LvSetItemData(list, row, 0, static_cast<LParam>(kept.size()));
  return 0;
}

void FinKeepListKey(Hwnd list, int row, const std::string& text, int column) {
  if (row < 0 || row >= LvGetItemCount(list) || text.size() <= kCellBytes) return;
  if (KeptRow* kept = KeptRowOf(list, row)) {
    (*kept)[column] = text;
    return;
  }
  std::vector<KeptRow>& rows = KeptFor(list);
  rows.push_back({{column, text}});
  LvSetItemData(list, row, 0, static_cast<LParam>(rows.size()));
}

std::string FinListKey(Hwnd list, int row, int column) {
  if (row < 0 || row >= LvGetItemCount(list)) return std::string();
  if (const KeptRow* kept = KeptRowOf(list, row)) {
    const auto it = kept->find(column);
    if (it != kept->end()) return it->second;
  }
  return LvGetItemText(list, row, column);
}
