// The control wrappers. Each tests its window first and returns its "no window" value when the window is gone.
#include "framework/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <unordered_map>

#include "framework/control_widgets.h"
#include "framework/form_runtime.h"
#include "framework/numbers.h"
#include "framework/window_data.h"
#include "framework/window_system.h"

namespace {
// Texts read back through LvGetColumnText, LvGetItemText, TvGetItemText and the LvRewriteColumns
// callback are cut to this many bytes.
constexpr size_t kItemTextMax = 259;   // list-view, column and tree texts come back through a 260-byte buffer
// CtlAddToolTip cuts a tip's text to this many bytes before it reaches any widget.
constexpr size_t kToolTipMax = 79;

LResult Def(Hwnd h, unsigned msg, WParam w = 0, LParam l = 0) { return WinControlDefProc(h, msg, w, l); }
// A list cell's text as LvGetItemText gives it back: at most kItemTextMax bytes, cut between two characters.
std::string ItemTextAsRead(std::string_view text) {
  // Only up to three bytes past the limit are copied, so a long cell is never copied whole, yet
  // CutUtf8 still sees enough of a character that crosses the limit to choose where to cut.
  return CutUtf8(std::string(text.substr(0, std::min(text.size(), kItemTextMax + 3))), kItemTextMax);
}
// The pointer is valid only while s lives, so the string must outlast the message that carries it.
LParam Text(const std::string& s) { return reinterpret_cast<LParam>(s.c_str()); }

// The list view of a handle. A list filled from a statement is asked for once per cell, so the last one found is
// kept for as long as no handle was let go of and its widget lives.
FinListView* Lv(Hwnd h) {
  // The cache is the handle, a guarded pointer that turns null when the widget is destroyed, and
  // the handle generation at the time of the lookup.
  static Hwnd lastHandle = 0;
  static QPointer<FinListView> last;
  static unsigned long long lastGeneration = 0;
  // A hit needs all three to agree: the same nonzero handle, no handle released since (generation
  // unchanged) and a widget still alive.
  if (h != 0 && h == lastHandle && lastGeneration == WinHandleGeneration() && !last.isNull()) return last.data();
  FinListView* lv = CtlAs<FinListView>(h);
  // A failed lookup stores handle 0, so the next call with that handle looks it up again rather
  // than returning a stale null.
  lastHandle = lv ? h : 0;
  last = lv;
  lastGeneration = WinHandleGeneration();
  return lv;
}
FinTreeView* Tv(Hwnd h) { return CtlAs<FinTreeView>(h); }
FinStatusBar* Sb(Hwnd h) { return CtlAs<FinStatusBar>(h); }
FinToolBar* Tb(Hwnd h) { return CtlAs<FinToolBar>(h); }

// Tags: kept here, keyed by window, dropped when the window's widget goes.
struct Tags {
  std::string tag, tag2;
};
// The table is a function-local static, so it is built on first use.
std::unordered_map<Hwnd, Tags>& TagTable() {
  static std::unordered_map<Hwnd, Tags> t;
  return t;
}
// With create false, only an existing entry is returned. With create true, a new entry is made
// only for a handle that still has a widget. Its removal is tied to that widget's destroyed
// signal, so tags never outlive the window.
Tags* TagsOf(Hwnd h, bool create) {
  auto& t = TagTable();
  auto it = t.find(h);
  if (it != t.end()) return &it->second;
  if (!create) return nullptr;
  QWidget* w = WinWidget(h);
  if (!w) return nullptr;
  QObject::connect(w, &QObject::destroyed, [h] { TagTable().erase(h); });
  return &t[h];
}

// The int holds red in its low byte, green in the next and blue in the third, so 0x0000FF gives
// pure red and 0xFF0000 pure blue.
QColor ColorOfRgb(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
}  // namespace

// ---- Combo boxes and list boxes ------------------------------------------------------------------------------
int CbAddString(Hwnd h, const std::string& text) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_ADDSTRING, 0, Text(text)));
}
int CbFindString(Hwnd h, int, const std::string& text) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_FINDSTRING, 0, Text(text)));
}
int CbFindStringExact(Hwnd h, int, const std::string& text) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_FINDSTRINGEXACT, 0, Text(text)));
}
int CbGetCount(Hwnd h) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_GETCOUNT));
}
int CbGetCurSel(Hwnd h) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_GETCURSEL));
}
std::string CbGetItemText(Hwnd h, int index) {
  auto* c = CtlAs<QComboBox>(h);
  if (!c || index < 0 || index >= c->count()) return std::string();
  return FromQ(c->itemText(index));
}
int CbResetContent(Hwnd h) {
  if (!CtlAs<QComboBox>(h)) return 0;
  return static_cast<int>(Def(h, CB_RESETCONTENT));
}
int CbSetCurSel(Hwnd h, int index) {
  if (!CtlAs<QComboBox>(h)) return -1;
  // The index is sign-extended before it becomes the unsigned WParam, so -1 keeps its meaning
  // rather than becoming a large positive index.
  return static_cast<int>(Def(h, CB_SETCURSEL, static_cast<WParam>(static_cast<std::intptr_t>(index))));
}
LParam CbGetItemData(Hwnd h, int index) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return Def(h, CB_GETITEMDATA, static_cast<WParam>(index));
}
int CbSetItemData(Hwnd h, int index, LParam data) {
  if (!CtlAs<QComboBox>(h)) return -1;
  return static_cast<int>(Def(h, CB_SETITEMDATA, static_cast<WParam>(index), data));
}
int LbAddString(Hwnd h, const std::string& text) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return static_cast<int>(Def(h, LB_ADDSTRING, 0, Text(text)));
}
int LbFindString(Hwnd h, int, const std::string& text) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return static_cast<int>(Def(h, LB_FINDSTRING, 0, Text(text)));
}
int LbGetCount(Hwnd h) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return static_cast<int>(Def(h, LB_GETCOUNT));
}
int LbGetCurSel(Hwnd h) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return static_cast<int>(Def(h, LB_GETCURSEL));
}
LParam LbGetItemData(Hwnd h, int index) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return Def(h, LB_GETITEMDATA, static_cast<WParam>(index));
}
int LbSetItemData(Hwnd h, int index, LParam data) {
  if (!CtlAs<QListWidget>(h)) return -1;
  return static_cast<int>(Def(h, LB_SETITEMDATA, static_cast<WParam>(index), data));
}
std::string LbGetItemText(Hwnd h, int index) {
  auto* l = CtlAs<QListWidget>(h);
  // An index outside 0..count-1 gives an empty string before item() is called, so a null item is
  // never dereferenced.
  if (!l || index < 0 || index >= l->count()) return std::string();
  return FromQ(l->item(index)->text());
}
int LbSetCurSel(Hwnd h, int index) {
  if (!CtlAs<QListWidget>(h)) return -1;
  // Sign-extended for the same reason as CbSetCurSel, so -1 survives the cast.
  return static_cast<int>(Def(h, LB_SETCURSEL, static_cast<WParam>(static_cast<std::intptr_t>(index))));
}
int LbResetContent(Hwnd h) {
  if (!CtlAs<QListWidget>(h)) return 0;
  return static_cast<int>(Def(h, LB_RESETCONTENT));
}

