#include "common/list_keys.h"

#include <iterator>
#include <map>
#include <vector>

#include "common/globals.h"
#include "common/query_callbacks.h"
#include "framework/controls.h"
#include "framework/window_system.h"

namespace {

// The keys kept, by list; a row's item data is the place of its key here plus 1 (0: nothing kept for the row).
std::map<Hwnd, std::vector<std::string>>& Kept() {
  static std::map<Hwnd, std::vector<std::string>> kept;
  return kept;
}

// What was kept for `list`, forgotten when the list holds no row (a load has emptied it), and with it what was kept
// for lists that are gone.
std::vector<std::string>& KeptFor(Hwnd list) {
  if (LvGetItemCount(list) == 0) {
    for (auto it = Kept().begin(); it != Kept().end();)
      it = IsWindow(it->first) ? std::next(it) : Kept().erase(it);
    Kept()[list].clear();
  }
  return Kept()[list];
}

}  // namespace

int FinCbFillListKeepingKeys(void* user, int columnCount, char** values, char** names) {
  const Hwnd list = gTargetListView;
  const int row = LvGetItemCount(list);
  std::vector<std::string>& kept = KeptFor(list);
  FinCbFillList(user, columnCount, values, names);
  if (LvGetItemCount(list) > row) {
    kept.push_back(FinCell(values, columnCount, 0));
    LvSetItemData(list, row, 0, static_cast<LParam>(kept.size()));
  }
  return 0;
}

void FinKeepListKey(Hwnd list, int row, const std::string& key) {
  if (row < 0 || row >= LvGetItemCount(list)) return;
  std::vector<std::string>& kept = KeptFor(list);
  kept.push_back(key);
  LvSetItemData(list, row, 0, static_cast<LParam>(kept.size()));
}

std::string FinListKey(Hwnd list, int row, int column) {
  if (row < 0 || row >= LvGetItemCount(list)) return std::string();
  const auto at = static_cast<std::size_t>(LvGetItemData(list, row, 0));
  const auto kept = Kept().find(list);
  if (at == 0 || kept == Kept().end() || at > kept->second.size()) return LvGetItemText(list, row, column);
  return kept->second[at - 1];
}