// ---- List views ----------------------------------------------------------------------------------------------
int LvDeleteAllColumns(Hwnd h) {
  // Returns 0 whether or not a list view was found.
  if (auto* lv = Lv(h)) lv->deleteAllColumns();
  return 0;
}
int LvDeleteAllItems(Hwnd h) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  lv->deleteAllRows();
  return 1;
}
int LvDeleteItem(Hwnd h, int row) {
  auto* lv = Lv(h);
  return lv && lv->deleteRowAt(row) ? 1 : 0;
}
int LvGetCheck(Hwnd h, int row) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  // The state-image index sits in bits 12 and up of the row state. An even index gives -1 and an
  // odd one -2, so index 1 gives -2 and index 0 or 2 gives -1.
  const unsigned i = (lv->rowState(row) & LVIS_STATEIMAGEMASK) >> 12;
  return (i % 2 == 0) ? -1 : -2;
}
int LvSetCheck(Hwnd h, int row, int on) {
  auto* lv = Lv(h);
  // The list must have the checkbox extended style, the row must be in range and at least one
  // column must exist, or nothing is changed.
  if (!lv || !(lv->lvExStyle & LVS_EX_CHECKBOXES) || row < 0 || row >= lv->rowCount() || lv->columnCount() == 0)
    return 0;
  lv->listModel()->setChecked(row, on != 0);
  return 1;
}
int LvGetColumnAlign(Hwnd h, int col) {
  auto* lv = Lv(h);
  if (!lv || col < 0 || col >= lv->columnCount()) return 0;
  const int f = lv->listModel()->columns[static_cast<size_t>(col)].format;
  // Right is tested before centre, so a format with both bits set reports 1.
  if (f & LVCFMT_RIGHT) return 1;
  if (f & LVCFMT_CENTER) return 2;
  return 0;
}
int LvGetColumnCount(Hwnd h) {
  auto* lv = Lv(h);
  return lv ? lv->columnCount() : 0;
}
std::string LvGetColumnText(Hwnd h, int col) {
  auto* lv = Lv(h);
  if (!lv || col < 0 || col >= lv->columnCount()) return std::string();
  return CutUtf8(FromQ(lv->listModel()->columns[static_cast<size_t>(col)].caption), kItemTextMax);
}
int LvGetItemCount(Hwnd h) {
  auto* lv = Lv(h);
  return lv ? lv->rowCount() : 0;
}
std::string LvGetItemText(Hwnd h, int row, int col) {
  auto* lv = Lv(h);
  if (!lv || row < 0 || row >= lv->rowCount() || col < 0 || col >= lv->columnCount()) return std::string();
  return ItemTextAsRead(lv->listModel()->rows.text(row, col));
}
int LvGetItemImage(Hwnd h, int row, int col) {
  auto* lv = Lv(h);
  if (!lv || row < 0 || row >= lv->rowCount() || col < 0 || col >= lv->columnCount()) return 0;
  return lv->listModel()->rows.image(row, col);
}
LParam LvGetItemData(Hwnd h, int row, int col) {
  auto* lv = Lv(h);
  // Only a negative column is rejected. Any other column returns the row's single data value,
  // because data is kept per row.
  if (!lv || row < 0 || row >= lv->rowCount() || col < 0) return 0;
  return lv->listModel()->rows.data(row);
}
int LvGetSelectionMark(Hwnd h) {
  auto* lv = Lv(h);
  return lv ? lv->selectionMark : 0;
}
int LvSetSelectionMark(Hwnd h, int row) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  // Only the stored mark changes here. The visible selection is left alone; LvSelectItem changes
  // both.
  const int prev = lv->selectionMark;
  lv->selectionMark = row;
  return prev;
}
int LvInsertColumn(Hwnd h, int index, const std::string& caption, int format, int width) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  return lv->insertColumnAt(index, ToQ(caption), format, width);
}
int LvInsertItem(Hwnd h, int row, int col, const std::string& text, LParam data, int image) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  // Column 0 inserts a new row with its text, data and image. Any other column only fills a cell
  // of an existing row and ignores data.
  if (col == 0) return lv->insertRowAt(row, text, data, image);
  if (!lv->setCellText(row, col, text)) return 0;
  lv->setCellImage(row, col, image);   // image 0 as well: the cell's earlier image goes
  return 1;
}
int LvAppendRows(Hwnd h, const std::vector<std::vector<std::string>>& rows) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  lv->appendRows(rows);
  return 1;
}
int LvAppendRow(Hwnd h, const std::string_view* cells, std::size_t count) {
  auto* lv = Lv(h);
  // Takes count string views and returns whatever appendRow returns, or 0 when the handle is not a
  // list view.
  return lv ? lv->appendRow(cells, count) : 0;
}
int LvSelectItem(Hwnd h, int row) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  const int prev = lv->selectionMark;
  // The mark is set even for a row out of range, though only a row in range gets selected.
  lv->selectionMark = row;
  if (row >= 0 && row < lv->rowCount()) {
    QItemSelectionModel* sm = lv->selectionModel();
    const QModelIndex idx = lv->model()->index(row, 0);
    const bool single = lv->selectionMode() == QAbstractItemView::SingleSelection;
    // In single-selection mode the old selection is cleared. Otherwise the row is added to it.
    // Rows extends the selection across every column.
    sm->select(idx, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                        QItemSelectionModel::Rows);
    // NoUpdate moves the current index to the row without changing the selection just made.
    sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    // Set again after the selection-model calls, so the mark equals row when they return, whatever
    // they changed.
    lv->selectionMark = row;
  }
  return prev;
}
int LvSetColumnAlign(Hwnd h, int col, int format) {
  auto* lv = Lv(h);
  if (!lv || col < 0 || col >= lv->columnCount()) return 0;
  lv->setColumnFormat(col, format);
  return 1;
}
int LvSetItemText(Hwnd h, int row, int col, const std::string& text) {
  auto* lv = Lv(h);
  return lv && lv->setCellText(row, col, text) ? 1 : 0;
}
int LvRewriteColumns(Hwnd h, const std::vector<int>& cols,
                     const std::function<void(int col, std::string_view text, std::string& out)>& rewrite) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  std::vector<int> valid;
  // Columns out of range are dropped, so the callback only ever sees real columns. Duplicates are
  // passed through as given.
  for (int c : cols)
    if (c >= 0 && c < lv->columnCount()) valid.push_back(c);
  lv->rewriteColumns(valid, [&rewrite](int col, std::string_view text, std::string& out) {
    if (text.size() <= kItemTextMax) return rewrite(col, text, out);   // read as it is stored
    // A stored text longer than the limit reaches the callback as LvGetItemText would return it,
    // cut to kItemTextMax bytes.
    rewrite(col, ItemTextAsRead(text), out);
  });
  return 1;
}
int LvSetItemImage(Hwnd h, int row, int col, int image) {
  auto* lv = Lv(h);
  return lv && lv->setCellImage(row, col, image) ? 1 : 0;
}
int LvSetItemData(Hwnd h, int row, int, LParam data) {
  auto* lv = Lv(h);
  if (!lv || row < 0 || row >= lv->rowCount() || lv->columnCount() == 0) return 0;
  lv->listModel()->rows.setData(row, data);
  return 1;
}
int LvSetExtendedStyle(Hwnd h, std::uint32_t exStyle) {
  if (!Lv(h)) return 0;
  return static_cast<int>(Def(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LParam>(exStyle)));
}
int LvSetColors(Hwnd h, int textRgb, int backRgb) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  QPalette p = lv->palette();
  // -1 leaves that colour as it is. Any other value is read as 0xBBGGRR through ColorOfRgb.
  if (textRgb != -1) p.setColor(QPalette::Text, ColorOfRgb(textRgb));
  if (backRgb != -1) p.setColor(QPalette::Base, ColorOfRgb(backRgb));
  lv->setPalette(p);
  return 1;
}
std::intptr_t LvSetImageList(Hwnd h, std::intptr_t imageList) {
  auto* lv = Lv(h);
  if (!lv) return 0;
  const std::intptr_t prev = lv->listModel()->smallImages;
  // The quiet counter is held raised only while the image list is swapped, and is released when q
  // goes out of scope.
  QuietScope q(CtlQuietCounter());
  lv->listModel()->setSmallImages(imageList);
  return prev;
}
int LvGetColumnWidth(Hwnd h, int col) {
  auto* lv = Lv(h);
  if (!lv || col < 0 || col >= lv->columnCount()) return 0;
  return lv->columnWidth(col);
}
int LvSetColumnWidth(Hwnd h, int col, int width) {
  auto* lv = Lv(h);
  if (!lv || col < 0 || col >= lv->columnCount()) return 0;
  // A negative width is clamped to 0.
  lv->setColumnWidth(col, std::max(0, width));
  return 1;
}
int LvGetSelectedCount(Hwnd h) {
  auto* lv = Lv(h);
  return lv ? static_cast<int>(lv->selectionModel()->selectedRows().size()) : 0;
}
int LvIsSelected(Hwnd h, int row) {
  auto* lv = Lv(h);
  return lv && (lv->rowState(row) & LVIS_SELECTED) ? 1 : 0;
}
int LvGetNextSelected(Hwnd h, int after) {
  auto* lv = Lv(h);
  if (!lv) return -1;
  // The search starts at the row after `after`, so -1 starts at row 0. Any value below -1 is also
  // clamped to row 0. Returns -1 when no later row is selected.
  for (int r = std::max(0, after + 1); r < lv->rowCount(); ++r)
    if (lv->selectionModel()->isRowSelected(r, QModelIndex())) return r;
  return -1;
}
bool LvHighlightChanged(Hwnd h, LParam notify) {
  if (!h || !notify) return false;
  const auto* hdr = reinterpret_cast<const NmHdr*>(notify);
  // Only an item-changed notice sent by this same list counts. A notice from another control or of
  // another kind gives false.
  if (hdr->hwndFrom != h || hdr->code != LVN_ITEMCHANGED) return false;
  const auto* nm = reinterpret_cast<const NmListView*>(notify);   // an item change comes as the list's record
  // True only when the selected bit differs between old and new state. For example, old 0 and new
  // LVIS_SELECTED gives true, while a change of focus alone gives false.
  return ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) != 0;
}

// ---- Tree views ----------------------------------------------------------------------------------------------
namespace {
FinTreeItem* ItemIn(FinTreeView* tv, std::intptr_t item) {
  // A handle is accepted only when its item belongs to this tree, so a handle from another tree
  // yields null and every caller fails.
  FinTreeItem* it = TreeItemOf(item);
  return it && it->treeWidget() == tv ? it : nullptr;
}
}  // namespace

int TvExpand(Hwnd h, std::intptr_t item, int expand) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  FinTreeItem* it = ItemIn(tv, item);
  if (!it) return 0;
  it->setExpanded(expand != 0);
  return 1;
}
std::intptr_t TvGetSelection(Hwnd h) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  auto* it = dynamic_cast<FinTreeItem*>(tv->currentItem());
  return it ? it->handle : 0;
}
std::string TvGetItemText(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  if (!tv) return std::string();
  FinTreeItem* it = ItemIn(tv, item);
  return it ? CutUtf8(FromQ(it->text(0)), kItemTextMax) : std::string();
}
std::intptr_t TvInsertItem(Hwnd h, std::intptr_t parent, const std::string& text, LParam data, int image,
                           int selectedImage) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  FinTreeItem* p = nullptr;
  // Parent 0 and TVI_ROOT both mean top level. An unknown parent fails before any item is created.
  if (parent != 0 && parent != TVI_ROOT) {
    p = ItemIn(tv, parent);
    if (!p) return 0;
  }
  auto* it = new FinTreeItem;
  it->setText(0, ToQ(text));
  it->data = data;
  it->image = image;
  it->selectedImage = selectedImage;
  // Images are applied before the item joins the tree, and the quiet counter is raised only around
  // the insertion itself.
  TreeApplyImages(tv, it);
  QuietScope q(CtlQuietCounter());
  if (p)
    p->addChild(it);
  else
    tv->addTopLevelItem(it);
  return it->handle;
}
std::intptr_t TvSetImageList(Hwnd h, std::intptr_t imageList) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  const std::intptr_t prev = tv->images;
  tv->images = imageList;
  // Every item, nested ones included, gets its images reapplied from the new list. The previous
  // list is returned.
  QTreeWidgetItemIterator i(tv);
  for (; *i; ++i)
    if (auto* it = dynamic_cast<FinTreeItem*>(*i)) TreeApplyImages(tv, it);
  return prev;
}
int TvSelectItem(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  if (item == 0) {
    // Handle 0 clears the current item and still reports success.
    tv->setCurrentItem(nullptr);
    return 1;
  }
  FinTreeItem* it = ItemIn(tv, item);
  if (!it) return 0;
  tv->setCurrentItem(it);
  return 1;
}
LParam TvGetItemData(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  FinTreeItem* it = tv ? ItemIn(tv, item) : nullptr;
  return it ? it->data : 0;
}
std::intptr_t TvGetParent(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  FinTreeItem* it = tv ? ItemIn(tv, item) : nullptr;
  auto* p = it ? dynamic_cast<FinTreeItem*>(it->parent()) : nullptr;
  return p ? p->handle : 0;
}
std::intptr_t TvGetChild(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  QTreeWidgetItem* c = nullptr;
  // Item 0 or TVI_ROOT asks for the first top-level item. An unknown item yields 0.
  if (item == 0 || item == TVI_ROOT) {
    c = tv->topLevelItemCount() > 0 ? tv->topLevelItem(0) : nullptr;
  } else if (FinTreeItem* it = ItemIn(tv, item)) {
    c = it->childCount() > 0 ? it->child(0) : nullptr;
  }
  auto* f = dynamic_cast<FinTreeItem*>(c);
  return f ? f->handle : 0;
}
std::intptr_t TvGetNextSibling(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  FinTreeItem* it = tv ? ItemIn(tv, item) : nullptr;
  if (!it) return 0;
  QTreeWidgetItem* p = it->parent();
  // The position is taken among the parent's children, or among the top-level items for an item
  // without a parent. The last item has no next sibling and yields 0.
  const int i = p ? p->indexOfChild(it) : tv->indexOfTopLevelItem(it);
  const int n = p ? p->childCount() : tv->topLevelItemCount();
  if (i < 0 || i + 1 >= n) return 0;
  auto* f = dynamic_cast<FinTreeItem*>(p ? p->child(i + 1) : tv->topLevelItem(i + 1));
  return f ? f->handle : 0;
}
int TvDeleteItem(Hwnd h, std::intptr_t item) {
  auto* tv = Tv(h);
  if (!tv) return 0;
  // TVI_ROOT or 0 empties the whole tree.
  if (item == TVI_ROOT || item == 0) {
    tv->clear();
    return 1;
  }
  FinTreeItem* it = ItemIn(tv, item);
  if (!it) return 0;
  // Deleting a tree widget item also deletes its children and removes it from the tree.
  delete it;
  return 1;
}
int TvDeleteAllItems(Hwnd h) { return TvDeleteItem(h, TVI_ROOT); }

// ---- Edits, buttons and any window ---------------------------------------------------------------------------
std::string CtlGetText(Hwnd h) {
  QWidget* w = WinWidget(h);
  if (!w) return std::string();
  // A form's text is its window text. Every other widget goes through CtlTextOf.
  if (WinIsForm(h)) return WinGetWindowText(h);
  return CtlTextOf(w);
}
std::string TxtGetText(Hwnd h) { return CtlGetText(h); }
// The length is the byte size of the returned string.
int CtlGetTextLength(Hwnd h) { return static_cast<int>(CtlGetText(h).size()); }
int CtlSetText(Hwnd h, const std::string& text) {
  QWidget* w = WinWidget(h);
  if (!w) return 0;
  if (WinIsForm(h)) {
    WinSetWindowText(h, text);
    return 1;
  }
  return CtlSetTextOf(h, w, text) ? 1 : 0;
}
int TxtSetText(Hwnd h, const std::string& text) {
  // The result of CtlSetText is dropped, so this always returns 0.
  CtlSetText(h, text);
  return 0;
}
int TxtSetSel(Hwnd h, int start, int end) {
  if (!WinWidget(h)) return 0;
  return static_cast<int>(
      Def(h, EM_SETSEL, static_cast<WParam>(static_cast<std::intptr_t>(start)), static_cast<LParam>(end)));
}
int TxtLimitDigits(Hwnd h, int digits) { return EditLimitDigits(WinWidget(h), digits) ? 1 : 0; }
int CtlEnable(Hwnd h) { return WinEnableWindow(h, true) ? 1 : 0; }
int CtlDisable(Hwnd h) { return WinEnableWindow(h, false) ? 1 : 0; }
Hwnd CtlSetFocus(Hwnd h) {
  if (!WinWidget(h)) return 0;
  return WinSetFocus(h);
}
int CtlMove(Hwnd h, int x, int y) {
  if (!WinWidget(h)) return 0;
  // SWP_NOSIZE and SWP_NOZORDER keep the size and stacking order, so the zero width and height are
  // ignored.
  return WinSetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 1 : 0;
}
int BtnIsChecked(Hwnd h) {
  if (!CtlAs<QAbstractButton>(h)) return 0;
  return Def(h, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
}
int ChkIsChecked(Hwnd h) { return BtnIsChecked(h); }
int BtnSetChecked(Hwnd h, int on) {
  if (!CtlAs<QAbstractButton>(h)) return 0;
  return static_cast<int>(Def(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED));
}
int BtnCheckRadio(Hwnd dialog, int firstId, int lastId, int checkId) {
  if (!WinWidget(dialog)) return 0;
  // The bounds are swapped if given in reverse order. Every button in the range is set, checkId
  // checked and the rest unchecked. Missing IDs and non-buttons are skipped, and 1 is returned
  // even when checkId is outside the range.
  const int lo = std::min(firstId, lastId), hi = std::max(firstId, lastId);
  for (int id = lo; id <= hi; ++id) {
    Hwnd b = WinGetDlgItem(dialog, id);
    if (b && CtlAs<QAbstractButton>(b)) Def(b, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
  }
  return 1;
}
int CtlSetBitmapFile(Hwnd h, const std::string& path) {
  auto* l = CtlAs<QLabel>(h);
  if (!l || path.empty()) return 0;
  std::string p = path;
  // Backslashes become forward slashes before the path reaches QPixmap.
  for (auto& c : p)
    if (c == '\\') c = '/';
  const bool had = !l->pixmap().isNull();
  QPixmap pix(ToQ(p));
  if (pix.isNull()) {
    l->setPixmap(QPixmap());   // a file that cannot be loaded clears the picture
  } else {
    // The picture is stretched to 130 by 150 pixels without keeping its aspect ratio. The result
    // tells whether the label had a picture before, not whether this load worked.
    l->setPixmap(pix.scaled(130, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return had ? 1 : 0;
}
int DtpSetDate(Hwnd h, const std::string& date) {
  if (!CtlAs<QDateTimeEdit>(h)) return 0;
  SystemTime st;
  // Reads a YYYY-MM-DD text: the year from the first four characters, the month from characters
  // five and six, and the day from the last two. A text of five characters or fewer gets month 0
  // from the empty string.
  st.wYear = static_cast<unsigned short>(RoundHalfEven(Val(date.substr(0, 4))));
  st.wMonth = static_cast<unsigned short>(RoundHalfEven(Val(date.size() > 5 ? date.substr(5, 2) : std::string())));
  st.wDay = static_cast<unsigned short>(RoundHalfEven(Val(date.size() >= 2 ? date.substr(date.size() - 2) : date)));
  return static_cast<int>(Def(h, DTM_SETSYSTEMTIME, static_cast<WParam>(GDT_VALID), reinterpret_cast<LParam>(&st)));
}
void CtlSetTag(Hwnd h, const std::string& text) {
  // Setting a tag creates the entry. Getting one only reads it, so a window never tagged reads
  // empty.
  if (Tags* t = TagsOf(h, true)) t->tag = text;
}
void CtlSetTag2(Hwnd h, const std::string& text) {
  if (Tags* t = TagsOf(h, true)) t->tag2 = text;
}
std::string CtlGetTag(Hwnd h) {
  if (!WinWidget(h)) return std::string();
  Tags* t = TagsOf(h, false);
  return t ? t->tag : std::string();
}
std::string CtlGetTag2(Hwnd h) {
  if (!WinWidget(h)) return std::string();
  Tags* t = TagsOf(h, false);
  return t ? t->tag2 : std::string();
}
// Drops both tags now, without waiting for the widget to go.
void CtlFreeTags(Hwnd h) { TagTable().erase(h); }

void CtlSetColors(Hwnd h, int textColor, int backColor) {
  WindowData* d = FrmDataOf(h);
  QWidget* w = WinWidget(h);
  if (!d || !w) return;
  bool changed = false;
  // Text colour is ignored for forms. -1 for either colour means leave it unchanged.
  if (!d->isForm && textColor != -1) {
    d->foreColor = static_cast<unsigned>(textColor);
    d->foreIsSysColor = 0;
    changed = true;
  }
  if (backColor != -1) {
    // The old background brush is deleted before its replacement is made, so each window holds one
    // brush at most.
    if (d->backBrush) WinDeleteBrush(d->backBrush);
    d->backBrush = WinCreateSolidBrush(static_cast<unsigned>(backColor));
    d->backColor = static_cast<unsigned>(backColor);
    d->backIsSysColor = 0;
    changed = true;
  }
  if (!changed) return;
  // For a form, changed can only be true when a background was given, so ColorOfRgb never sees -1
  // here. The colour goes on the client area if there is one, else on the form widget.
  if (d->isForm) {
    QWidget* client = WinClientWidget(h);
    if (!client) client = w;
    QPalette p = client->palette();
    p.setColor(QPalette::Window, ColorOfRgb(backColor));
    client->setPalette(p);
    client->setAutoFillBackground(true);
  } else if (d->colorsOn) {
    FrmApplyColors(h);   // as at creation (an edit paints the button face while it is disabled, whatever its colour)
  }
  w->update();
}

void CtlGetColors(Hwnd h, int* textColor, int* backColor) {
  WindowData* d = FrmDataOf(h);
  if (!d || !WinWidget(h)) return;
  int fg = 0, bg = 0;
  // A form reports text colour 0 and its background read back from the palette. Controls with
  // their own colours report stored values, resolving those marked as system colours. Other
  // controls read both stored values as system-colour indices.
  if (d->isForm) {
    QWidget* client = WinClientWidget(h);
    QColor c = (client ? client : WinWidget(h))->palette().color(QPalette::Window);
    fg = 0;
    bg = static_cast<int>(WinRgb(c.red(), c.green(), c.blue()));
  } else if (d->colorsOn) {
    fg = d->foreIsSysColor ? static_cast<int>(WinGetSysColor(static_cast<int>(d->foreColor)))
                           : static_cast<int>(d->foreColor);
    bg = d->backIsSysColor ? static_cast<int>(WinGetSysColor(static_cast<int>(d->backColor)))
                           : static_cast<int>(d->backColor);
  } else {
    fg = static_cast<int>(WinGetSysColor(static_cast<int>(d->foreColor)));
    bg = static_cast<int>(WinGetSysColor(static_cast<int>(d->backColor)));
  }
  if (textColor) *textColor = fg;
  if (backColor) *backColor = bg;
}

// ---- Status bars ---------------------------------------------------------------------------------------------
int SbSetText(Hwnd h, int part, const std::string& text, unsigned style) {
  auto* s = Sb(h);
  if (!s) return 0;
  // The part index goes in the low byte and the style flags in the high byte. For example, part 2
  // with style 0x0100 gives 0x0102. Any bits of either outside their byte are dropped.
  const LResult r = Def(h, SB_SETTEXTA, static_cast<WParam>(part & 0xFF) | (style & 0xFF00), Text(text));
  s->update();
  return static_cast<int>(r);
}
std::string SbGetText(Hwnd h, int part) {
  auto* s = Sb(h);
  if (!s || part < 0 || part >= static_cast<int>(s->parts.size())) return std::string();
  // The text is read straight from the stored part, with no length cut.
  return s->parts[static_cast<size_t>(part)].text;
}
LResult SbGetTextLength(Hwnd h, int part) {
  if (!Sb(h)) return 0;
  return Def(h, SB_GETTEXTLENGTHA, static_cast<WParam>(part));
}
LResult SbGetTextInfo(Hwnd h, int part) {
  if (!WinWidget(h)) return 0;
  return Def(h, SB_GETTEXTA, static_cast<WParam>(part), 0);
}
int SbSetParts(Hwnd h, const std::vector<int>& rightEdges) {
  // An empty list is rejected. The count and a pointer into the vector go with the message, so the
  // vector must live until Def returns.
  if (!Sb(h) || rightEdges.empty()) return 0;
  return static_cast<int>(Def(h, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LParam>(rightEdges.data())));
}
std::vector<int> SbGetParts(Hwnd h) {
  auto* s = Sb(h);
  return s ? s->edges : std::vector<int>();
}
int SbSetIcon(Hwnd h, int part, const QIcon& icon) {
  auto* s = Sb(h);
  if (!s || part < 0 || part >= static_cast<int>(s->parts.size())) return 0;
  s->parts[static_cast<size_t>(part)].icon = icon;
  s->update();
  return 1;
}
int SbSetTipText(Hwnd h, int part, const std::string& text) {
  auto* s = Sb(h);
  if (!s || part < 0 || part >= static_cast<int>(s->parts.size())) return 0;
  s->parts[static_cast<size_t>(part)].tip = text;
  return 1;
}

// ---- Progress bars -------------------------------------------------------------------------------------------
int PbSetRange(Hwnd h, int low, int high) {
  if (!CtlAs<QProgressBar>(h)) return 0;
  // Returns 1 whatever the message returns.
  Def(h, PBM_SETRANGE32, static_cast<WParam>(low), static_cast<LParam>(high));
  return 1;
}
int PbSetPos(Hwnd h, int pos) {
  if (!CtlAs<QProgressBar>(h)) return 0;
  return static_cast<int>(Def(h, PBM_SETPOS, static_cast<WParam>(pos)));
}
int PbGetPos(Hwnd h) {
  if (!CtlAs<QProgressBar>(h)) return 0;
  return static_cast<int>(Def(h, PBM_GETPOS));
}

// ---- Toolbars and rebars -------------------------------------------------------------------------------------
namespace {
QAction* ButtonAction(FinToolBar* tb, int id) {
  for (QAction* a : tb->actions())
    if (!a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}
}  // namespace

int TbAddButton(Hwnd h, int id, const QIcon& icon, const std::string& text, const std::string& tip, int autoSize) {
  auto* tb = Tb(h);
  if (!tb) return 0;
  QAction* a = tb->addAction(icon, ToQ(text));
  a->setData(id);
  // An empty tip falls back to the button text.
  a->setToolTip(ToQ(tip.empty() ? text : tip));
  a->setProperty("fin_autosize", autoSize != 0);
  QObject::connect(a, &QAction::triggered, tb, [h, id] {
    Hwnd form = CtlFormOf(h);
    // A click becomes WM_COMMAND to the owning form, with the ID in the low word and the toolbar
    // as lParam. Nothing is sent when there is no form or the toolbar is the form itself.
    if (form && form != h) WinSendMessage(form, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), 0), h);
  });
  if (QWidget* w = tb->widgetForAction(a)) {
    // The button never takes keyboard focus, so clicking it leaves focus where it was.
    w->setFocusPolicy(Qt::NoFocus);
    w->setProperty("fin_button_id", id);
  }
  tb->fitTextPlace();
  tb->evenWidths();
  tb->dock();
  return 1;
}
int TbAddSeparator(Hwnd h) {
  auto* tb = Tb(h);
  if (!tb) return 0;
  tb->addSeparator();
  return 1;
}
int TbSetIconSize(Hwnd h, int cx, int cy) {
  auto* tb = Tb(h);
  if (!tb) return 0;
  tb->setIconSize(QSize(cx, cy));
  tb->evenWidths();
  tb->dock();
  return 1;
}
int TbGetButtonCount(Hwnd h) {
  auto* tb = Tb(h);
  // Separators are actions too, so they are counted.
  return tb ? static_cast<int>(tb->actions().size()) : 0;
}
int TbEnableButton(Hwnd h, int id, int enable) {
  auto* tb = Tb(h);
  QAction* a = tb ? ButtonAction(tb, id) : nullptr;
  if (!a) return 0;
  a->setEnabled(enable != 0);
  return 1;
}
int TbClickButton(Hwnd h, int id) {
  auto* tb = Tb(h);
  QAction* a = tb ? ButtonAction(tb, id) : nullptr;
  if (!a || !a->isEnabled()) return 0;
  // A disabled button gives 0. A visible tool button is clicked as a user would click it;
  // otherwise the action is triggered, and either way the triggered handler sends WM_COMMAND.
  if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a))) b->click();
  else a->trigger();
  return 1;
}
std::string TbGetButtonTip(Hwnd h, int id) {
  auto* tb = Tb(h);
  QAction* a = tb ? ButtonAction(tb, id) : nullptr;
  return a ? FromQ(a->toolTip()) : std::string();
}
void TbAutoSize(Hwnd h) {
  if (auto* tb = Tb(h)) {
    tb->evenWidths();
    tb->adjustSize();
    tb->dock();
    // When the toolbar sits in a rebar, the rebar is laid out again for the new size.
    if (auto* rb = dynamic_cast<FinReBar*>(tb->parentWidget())) rb->relayout();
  }
}
namespace {
// Owned by the rebar it is given, so it is deleted with the rebar.
class BandBackground : public QObject {
 public:
  BandBackground(QWidget* rebar, QPixmap pix) : QObject(rebar), pix_(std::move(pix)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(o);
      QPainter p(w);
      // The pixmap is tiled over the whole widget before the widget paints. Returning false lets
      // the widget's own painting run on top.
      p.drawTiledPixmap(w->rect(), pix_);
    }
    return false;
  }

 private:
  QPixmap pix_;
};
}  // namespace
int RbInsertBand(Hwnd rebar, Hwnd child, int minChildHeight, int width, const QPixmap& background) {
  auto* rb = CtlAs<FinReBar>(rebar);
  QWidget* c = WinWidget(child);
  if (!rb || !c) return 0;
  // A child from elsewhere is moved into the rebar and shown, because a reparented widget is
  // hidden by Qt.
  if (c->parentWidget() != rb) {
    c->setParent(rb);
    c->show();
  }
  rb->bands.emplace_back(c);
  // The rebar keeps the largest minimum height asked for by any band.
  rb->bandMinHeight = std::max(rb->bandMinHeight, minChildHeight);
  (void)width;
  // Each band inserted with a background adds one more painting filter to the rebar.
  if (!background.isNull()) rb->installEventFilter(new BandBackground(rb, background));
  rb->relayout();
  rb->dock();
  return 1;
}
int CtlGetHeight(Hwnd h) {
  QWidget* w = WinWidget(h);
  return w ? w->height() : 0;
}
int CtlGetWidth(Hwnd h) {
  QWidget* w = WinWidget(h);
  return w ? w->width() : 0;
}

// ---- Tool tips, scaling, version -----------------------------------------------------------------------------
Hwnd CtlAddToolTip(Hwnd control, const std::string& text, int balloon) {
  if (control == 0) return 0;
  QWidget* c = WinWidget(control);
  if (!c) return 0;
  const QString tip = ToQ(CutUtf8(text, kToolTipMax));
  // The tool-tip window's handle is kept as a property on the control and reused while it is still
  // a window. Otherwise a new one is made.
  Hwnd tt = static_cast<Hwnd>(c->property("fin_tooltip").toLongLong());
  if (!IsWindow(tt)) {
    std::uint32_t style = static_cast<std::uint32_t>(WS_POPUP);
    style |= static_cast<std::uint32_t>(TTS_NOPREFIX) | TTS_ALWAYSTIP | (balloon ? static_cast<std::uint32_t>(TTS_BALLOON) : 0u);
    tt = WinCreateControl(WS_EX_TOPMOST, "tooltips_class32", "", style, 0, 0, 0, 0, 0, 0);
    if (!tt) return 0;
    QWidget* tw = WinWidget(tt);
    tw->setParent(c);   // one tool-tip window per control, gone with it
    tw->hide();
    c->setProperty("fin_tooltip", QVariant::fromValue<qlonglong>(tt));
  }
  // The tip goes on the tool-tip window, on the control and, for a scroll area, on its viewport,
  // which is the widget under the mouse there.
  WinWidget(tt)->setToolTip(tip);
  c->setToolTip(tip);
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(c)) sa->viewport()->setToolTip(tip);
  return tt;
}
std::string CtlGetToolTip(Hwnd control) {
  QWidget* c = WinWidget(control);
  return c ? FromQ(c->toolTip()) : std::string();
}

namespace {
float Scale(float value, bool horizontal) {
  double dpi = 96.0;
  // Without a primary screen the DPI stays at 96 and values pass through unchanged.
  if (QScreen* s = QGuiApplication::primaryScreen()) dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
  // Values scale by dpi / 96. For example, 10 at 120 DPI gives 12.5.
  return static_cast<float>(static_cast<double>(value) * dpi / 96.0);
}
}  // namespace
float DpiScaleX(float value) { return Scale(value, true); }
float DpiScaleY(float value) { return Scale(value, false); }
// Always reports 10.0.
float SysWindowsVersion() { return 10.0f; }
