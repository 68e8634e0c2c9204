// Controls over Qt widgets. Creation by class name, default message handling, and the mapping of Qt signals and
// events onto the notifications the forms receive (all of it here, in one place).
#include "framework/control_classes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTimer>
#include <QTextEdit>
#include <QCalendarWidget>
#include <QToolButton>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "framework/control_widgets.h"
#include "framework/controls.h"
#include "framework/fonts.h"
#include "framework/numbers.h"
#include "framework/system_wrappers.h"
#include "framework/window_system.h"

// ---------------------------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------------------------
std::string CutUtf8(std::string s, size_t maxBytes) {
  // Text already within maxBytes comes back unchanged. Otherwise the cut never splits a UTF-8
  // character. For "aéb" (bytes a, C3, A9, b) with maxBytes 2, s[2] is a continuation byte, so n
  // steps back to 1 and the result is "a". The result can therefore be shorter than maxBytes.
  if (s.size() <= maxBytes) return s;
  size_t n = maxBytes;
  // Step back over continuation bytes so that the cut falls before a character's lead byte.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

namespace {
constexpr const char* kCtlProperty = "fin_ctl";   // handle of the control an inner widget (viewport, ...) belongs to

// ASCII-only upper-casing, so class names match whatever their case: KindOf and CtlSetTextOf
// compare "edit" and "Edit" alike.
std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Prefix test on class names, used by CtlFormOf to recognise "FORM_" windows.
bool StartsWith(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

// Shared nesting counter handed to every QuietScope in this file. While it is above zero, the
// selection, tree, date and check handlers below send nothing to the form, so changes the program
// makes itself do not reach the form as the operator's.
int& QuietCounter() {
  static int q = 0;
  return q;
}
bool Quiet() { return QuietCounter() > 0; }

// Maps the control, or one of its marked inner widgets (viewport, a combo's line edit), back to
// the control's handle. Gives 0 for an object MarkPart never marked.
Hwnd ControlOf(QObject* o) {
  QVariant v = o->property(kCtlProperty);
  return v.isValid() ? static_cast<Hwnd>(v.toLongLong()) : 0;
}
// Several widgets can carry the same handle: the control from Watch, and its viewport or line edit
// from the Make functions. That is how the event filter tells inner parts from the control.
void MarkPart(QObject* o, Hwnd h) { o->setProperty(kCtlProperty, QVariant::fromValue<qlonglong>(h)); }

}  // namespace

// The same counter as Quiet() reads, exposed so code outside this file can silence the
// notifications for a while.
int& CtlQuietCounter() { return QuietCounter(); }

// ---------------------------------------------------------------------------------------------------------------
// Image lists
// ---------------------------------------------------------------------------------------------------------------
namespace {
// Icons are kept as given; cx and cy are only recorded at creation.
struct ImageList {
  int cx = 16, cy = 16;
  std::vector<QIcon> icons;
};
// Image lists by handle, created on first use and shared by every list and tree view that is given
// a handle.
std::unordered_map<std::intptr_t, ImageList>& ImageLists() {
  static std::unordered_map<std::intptr_t, ImageList> m;
  return m;
}
// Handles step by 4 from this value and are never reused after ImlDestroy, so a stale handle finds
// nothing.
std::intptr_t gNextImageList = 0x7100;
}  // namespace

// Each call gives a new, empty list: the first handle is 0x7100, the next 0x7104.
std::intptr_t ImlCreate(int cx, int cy) {
  std::intptr_t h = gNextImageList;
  gNextImageList += 4;
  ImageLists()[h] = ImageList{cx, cy, {}};
  return h;
}
// Returns the new icon's index (0 for the first icon added), or -1 when the handle names no list.
int ImlAddIcon(std::intptr_t iml, const QIcon& icon) {
  auto it = ImageLists().find(iml);
  if (it == ImageLists().end()) return -1;
  it->second.icons.push_back(icon);
  return static_cast<int>(it->second.icons.size()) - 1;
}
// Distinguishes an unknown handle (-1) from a known list with no icons (0).
int ImlGetImageCount(std::intptr_t iml) {
  auto it = ImageLists().find(iml);
  return it == ImageLists().end() ? -1 : static_cast<int>(it->second.icons.size());
}
// A null icon for an unknown list or an out-of-range index; FinListModel::data and TreeApplyImages
// treat that as no image.
QIcon ImlGetIcon(std::intptr_t iml, int index) {
  auto it = ImageLists().find(iml);
  if (it == ImageLists().end() || index < 0 || index >= static_cast<int>(it->second.icons.size())) return QIcon();
  return it->second.icons[static_cast<size_t>(index)];
}
// True only when the handle named a list; the handle is not given out again.
bool ImlDestroy(std::intptr_t iml) { return ImageLists().erase(iml) > 0; }

// ---------------------------------------------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------------------------------------------
Hwnd CtlFormOf(Hwnd h) {
  // Walks up from the control's own widget, the control included. The first widget with a handle
  // whose class starts with "FORM_" or that is an MDI child is the form. Failing that, the walk
  // stops at the first top-level window or MDI subwindow and returns its handle. That is why
  // callers reject form == ctl.
  QWidget* w = WinWidget(h);
  while (w) {
    QVariant hv = w->property("fin_hwnd");
    if (hv.isValid()) {
      Hwnd wh = static_cast<Hwnd>(hv.toLongLong());
      if (WinInfo* i = WinInfoOf(wh)) {
        if (StartsWith(i->className, "FORM_") || (i->exStyle & WS_EX_MDICHILD)) return wh;
      }
    }
    // A top-level or MDI subwindow ends the search even without "fin_hwnd", so a control is never
    // routed past its own window.
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) return WinHandle(w);
    w = w->parentWidget();
  }
  return 0;
}

// Packs the control's id in the low word and the code in the high word, with the control handle as
// lParam. Nothing is sent, and 0 is returned, for an unknown control, one with no form, or a
// control that is itself the form.
LResult CtlNotifyCommand(Hwnd ctl, unsigned code) {
  WinInfo* i = WinInfoOf(ctl);
  if (!i) return 0;
  Hwnd form = CtlFormOf(ctl);
  if (!form || form == ctl) return 0;
  return WinSendMessage(form, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(i->id), code), ctl);
}

// Fills hwndFrom and idFrom so that callers set only the code and their own fields. The id also
// travels as wParam. Returns the form's answer, or 0 when there is no form to tell.
LResult CtlNotify(Hwnd ctl, NmHdr* hdr) {
  WinInfo* i = WinInfoOf(ctl);
  if (!i) return 0;
  Hwnd form = CtlFormOf(ctl);
  if (!form || form == ctl) return 0;
  hdr->hwndFrom = ctl;
  hdr->idFrom = i->id;
  return WinSendMessage(form, WM_NOTIFY, static_cast<WParam>(i->id), reinterpret_cast<LParam>(hdr));
}

namespace {
// One NmListView built on the stack per notification. Used for clicks, double clicks, column
// clicks (item -1) and item changes; the state fields default to 0 for the kinds that carry none.
void NotifyListView(Hwnd lv, int code, int item, int subItem, unsigned newState = 0, unsigned oldState = 0,
                    unsigned changed = 0, LParam data = 0) {
  NmListView nm;
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = data;
  CtlNotify(lv, &nm.hdr);
}
// The same key structure serves list views (LVN_KEYDOWN) and tree views (TVN_KEYDOWN).
void NotifyKey(Hwnd ctl, int code, int vk) {
  NmLvKeyDown nm;
  nm.hdr.code = code;
  nm.wVKey = vk;
  CtlNotify(ctl, &nm.hdr);
}
}  // namespace

// Letters and digits map to their upper-case character codes: Qt::Key_C gives 'C', and Qt::Key_7
// gives '7'. F1–F12 map in order, so Key_F5 gives VK_F1 + 4. Keys not listed give 0, which the
// event filter takes as no key notification.
int VkFromQtKey(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return 0x12;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The event filter every control carries: control-level messages to the control's own procedure, and the mouse and
// key notifications of list views, tree views and notifying statics.
// ---------------------------------------------------------------------------------------------------------------
const char* const kEditPasteNotDigits = "Isian hanya boleh berisi angka..";
// Shown both when the amount reader reports the text too long and when the edit itself refuses the
// pasted digits.
const char* const kEditPasteTooLong = "Angka yang ditempel terlalu panjang untuk isian ini..";

namespace {
// A digits-only edit the operator can type into.
QLineEdit* DigitsEdit(Hwnd h, QWidget* control) {
  // Null for anything else (a multi-line edit, a read-only or non-numeric edit, an unknown
  // handle), so callers leave such pastes to Qt.
  auto* e = qobject_cast<QLineEdit*>(control);
  const WinInfo* i = WinInfoOf(h);
  return e && i && (i->style & ES_NUMBER) && !e->isReadOnly() ? e : nullptr;
}

// A text pasted into a digits-only edit (the clipboard, or the desktop's selection for a middle click). A plain row
// of digits goes in as it is; an amount as it is copied from a page or a sheet ("175.000", "1,250,000", "Rp 75.000")
// goes in as its digits, read by the one reader of amounts; the line end a copied cell carries does not count.
// Anything else leaves the edit as it was, and the operator hears why: an amount longer than any amount is too long,
// as a row of digits longer than the edit takes is.
void PasteIntoDigitsEdit(Hwnd h, QLineEdit* e, std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A paste made only of line ends does nothing and shows no message.
  if (text.empty()) return;
  // A text of digits alone goes in as it is, leading zeros included ("00123" stays "00123"). Only
  // texts with other characters go through the amount reader.
  std::string digits = text;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long long amount = 0;
    const FinAmountRead read = FinReadAmountText(text, amount);
    if (read == FinAmountRead::TooLong) {
      MsgBox(h, kEditPasteTooLong, "Info", MB_OK | MB_ICONINFORMATION);
      return;
    }
    // A negative amount gets the same message as unreadable text, because a digits-only edit
    // cannot show a sign.
    if (read != FinAmountRead::Amount || amount < 0) {
      MsgBox(h, kEditPasteNotDigits, "Info", MB_OK | MB_ICONINFORMATION);
      return;
    }
    // The read amount goes in as plain digits: an amount read as 75000 is inserted as "75000",
    // with no separators.
    digits = std::to_string(amount);
  }
  // In place of the selection, through the edit's own checks (its typing limit among them).
  const QString before = e->text();
  // The text the edit would hold if it took the digits unchanged: the selection replaced, or the
  // digits inserted at the cursor.
  QString expected = before;
  if (e->hasSelectedText())
    expected.replace(e->selectionStart(), e->selectedText().size(), ToQ(digits));
  else
    expected.insert(e->cursorPosition(), ToQ(digits));
  // Inserting emits textChanged, and with it EN_CHANGE to the form, whose handler may destroy the
  // edit. The guard and IsWindow keep the check below from touching a destroyed edit.
  QPointer<QLineEdit> guard(e);
  e->insert(ToQ(digits));
  // The edit refused the digits when its text stayed as before although the paste would change it.
  // For example, with a limit of 5 and text "123", pasting "456" expects "123456"; the validator
  // refuses it and the message shows. Replacing a selection with the same digits changes nothing
  // and shows no message.
  if (guard && IsWindow(h) && expected != before && e->text() == before)
    MsgBox(h, kEditPasteTooLong, "Info", MB_OK | MB_ICONINFORMATION);
}

// The edit's own menu, its paste reading the clipboard as above.
void DigitsEditMenu(Hwnd h, QLineEdit* e, const QPoint& at) {
  // Qt builds its usual menu; only the paste item is rerouted.
  QMenu* menu = e->createStandardContextMenu();
  if (!menu) return;
  // The menu is shown without blocking, so it deletes itself when it closes rather than at the end
  // of this function.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* a : menu->actions()) {
    // Qt's paste item: named "edit-paste" by newer Qt, and in every Qt titled by the edit's own "&Paste".
    if (a->objectName() != QLatin1String("edit-paste") && !a->text().startsWith(QLineEdit::tr("&Paste"))) continue;
    // The enabled state comes from the same clipboard read that the rerouted paste uses, so the
    // item is live exactly when there is something to paste.
    a->setEnabled(!ClipGetText().empty());   // the clipboard as the program reads it
    // Cuts Qt's own paste connection to the edit, so a triggered item neither pastes twice nor
    // bypasses PasteIntoDigitsEdit.
    QObject::disconnect(a, &QAction::triggered, e, nullptr);
    QPointer<QLineEdit> guard(e);
    // The menu outlives this call, so the edit and its handle are checked again when the item is
    // chosen.
    QObject::connect(a, &QAction::triggered, e, [h, guard] {
      if (guard && IsWindow(h)) PasteIntoDigitsEdit(h, guard, ClipGetText());
    });
  }
  // popup returns at once; the action's lambda does the paste later.
  menu->popup(at);
}

// One filter object serves every control, reached through Events(). It maps each event back to its
// control through the kFinCtl property.
class ControlEvents : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override;
};
ControlEvents* Events() {
  // Created on first use and kept for the life of the program, since every watched widget refers
  // to it.
  static ControlEvents* ev = new ControlEvents;
  return ev;
}

// Marks the control widget with its own handle and filters its events. Inner widgets get the same
// mark and filter in the Make functions.
void Watch(QWidget* w, Hwnd h) {
  MarkPart(w, h);
  w->installEventFilter(Events());
}

bool ControlEvents::eventFilter(QObject* o, QEvent* e) {
  // A subclassed control's own messages (WM_SETFOCUS, WM_KEYDOWN, WM_LBUTTONUP, ...) come from the window system's
  // filter, which runs before this one and keeps from the control what its procedure did not pass on. Here: the
  // notifications the control itself sends to its form.
  const QEvent::Type t = e->type();
  // Only these six event types are looked at; every other event reaches the widget untouched.
  if (t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick &&
      t != QEvent::KeyPress && t != QEvent::FontChange && t != QEvent::ContextMenu)
    return false;
  // o may be the control or one of its inner widgets, while control is always the control itself,
  // so `o == control` tells which one received the event.
  Hwnd h = ControlOf(o);
  QWidget* control = WinWidget(h);
  if (!control) return false;
  // Form handlers reached from the notifications below can destroy the control; the guard says
  // whether o still exists before the answer is given.
  QPointer<QObject> guard(o);

  // A digits-only edit pastes by its own rule (PasteIntoDigitsEdit), from the keys and from its menu.
  if (t == QEvent::ContextMenu || t == QEvent::KeyPress) {
    // Only the edit itself pastes by the digits rule; inner widgets of other controls are never
    // digits edits.
    QLineEdit* digits = o == control ? DigitsEdit(h, control) : nullptr;
    if (digits && t == QEvent::ContextMenu) {
      DigitsEditMenu(h, digits, static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    }
    // The platform's paste shortcut is consumed, so Qt's own paste does not also run.
    if (digits && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
      PasteIntoDigitsEdit(h, digits, ClipGetText());
      return true;
    }
    // Context menus of other controls go to the widget as usual.
    if (t == QEvent::ContextMenu) return false;
  }

  // Only the control's own font change counts; inner widgets pass.
  if (t == QEvent::FontChange) {
    // A new font: a combo box takes the height the font needs, a list view's rows likewise.
    if (o != control) return false;
    if (auto* c = qobject_cast<QComboBox*>(control)) {
      // The event reaches the box first so that its size hint reflects the new font. The event is
      // then consumed, so the box does not handle it twice.
      static_cast<QObject*>(c)->event(e);   // the box first forgets its old size hint
      c->resize(c->width(), c->sizeHint().height());
      return true;
    } else if (auto* lv = dynamic_cast<FinListView*>(control)) {
      // Same row height rule as the constructor: font height plus 4. The event still goes on to
      // the view.
      lv->verticalHeader()->setDefaultSectionSize(lv->fontMetrics().height() + 4);
    }
    return false;
  }

  // Only list and tree views notify keys. Other controls, inner widgets and unmapped keys pass
  // through.
  if (t == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const int vk = VkFromQtKey(ke->key());
    if (!vk || o != control) return false;
    const bool list = dynamic_cast<FinListView*>(control) != nullptr;
    const bool tree = !list && dynamic_cast<FinTreeView*>(control) != nullptr;
    if (!list && !tree) return false;
    // The key notification comes first; NM_RETURN follows for Enter only if the control survived
    // the first.
    NotifyKey(h, list ? LVN_KEYDOWN : TVN_KEYDOWN, vk);
    if (vk == VK_RETURN && IsWindow(h)) {
      NmHdr nm;
      nm.code = NM_RETURN;
      CtlNotify(h, &nm);
    }
    // The key is consumed only when a handler destroyed the widget or its control. Otherwise the
    // view still handles it, so arrows keep moving the selection after the form was told.
    return !guard || !IsWindow(h);
  }

  // Only mouse events remain at this point, so the cast is valid.
  auto* me = static_cast<QMouseEvent*>(e);
  // A middle click pastes the desktop's selection where the desktop keeps one (X11): into a digits-only edit by the
  // same rule as Ctrl+V, at the place the press put the cursor, as the edit itself would. Without a selection it
  // does nothing.
  if (t == QEvent::MouseButtonRelease && me->button() == Qt::MiddleButton && o == control) {
    if (QLineEdit* digits = DigitsEdit(h, control)) {
      const std::string text = ClipGetSelectionText();
      // Consumed even with nothing selected on the desktop, so the edit does not paste anything on
      // its own either.
      if (text.empty()) return true;
      // Dropping the selection makes the paste go in at the cursor the press placed, rather than
      // replacing highlighted text.
      digits->deselect();
      PasteIntoDigitsEdit(h, digits, text);
      return true;
    }
  }
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
    // Only the left button raises press and double-click notifications.
    if (me->button() != Qt::LeftButton) return false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
      WinInfo* i = WinInfoOf(h);
      // Code 0 for a press and 1 for a double click, sent only by statics created with SS_NOTIFY.
      // The click still reaches the label.
      if (i && (i->style & SS_NOTIFY)) CtlNotifyCommand(h, t == QEvent::MouseButtonPress ? 0u /*STN_CLICKED*/ : 1u);
      (void)label;
      return false;
    }
    if (t == QEvent::MouseButtonDblClick) {
      if (auto* lv = dynamic_cast<FinListView*>(control)) {
        QModelIndex idx = lv->indexAt(me->position().toPoint());
        // The release that ends a double click would otherwise send NM_CLICK after NM_DBLCLK. The
        // flag on the receiving object makes that release skip it.
        o->setProperty("fin_skipclick", true);
        // A double click below the rows reports item -1, column 0.
        NotifyListView(h, NM_DBLCLK, idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : 0);
        return false;
      }
      if (auto* tv = dynamic_cast<FinTreeView*>(control)) {
        (void)tv;
        // Tree views use the same skip flag, but send a bare header with no item fields.
        o->setProperty("fin_skipclick", true);
        NmHdr nm;
        nm.code = NM_DBLCLK;
        CtlNotify(h, &nm);
        return false;
      }
    }
    return false;
  }

  // Mouse button release.
  const bool skip = o->property("fin_skipclick").toBool();
  if (skip) o->setProperty("fin_skipclick", QVariant());
  // Only releases on the viewport count, so clicks on the header go through sectionClicked
  // instead.
  if (auto* lv = dynamic_cast<FinListView*>(control); lv && o == lv->viewport()) {
    if (skip && me->button() == Qt::LeftButton) return false;
    QModelIndex idx = lv->indexAt(me->position().toPoint());
    // A middle release on a list sends nothing. A click below the rows reports item -1.
    if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton)
      NotifyListView(h, me->button() == Qt::LeftButton ? NM_CLICK : NM_RCLICK, idx.isValid() ? idx.row() : -1,
                     idx.isValid() ? idx.column() : 0);
  } else if (auto* tv = dynamic_cast<FinTreeView*>(control); tv && o == tv->viewport()) {
    if (skip && me->button() == Qt::LeftButton) return false;
    if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) {
      NmHdr nm;
      nm.code = me->button() == Qt::LeftButton ? NM_CLICK : NM_RCLICK;
      CtlNotify(h, &nm);
    }
  }
  // Mouse events are never consumed here, so the views' own selection handling still runs.
  return false;
}

// Edits: forced case, digits only and the typing limit (EM_LIMITTEXT), as typed. The limit holds for what the operator
// types or pastes, not for texts the program sets: a text set longer than the limit stays whole and can still be
// shortened. A money edit can also limit its digits alone (TxtLimitDigits): "999.999.999.999" is 12 digits, however
// many separators the operator types with them. A window's own validator (what characters an edit takes) keeps
// working under the limits: it is asked first.
int DigitCount(const QString& t) {
  int n = 0;
  for (QChar c : t)
    if (c.isDigit()) ++n;
  return n;
}

// The framework's validator for single-line edits. It asks the window's own validator first, then
// applies forced case, digits-only, the length limit and the digit limit. It follows the edit's
// text through textChanged so that both limits refuse only growth.
class EditValidator : public QValidator {
 public:
  // length_ and digits_ describe the text before each keystroke, because validate runs on the
  // proposed text before textChanged updates them.
  EditValidator(QLineEdit* parent, std::uint32_t style) : QValidator(parent), style_(style) {
    QObject::connect(parent, &QLineEdit::textChanged, this, [this](const QString& t) {
      length_ = t.size();
      digits_ = DigitCount(t);
    });
    length_ = parent->text().size();
    digits_ = DigitCount(parent->text());
  }
  State validate(QString& input, int& pos) const override {
    State state = Acceptable;
    if (inner_) {
      state = inner_->validate(input, pos);
      // Only the inner validator's Invalid ends the check here. Its Intermediate is kept and
      // returned if the framework's own rules pass.
      if (state == Invalid) return Invalid;
    }
    // The case is forced on the proposed text itself, so typed letters appear converted rather
    // than refused.
    if (style_ & ES_UPPERCASE) input = input.toUpper();
    if (style_ & ES_LOWERCASE) input = input.toLower();
    if (style_ & ES_NUMBER) {
      // Any non-digit refuses the whole input, separators and signs included.
      for (QChar c : input)
        if (!c.isDigit()) return Invalid;
    }
    // Refused only when over the limit and longer than the current text. With a limit of 10 and a
    // program-set text of 15 characters, deleting one (14) is accepted, while typing one (16) is
    // refused.
    if (limit_ > 0 && input.size() > limit_ && input.size() > length_) return Invalid;
    if (digitLimit_ > 0) {
      const int digits = DigitCount(input);
      if (digits > digitLimit_ && digits > digits_) return Invalid;
    }
    return state;
  }
  void setLimit(int limit) { limit_ = limit; }
  void setDigitLimit(int digits) { digitLimit_ = digits; }
  // The window's own validator, asked before the limits (owned by this one).
  void setInner(QValidator* inner) {
    inner_ = inner;
    if (inner_) inner_->setParent(this);
  }
  // The program sets this text: it is taken whatever the limits.
  void setText(const QString& text) {
    // Called before the program sets the text, so both limits then measure growth from the
    // program's text.
    length_ = text.size();
    digits_ = DigitCount(text);
  }

 private:
  std::uint32_t style_;
  int limit_ = 0;        // 0: no limit
  int digitLimit_ = 0;   // 0: no limit
  int length_ = 0;       // length of the text as it stands
  int digits_ = 0;       // its digits
  QValidator* inner_ = nullptr;
};

// The edit's framework validator; one is put in front of a validator the window set itself.
EditValidator* EditValidatorOf(QLineEdit* e) {
  auto* current = const_cast<QValidator*>(e->validator());
  if (auto* v = dynamic_cast<EditValidator*>(current)) return v;
  auto* v = new EditValidator(e, 0);
  if (current) v->setInner(current);
  e->setValidator(v);
  return v;
}

// Check boxes and radio buttons without the "auto" style do not change on a click; the form does it.
class ManualCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // A click still emits clicked, and so BN_CLICKED, but the tick changes only when the form sends
  // BM_SETCHECK.
  void nextCheckState() override {}
};
class ManualRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // As ManualCheckBox: the radio's state changes only through BM_SETCHECK.
  void nextCheckState() override {}
};

// Column alignment of a list view's cells.
class LvDelegate : public QStyledItemDelegate {
 public:
  explicit LvDelegate(FinListView* lv) : QStyledItemDelegate(lv), lv_(lv) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Overrides whatever alignment the base set, using the list's column format (column 0 always
    // left).
    option->displayAlignment = Qt::Alignment(lv_->alignmentOf(index.column())) | Qt::AlignVCenter;
  }

 private:
  FinListView* lv_;
};

// Text counters: how many EN_CHANGE notifications were sent (WM_SETTEXT sends one itself when Qt sent none).
unsigned long long gEnChangeCount = 0;

// Each EN_CHANGE goes through here so the counter stays exact.
void SendEnChange(Hwnd h) {
  ++gEnChangeCount;
  CtlNotifyCommand(h, EN_CHANGE);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// List view
// ---------------------------------------------------------------------------------------------------------------
FinListModel::FinListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Appended rows wait in rows while shown_ lags behind. Any row count asked outside a model change
// first tells the view about the waiting rows, so callers and the view never see fewer rows than
// were appended.
int FinListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Whoever asks for the rows gets them all: the rows appended meanwhile are told to the view first.
  if (shown_ != rows.size() && !busy_) const_cast<FinListModel*>(this)->flush();
  return shown_;
}

int FinListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

// Column 0, and any column out of range, is left-aligned. When both bits are set, right wins over
// centre.
int FinListModel::alignmentOf(int col) const {
  if (col <= 0 || col >= static_cast<int>(columns.size())) return Qt::AlignLeft;   // column 0 is always left
  const int f = columns[static_cast<size_t>(col)].format;
  if (f & LVCFMT_RIGHT) return Qt::AlignRight;
  if (f & LVCFMT_CENTER) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

QVariant FinListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), col = index.column();
  // Answers for rows not yet flushed too, since rows already holds them.
  if (!index.isValid() || row >= rows.size() || col >= static_cast<int>(columns.size())) return QVariant();
  switch (role) {
    case Qt::DisplayRole: {
      const std::string_view t = rows.text(row, col);
      return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    case Qt::DecorationRole:
      if (smallImages && rows.hasImage(row, col)) return ImlGetIcon(smallImages, rows.image(row, col));
      return QVariant();
    case Qt::CheckStateRole:
      // Check boxes show only on column 0, and only when the list has them.
      if (col == 0 && checkBoxes) return rows.checked(row) ? Qt::Checked : Qt::Unchecked;
      return QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(alignmentOf(col)) | Qt::AlignVCenter);
    default: return QVariant();
  }
}

// Only check-state changes on column 0 of a list with check boxes are taken. Setting the state a
// row already has returns true and tells no one. A real change repaints the cell and then calls
// checkChanged, which sends LVN_ITEMCHANGED unless quiet.
bool FinListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int row = index.row();
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0 || !checkBoxes || row >= rows.size())
    return false;
  const bool on = value.toInt() == Qt::Checked;
  if (rows.checked(row) == on) return true;
  rows.setChecked(row, on);
  cellChanged(row, 0, Qt::CheckStateRole);
  if (checkChanged) checkChanged(row);
  return true;
}

Qt::ItemFlags FinListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0 && checkBoxes) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant FinListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return QVariant();
  if (role == Qt::DisplayRole) return columns[static_cast<size_t>(section)].caption;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(section == 0 ? int(Qt::AlignLeft) : alignmentOf(section)) |
                               Qt::AlignVCenter);
  return QVariant();
}

// Tells the view about every row appended since the last flush in one insertion. With shown_ 10
// and 25 rows, rows 10 to 24 go in at once. The queued flag is cleared even when nothing waits.
void FinListModel::flush() {
  flushQueued_ = false;
  if (busy_ || shown_ >= rows.size()) return;
  busy_ = true;
  beginInsertRows(QModelIndex(), shown_, rows.size() - 1);
  shown_ = rows.size();
  endInsertRows();
  busy_ = false;
}

// At most one flush waits in the event queue, so thousands of appends in one pass end in a single
// insertion. The QPointer drops the call if the model is gone before it runs.
void FinListModel::queueFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  QPointer<FinListModel> self(this);
  QMetaObject::invokeMethod(
      this, [self] {
        if (self) self->flush();
      },
      Qt::QueuedConnection);
}

// Rows the view does not know yet need no repaint. busy_ keeps handlers of dataChanged from
// starting a nested change.
void FinListModel::cellChanged(int row, int col, int role) {
  if (row >= shown_ || busy_) return;   // a row the view does not know yet shows as it is when it comes
  busy_ = true;
  const QModelIndex i = index(row, col);
  emit dataChanged(i, i, {role});
  busy_ = false;
}

// A row at or past the end joins the deferred appends and returns its index from rows.insert. A
// row inside the list first flushes the waiting rows, so that view and store agree on indexes, and
// is then inserted for the view at once.
int FinListModel::insertRowAt(int row, std::string_view text, LParam data, int image) {
  if (columns.empty()) {   // a list without columns keeps no cell
    text = {};
    data = 0;
    image = 0;
  }
  if (row >= rows.size()) {
    const int r = rows.insert(rows.size(), text, data, image);
    queueFlush();
    return r;
  }
  flush();
  busy_ = true;
  beginInsertRows(QModelIndex(), row, row);
  rows.insert(row, text, data, image);
  ++shown_;
  endInsertRows();
  busy_ = false;
  return row;
}

// Cells are stored for the current column count; the view learns of the row at the next flush.
void FinListModel::appendRow(const std::string_view* cells, std::size_t count) {
  rows.append(cells, count, static_cast<int>(columns.size()));
  queueFlush();
}

// Flushing first makes the removed index one the view knows, and keeps shown_ equal to rows.size()
// after the decrement.
void FinListModel::removeRowAt(int row) {
  flush();
  busy_ = true;
  beginRemoveRows(QModelIndex(), row, row);
  rows.remove(row);
  --shown_;
  endRemoveRows();
  busy_ = false;
}

// A reset drops waiting appended rows as well; shown_ returns to 0.
void FinListModel::removeAllRows() {
  busy_ = true;
  beginResetModel();
  rows.clear();
  shown_ = 0;
  endResetModel();
  busy_ = false;
}

void FinListModel::setText(int row, int col, std::string_view text) {
  rows.setText(row, col, text);
  cellChanged(row, col, Qt::DisplayRole);
}

// Stored cells are rewritten for every row. Only shown rows are repainted; waiting rows appear
// rewritten when they are flushed.
void FinListModel::rewriteColumns(const std::vector<int>& cols, const ListRows::Rewrite& rewrite) {
  if (cols.empty()) return;
  rows.rewriteCells(cols, rewrite);
  if (busy_ || shown_ == 0) return;
  busy_ = true;
  for (int c : cols) emit dataChanged(index(0, c), index(shown_ - 1, c), {Qt::DisplayRole});
  busy_ = false;
}

void FinListModel::setImage(int row, int col, int image) {
  rows.setImage(row, col, image);
  // Without an image list, data() shows no decoration, so no repaint is needed.
  if (smallImages) cellChanged(row, col, Qt::DecorationRole);
}

// Goes through setData, so a tick set by the program notifies exactly as one by the operator,
// unless the caller runs quiet.
void FinListModel::setChecked(int row, bool on) { setData(index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole); }

// Flushes first so the column insertion applies to every row the view knows. The stored rows gain
// an empty cell at index.
int FinListModel::insertColumnAt(int index, const QString& caption, int fmt) {
  flush();
  busy_ = true;
  beginInsertColumns(QModelIndex(), index, index);
  columns.insert(columns.begin() + index, Column{caption, fmt});
  rows.insertColumn(index);
  endInsertColumns();
  busy_ = false;
  return index;
}

void FinListModel::removeColumnAt(int index) {
  flush();
  busy_ = true;
  beginRemoveColumns(QModelIndex(), index, index);
  columns.erase(columns.begin() + index);
  rows.removeColumn(index);
  endRemoveColumns();
  busy_ = false;
}

void FinListModel::removeAllColumns() {
  // One removal of all columns: the rows stay, without cells.
  if (columns.empty()) return;
  busy_ = true;
  beginResetModel();
  columns.clear();
  // The rows survive the reset without cells, so shown_ takes the full row count, waiting appends
  // included.
  rows.clearCells();
  shown_ = rows.size();
  endResetModel();
  busy_ = false;
}

void FinListModel::setColumnFormat(int col, int fmt) {
  // Both the header and every shown cell of the column repaint for the new alignment.
  columns[static_cast<size_t>(col)].format = fmt;
  if (busy_) return;
  busy_ = true;
  emit headerDataChanged(Qt::Horizontal, col, col);
  if (shown_ > 0) emit dataChanged(index(0, col), index(shown_ - 1, col), {Qt::TextAlignmentRole});
  busy_ = false;
}

void FinListModel::setCheckBoxes(bool on) {
  if (checkBoxes == on) return;
  checkBoxes = on;
  // Switching check boxes on or off clears every tick; no checkChanged call results.
  rows.uncheckAll();
  if (busy_ || shown_ == 0) return;
  busy_ = true;
  emit dataChanged(index(0, 0), index(shown_ - 1, 0), {Qt::CheckStateRole});
  busy_ = false;
}

void FinListModel::setSmallImages(std::intptr_t images) {
  // Every shown cell repaints, because any of them may now gain or lose an icon.
  smallImages = images;
  if (busy_ || shown_ == 0 || columns.empty()) return;
  busy_ = true;
  emit dataChanged(index(0, 0), index(shown_ - 1, static_cast<int>(columns.size()) - 1), {Qt::DecorationRole});
  busy_ = false;
}

FinListView::FinListView(QWidget* parent, std::uint32_t style)
    : QTableView(parent), lvStyle(style), model_(new FinListModel(this)) {
  setModel(model_);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of font height plus 4; the font filter keeps it so when the font
  // changes.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (style & 0x4000 /*LVS_NOCOLUMNHEADER*/) horizontalHeader()->hide();
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Whole rows are selected: one at a time with LVS_SINGLESEL, extended selection otherwise.
  setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                           : QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setSortingEnabled(false);
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setItemDelegate(new LvDelegate(this));
}

void FinListView::setExtendedStyle(std::uint32_t mask, std::uint32_t ex) {
  // A mask of 0 means every bit. With mask 0 and ex set to LVS_EX_GRIDLINES, the extended style
  // becomes exactly LVS_EX_GRIDLINES, and any check boxes go.
  if (mask == 0) mask = 0xFFFFFFFFu;
  lvExStyle = (lvExStyle & ~mask) | (ex & mask);
  setShowGrid((lvExStyle & LVS_EX_GRIDLINES) != 0);
  // Check boxes switch on or off without notifications to the form.
  QuietScope q(QuietCounter());
  model_->setCheckBoxes((lvExStyle & LVS_EX_CHECKBOXES) != 0);
}

int FinListView::insertColumnAt(int index, const QString& caption, int fmt, int width) {
  // A negative index fails with -1. An index past the end appends: with 3 columns, index 7 becomes
  // 3. A negative width becomes 0.
  const int n = columnCount();
  if (index < 0) return -1;
  if (index > n) index = n;
  model_->insertColumnAt(index, caption, fmt);
  setColumnWidth(index, std::max(0, width));
  return index;
}

bool FinListView::deleteColumnAt(int index) {
  if (index < 0 || index >= columnCount()) return false;
  QuietScope q(QuietCounter());
  model_->removeColumnAt(index);
  return true;
}

void FinListView::deleteAllColumns() {
  QuietScope q(QuietCounter());
  model_->removeAllColumns();
}

void FinListView::setColumnFormat(int col, int fmt) { model_->setColumnFormat(col, fmt); }

int FinListView::insertRowAt(int row, const std::string& text, LParam data, int image) {
  if (row < 0) return -1;
  QuietScope q(QuietCounter());
  // The model may answer with a different index when the row is appended at the end.
  row = model_->insertRowAt(row, text, data, image);
  // The selection mark follows its row: a mark on row 4 moves to 5 when a row goes in at 2.
  if (selectionMark >= row) ++selectionMark;
  return row;
}

// One views buffer is reused; its views point into the caller's strings, which outlive each
// appendRow call.
void FinListView::appendRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string_view> views;
  for (const auto& cells : rows) {
    views.assign(cells.begin(), cells.end());
    appendRow(views.data(), views.size());
  }
}

int FinListView::appendRow(const std::string_view* cells, std::size_t count) {
  QuietScope q(QuietCounter());
  // The index is the count before the append, so the new row's index is returned and the mark
  // shifts like an insertion at the end.
  const int row = rowCount();
  model_->appendRow(cells, count);
  if (selectionMark >= row) ++selectionMark;
  return row;
}

bool FinListView::setCellText(int row, int col, const std::string& text) {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return false;
  QuietScope q(QuietCounter());
  model_->setText(row, col, text);
  return true;
}

void FinListView::rewriteColumns(const std::vector<int>& cols, const ListRows::Rewrite& rewrite) {
  QuietScope q(QuietCounter());
  model_->rewriteColumns(cols, rewrite);
}

bool FinListView::setCellImage(int row, int col, int image) {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return false;
  QuietScope q(QuietCounter());
  model_->setImage(row, col, image);
  return true;
}

bool FinListView::deleteRowAt(int row) {
  if (row < 0 || row >= rowCount()) return false;
  QuietScope q(QuietCounter());
  model_->removeRowAt(row);
  // A mark on the deleted row is dropped; one below it moves up, so a mark on 5 becomes 4 when row
  // 2 goes.
  if (selectionMark == row)
    selectionMark = -1;
  else if (selectionMark > row)
    --selectionMark;
  return true;
}

void FinListView::deleteAllRows() {
  QuietScope q(QuietCounter());
  model_->removeAllRows();
  selectionMark = -1;
}

// Builds the platform's state bits from Qt's selection and current index. With check boxes it adds
// 0x2000 for a ticked row and 0x1000 for an unticked one, the two values checkChanged swaps.
unsigned FinListView::rowState(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  unsigned s = 0;
  if (selectionModel() && selectionModel()->isRowSelected(row, QModelIndex())) s |= LVIS_SELECTED;
  if (currentIndex().isValid() && currentIndex().row() == row) s |= LVIS_FOCUSED;
  if (lvExStyle & LVS_EX_CHECKBOXES) s |= model_->rows.checked(row) ? 0x2000u : 0x1000u;
  return s;
}

// Keeps the selection mark on the row last highlighted by the operator, or drops it when its row
// lost the highlight.
void FinListView::markFromSelection() {
  QItemSelectionModel* sm = selectionModel();
  if (!sm) return;
  const QModelIndex current = currentIndex();
  if (current.isValid() && sm->isRowSelected(current.row(), QModelIndex()))
    selectionMark = current.row();   // the row a click or a key highlighted
  else if (selectionMark >= 0 && !sm->isRowSelected(selectionMark, QModelIndex()))
    selectionMark = -1;              // the marked row was un-highlighted (a click on no row, Ctrl with a click)
}

void FinListView::focusInEvent(QFocusEvent* e) {
  // Read before the base handler runs, since that handler is what sets a current index.
  const bool hadCurrent = currentIndex().isValid();
  QTableView::focusInEvent(e);
  // The item view makes the first row current when it takes the focus without one; the platform's lists do not.
  if (!hadCurrent && currentIndex().isValid() && selectionModel()) {
    QuietScope q(QuietCounter());
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void FinListView::mousePressEvent(QMouseEvent* e) {
  // Both read before the base handler, which changes the selection.
  const bool onNoRow = !indexAt(e->position().toPoint()).isValid();
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
  QTableView::mousePressEvent(e);
  // A plain left click below the rows clears the highlight; the selectionChanged handler in
  // MakeListView then tells the form about each row.
  if (onNoRow && plain && e->button() == Qt::LeftButton && selectionModel() && selectionModel()->hasSelection())
    selectionModel()->clearSelection();   // told row by row, as the operator's other changes are
}

bool FinListView::viewportEvent(QEvent* e) {
  // Waiting appended rows are told to the view before it paints, so every paint shows them.
  if (e->type() == QEvent::Paint) model_->flush();
  return QTableView::viewportEvent(e);
}

void FinListView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && (lvExStyle & LVS_EX_CHECKBOXES)) {
    // Space ticks the row the operator sees highlighted; a focus left on a row whose highlight went (a click below
    // the rows) ticks nothing, and does not highlight it again either.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
      model_->setChecked(current.row(), !model_->rows.checked(current.row()));
    // The base handler never sees Space, so Space ticks without also changing the selection.
    return;
  }
  // Decided before the base handler runs; Shift+Home and Shift+End keep their range selection.
  const bool homeOrEnd =
      (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) && !(e->modifiers() & Qt::ShiftModifier);
  QTableView::keyPressEvent(e);
  // Already on the first (last) row: Home (End) still makes it the one selected row and the mark.
  const QModelIndex current = currentIndex();
  if (!homeOrEnd || !current.isValid() || !selectionModel()) return;
  const bool alone = selectionModel()->selectedRows().size() == 1 &&
                     selectionModel()->isRowSelected(current.row(), QModelIndex());
  // A selection already made of just the current row is left alone, so no item-change
  // notifications repeat.
  if (!alone) selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectionMark = current.row();
}

QModelIndex FinListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveHome || action == MoveEnd) {
    // model()->rowCount flushes waiting rows, so End reaches the last row appended.
    const int rows = model()->rowCount();   // every row appended so far
    if (rows == 0 || columnCount() == 0) return QModelIndex();
    // The current column is kept; without a current index the move goes to column 0.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(action == MoveHome ? 0 : rows - 1, column);
  }
  return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags FinListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // Ctrl with a navigation key selects like the plain key: Ctrl+Down highlights the next row
        // instead of only moving the focus.
        if (key->modifiers() & Qt::ControlModifier) {
          const QKeyEvent plain(key->type(), key->key(), key->modifiers() & ~Qt::ControlModifier, key->text(),
                                key->isAutoRepeat(), static_cast<quint16>(key->count()));
          return QTableView::selectionCommand(index, &plain);
        }
        break;
      default:
        break;
    }
  }
  return QTableView::selectionCommand(index, event);
}

// ---------------------------------------------------------------------------------------------------------------
// Tree view
// ---------------------------------------------------------------------------------------------------------------
namespace {
// Tree items by handle, so notifications and messages can carry plain integers.
std::unordered_map<std::intptr_t, FinTreeItem*>& TreeItems() {
  static std::unordered_map<std::intptr_t, FinTreeItem*> m;
  return m;
}
// Handles step by 4 from this value and are never reused.
std::intptr_t gNextTreeItem = 0x10000;
}  // namespace

// Every item registers itself on construction; the destructor removes it, so TreeItemOf gives null
// for a deleted item.
FinTreeItem::FinTreeItem() {
  handle = gNextTreeItem;
  gNextTreeItem += 4;
  TreeItems()[handle] = this;
}
FinTreeItem::~FinTreeItem() { TreeItems().erase(handle); }

FinTreeItem* TreeItemOf(std::intptr_t handle) {
  auto it = TreeItems().find(handle);
  return it == TreeItems().end() ? nullptr : it->second;
}

// Merges the item's normal and selected images at 16 and 32 pixels into one icon, so Qt shows the
// selected image on a selected item. No image list, or neither image found, leaves the item
// without an icon.
void TreeApplyImages(FinTreeView* tree, FinTreeItem* item) {
  if (!tree->images) {
    item->setIcon(0, QIcon());
    return;
  }
  QIcon normal = ImlGetIcon(tree->images, item->image);
  QIcon selected = ImlGetIcon(tree->images, item->selectedImage);
  if (normal.isNull() && selected.isNull()) {
    item->setIcon(0, QIcon());
    return;
  }
  QIcon icon;
  for (QSize sz : {QSize(16, 16), QSize(32, 32)}) {
    if (!normal.isNull()) icon.addPixmap(normal.pixmap(sz), QIcon::Normal);
    if (!selected.isNull()) icon.addPixmap(selected.pixmap(sz), QIcon::Selected);
  }
  item->setIcon(0, icon);
}

FinTreeView::FinTreeView(QWidget* parent) : QTreeWidget(parent) {
  // One column and no header: a plain hierarchy where only one item can be selected.
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------------------------------------------
FinStatusBar::FinStatusBar(QWidget* parent, std::uint32_t style) : QWidget(parent) {
  // Hover events let the tooltips in event() follow the mouse across parts. The creation style is
  // not used.
  setAttribute(Qt::WA_Hover);
  (void)style;
}

bool FinStatusBar::setParts(const std::vector<int>& rightEdges) {
  // From 1 to 256 parts. Parts that remain keep their text, type and tip, and new parts start
  // empty.
  if (rightEdges.empty() || rightEdges.size() > 256) return false;
  edges = rightEdges;
  parts.resize(rightEdges.size());
  update();
  return true;
}

QRect FinStatusBar::partRect(int part) const {
  if (part < 0 || part >= static_cast<int>(edges.size())) return QRect();
  // A part starts at the previous edge, and an edge of -1 runs to the right end. With width 300
  // and edges {100, 200, -1}, part 1 spans 100–200 and part 2 spans 200–300. A part after a -1
  // edge starts at the width and comes out empty.
  int left = part == 0 ? 0 : edges[static_cast<size_t>(part - 1)];
  if (left < 0) left = width();
  int right = edges[static_cast<size_t>(part)];
  if (right < 0 || right > width()) right = width();
  if (right < left) right = left;
  return QRect(left, 0, right - left, height());
}

void FinStatusBar::dock() {
  QWidget* p = parentWidget();
  if (!p) return;
  // Docked at the parent's bottom, full width, at least 22 pixels high or the font height plus 8.
  const int hgt = std::max(22, fontMetrics().height() + 8);
  setGeometry(0, p->height() - hgt, p->width(), hgt);
}

void FinStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
    QRect r = partRect(i).adjusted(0, 2, -2, 0);
    // Parts squeezed to no width are neither framed nor drawn.
    if (r.width() <= 0) continue;
    const Part& p = parts[static_cast<size_t>(i)];
    if (!(p.type & SBT_NOBORDERS)) {
      QStyleOptionFrame opt;
      opt.initFrom(this);
      opt.rect = r;
      opt.lineWidth = 1;
      opt.state |= (p.type & SBT_POPOUT) ? QStyle::State_Raised : QStyle::State_Sunken;
      style()->drawPrimitive(QStyle::PE_Frame, &opt, &painter, this);
    }
    QRect inner = r.adjusted(3, 1, -2, -1);
    if (!p.icon.isNull()) {
      // The icon is at most 16 pixels, centred vertically; the text starts 3 pixels after it.
      const int s = std::min(16, inner.height());
      p.icon.paint(&painter, QRect(inner.left(), inner.top() + (inner.height() - s) / 2, s, s));
      inner.setLeft(inner.left() + s + 3);
    }
    QString txt = ToQ(p.text);
    // Text that does not fit is elided at the right.
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(txt, Qt::ElideRight, inner.width()));
  }
}

bool FinStatusBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      // The first part under the mouse that has a tip shows it, and the tip stays while the mouse
      // remains in that part.
      if (partRect(i).contains(he->pos()) && !parts[static_cast<size_t>(i)].tip.empty()) {
        QToolTip::showText(he->globalPos(), ToQ(parts[static_cast<size_t>(i)].tip), this, partRect(i));
        return true;
      }
    }
    // Over a part without a tip, any shown tip is hidden and the event is left unhandled.
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

// ---------------------------------------------------------------------------------------------------------------
// Toolbar and rebar
// ---------------------------------------------------------------------------------------------------------------
FinToolBar::FinToolBar(QWidget* parent, std::uint32_t style) : QToolBar(parent), tbStyle(style) {
  // Fixed in place, with 16-pixel icons.
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  fitTextPlace();
}

void FinToolBar::fitTextPlace() {
  // The buttons' texts stand under their icons, or beside them in a list toolbar; a toolbar none of whose buttons
  // has a text keeps no room for one, and its buttons are as high as their icons need.
  bool text = false;
  for (QAction* a : actions())
    if (!a->isSeparator() && !a->text().isEmpty()) text = true;
  // No text: icons only. With text: beside the icons for TBSTYLE_LIST, under them otherwise.
  setToolButtonStyle(!text                     ? Qt::ToolButtonIconOnly
                     : (tbStyle & TBSTYLE_LIST) ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonTextUnderIcon);
}

void FinToolBar::dock() {
  QWidget* p = parentWidget();
  // A toolbar inside a rebar is placed by the rebar's relayout. CCS_NORESIZE or CCS_NOPARENTALIGN
  // keeps the geometry it was given.
  if (!p || dynamic_cast<FinReBar*>(p)) return;
  if (tbStyle & (CCS_NORESIZE | CCS_NOPARENTALIGN)) return;
  setGeometry(0, 0, p->width(), sizeHint().height());
}

void FinToolBar::evenWidths() {
  // Buttons without the auto-size flag share one width: the widest of them.
  int widest = 0;
  std::vector<QWidget*> fixed;
  for (QAction* a : actions()) {
    if (a->isSeparator() || a->property("fin_autosize").toBool()) continue;
    if (QWidget* w = widgetForAction(a)) {
      // The old minimum is dropped first so the size hint measures the text, not an earlier even
      // width. Hints of 40, 55 and 48 give all three a minimum of 55.
      w->setMinimumWidth(0);
      widest = std::max(widest, w->sizeHint().width());
      fixed.push_back(w);
    }
  }
  for (QWidget* w : fixed) w->setMinimumWidth(widest);
}

FinReBar::FinReBar(QWidget* parent, std::uint32_t style) : QWidget(parent), rbStyle(style) {}

void FinReBar::relayout() {
  // Bands stack from y = 2 with 2-pixel gaps, at x = 10 and the rebar's width less 12, each at
  // least bandMinHeight high. Bands of 24 and 30 end at y = 60, and the rebar takes height 60
  // unless CCS_NORESIZE. Without bands, y stays 2 and nothing resizes.
  int y = 2;
  for (auto& b : bands) {
    if (!b) continue;
    const int hgt = std::max(bandMinHeight, b->sizeHint().height());
    b->setGeometry(10, y, std::max(0, width() - 12), hgt);
    y += hgt + 2;
  }
  if (!(rbStyle & CCS_NORESIZE) && y > 2 && height() != y) resize(width(), y);
}

void FinReBar::dock() {
  QWidget* p = parentWidget();
  // Spans its parent's width at the top, keeping its own height; either style flag leaves it where
  // it was put.
  if (!p || (rbStyle & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
  setGeometry(0, 0, p->width(), height());
}

void FinReBar::resizeEvent(QResizeEvent*) { relayout(); }

// ---------------------------------------------------------------------------------------------------------------
// Window texts
// ---------------------------------------------------------------------------------------------------------------
namespace {
QString ToCrLf(QString s) {
  // CRLF pairs become LF first, so they do not turn into CR CR LF: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\n'), QStringLiteral("\r\n"));
  return s;
}
QString FromCrLf(QString s) {
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}
}  // namespace

std::string CtlTextOf(QWidget* w) {
  if (!w) return std::string();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
  // Multi-line texts come back with CRLF line ends, as the window messages expect.
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return FromQ(ToCrLf(e->toPlainText()));
  if (auto* e = qobject_cast<QTextEdit*>(w)) return FromQ(ToCrLf(e->toPlainText()));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return FromQ(g->title());
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(l->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) return FromQ(c->currentText());
    // A non-editable combo with no current item has the empty text.
    return c->currentIndex() >= 0 ? FromQ(c->currentText()) : std::string();
  }
  if (auto* d = qobject_cast<QDateTimeEdit*>(w)) return FromQ(d->text());
  if (auto* s = dynamic_cast<FinStatusBar*>(w)) return s->parts.empty() ? std::string() : s->parts[0].text;
  // Item views and progress bars have no text of their own; their window title stands in.
  if (qobject_cast<QProgressBar*>(w) || qobject_cast<QAbstractItemView*>(w)) return FromQ(w->windowTitle());
  QString t = w->windowTitle();
  if (t.isEmpty())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) t = sub->windowTitle();
  return FromQ(t);
}

bool EditLimitDigits(QWidget* w, int digits) {
  auto* e = qobject_cast<QLineEdit*>(w);
  if (!e) return false;
  // A negative digit count means no digit limit (0).
  EditValidatorOf(e)->setDigitLimit(std::max(digits, 0));
  return true;
}

bool CtlSetTextOf(Hwnd h, QWidget* w, const std::string& text) {
  if (!w) return false;
  QString q = ToQ(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    WinInfo* i = WinInfoOf(h);
    std::uint32_t st = i ? i->style : 0;
    // The forced case applies to texts the program sets as well as to typed ones.
    if (st & ES_UPPERCASE) q = q.toUpper();
    if (st & ES_LOWERCASE) q = q.toLower();
    const auto before = gEnChangeCount;
    // The validator learns the new text first, so both limits measure growth from it. A text
    // longer than the limits is still taken whole.
    if (auto* v = dynamic_cast<EditValidator*>(const_cast<QValidator*>(e->validator()))) v->setText(q);
    e->setText(q);
    // Only "EDIT" class controls get the fallback EN_CHANGE, for a set text that produced no
    // textChanged signal.
    if (gEnChangeCount == before && i && i->className.size() && Upper(i->className) == "EDIT") SendEnChange(h);
    return true;
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    const auto before = gEnChangeCount;
    e->setPlainText(FromCrLf(q));
    // Multi-line edits always end with exactly one EN_CHANGE per set text, whether or not Qt
    // signalled.
    if (gEnChangeCount == before) SendEnChange(h);
    return true;
  }
  if (auto* e = qobject_cast<QTextEdit*>(w)) {
    const auto before = gEnChangeCount;
    e->setPlainText(FromCrLf(q));
    if (gEnChangeCount == before) SendEnChange(h);
    return true;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(q);
    return true;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(q);
    return true;
  }
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(q);
    return true;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A non-editable combo has no free text to set; the call fails.
    if (!c->isEditable()) return false;
    c->setEditText(q);
    return true;
  }
  // Date pickers and progress bars do not take a window text.
  if (qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QProgressBar*>(w)) return false;
  if (auto* s = dynamic_cast<FinStatusBar*>(w)) {
    // A status bar's window text is the text of its first part.
    s->parts[0].text = text;
    s->update();
    return true;
  }
  w->setWindowTitle(q);
  // The MDI frame around a form shows the same title.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setWindowTitle(q);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------------------------
namespace {
// The control families this framework can create; None marks a class name it does not know.
enum class Kind { None, Edit, Static, Button, ComboBox, ListBox, ListView, TreeView, DatePicker, RichEdit, Progress,
                  StatusBar, Toolbar, ReBar, ToolTip, MdiClient };

// Matching ignores case: "SysListView32" gives ListView, and an unknown name gives None.
Kind KindOf(const std::string& className) {
  static const std::map<std::string, Kind> kinds = {
      {"EDIT", Kind::Edit},           {"STATIC", Kind::Static},
      {"BUTTON", Kind::Button},       {"COMBOBOX", Kind::ComboBox},
      {"LISTBOX", Kind::ListBox},     {"SYSLISTVIEW32", Kind::ListView},
      {"SYSTREEVIEW32", Kind::TreeView}, {"SYSDATETIMEPICK32", Kind::DatePicker},
      {"RICHEDIT", Kind::RichEdit},   {"RICHEDIT20A", Kind::RichEdit},
      {"RICHEDIT20W", Kind::RichEdit}, {"RICHEDIT50W", Kind::RichEdit},
      {"RICHEDIT60W", Kind::RichEdit}, {"MSCTLS_PROGRESS32", Kind::Progress},
      {"MSCTLS_STATUSBAR32", Kind::StatusBar}, {"TOOLBARWINDOW32", Kind::Toolbar},
      {"REBARWINDOW32", Kind::ReBar}, {"TOOLTIPS_CLASS32", Kind::ToolTip},
      {"MDICLIENT", Kind::MdiClient},
  };
  auto it = kinds.find(Upper(className));
  return it == kinds.end() ? Kind::None : it->second;
}

// Docking controls (status bar, rebar, toolbar) follow their parent's size, as they do on a WM_SIZE.
class DockFilter : public QObject {
 public:
  // On a parent's resize, each status bar, rebar and toolbar child docks again. The event itself
  // goes on.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) {
      for (QObject* c : o->children()) {
        if (auto* s = dynamic_cast<FinStatusBar*>(c)) s->dock();
        else if (auto* r = dynamic_cast<FinReBar*>(c)) r->dock();
        else if (auto* t = dynamic_cast<FinToolBar*>(c)) t->dock();
      }
    }
    return false;
  }
};
// The fin_dock flag gives each parent one filter, however many docking children it has.
void DockToParent(QWidget* parent) {
  static DockFilter* f = new DockFilter;
  if (!parent || parent->property("fin_dock").toBool()) return;
  parent->setProperty("fin_dock", true);
  parent->installEventFilter(f);
}

// Radio groups: an automatic radio button joins the group of the radio buttons created before it on the same
// parent, until a control with WS_GROUP starts a new group.
QButtonGroup* RadioGroupFor(QWidget* parent, bool startNew) {
  auto* g = parent ? parent->property("fin_radiogroup").value<QButtonGroup*>() : nullptr;
  if (startNew || !g) {
    g = new QButtonGroup(parent);
    g->setExclusive(true);
    if (parent) parent->setProperty("fin_radiogroup", QVariant::fromValue(g));
  }
  return g;
}

QWidget* MakeEdit(Hwnd& h, QWidget* parent, const std::string& caption, std::uint32_t style, std::uint32_t exStyle) {
  // Multi-line edits become plain text edits that wrap at the widget's width, unless they scroll
  // horizontally.
  if (style & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setPlainText(FromCrLf(ToQ(caption)));
    e->setReadOnly((style & ES_READONLY) != 0);
    // Tab is typed into the text rather than moving the focus.
    e->setTabChangesFocus(false);
    e->setLineWrapMode((style & WS_HSCROLL) || (style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
    if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) e->setFrameShape(QFrame::NoFrame);
    h = WinHandle(e);
    Hwnd hh = h;
    // Every change, typed or set, sends EN_CHANGE through the counter, which lets CtlSetTextOf
    // skip its fallback.
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [hh] { SendEnChange(hh); });
    // Marking and filtering the viewport, which receives the mouse events, lets the event filter
    // map them to the edit.
    MarkPart(e->viewport(), h);
    e->viewport()->installEventFilter(Events());
    return e;
  }
  auto* e = new QLineEdit(parent);
  // Qt's own length cap is set out of reach, so EM_LIMITTEXT, enforced by EditValidator, is the
  // limit that counts.
  e->setMaxLength(INT_MAX / 2);
  e->setText(ToQ(caption));
  if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
  if (style & ES_READONLY) e->setReadOnly(true);
  if (style & ES_CENTER)
    e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  else if (style & ES_RIGHT)
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Every single-line edit gets the framework validator with its style, so forced case and
  // digits-only apply from the start.
  e->setValidator(new EditValidator(e, style));
  if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) e->setFrame(false);
  h = WinHandle(e);
  Hwnd hh = h;
  QObject::connect(e, &QLineEdit::textChanged, e, [hh] { SendEnChange(hh); });
  return e;
}

QWidget* MakeStatic(Hwnd& h, QWidget* parent, const std::string& caption, std::uint32_t style,
                    std::uint32_t exStyle) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  const std::uint32_t type = style & SS_TYPEMASK;
  // Image statics show no caption text; SS_CENTERIMAGE centres the image.
  if (type == SS_BITMAP || type == SS_ICON) {
    l->setAlignment((style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  } else {
    l->setText(ToQ(caption));
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    l->setAlignment(a);
    // Only the plain text types wrap; other static types stay on one line.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  }
  if ((style & SS_SUNKEN) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (style & WS_BORDER)
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
  h = WinHandle(l);
  return l;
}

QWidget* MakeButton(Hwnd& h, QWidget* parent, const std::string& caption, std::uint32_t style) {
  const std::uint32_t type = style & BS_TYPEMASK;
  const QString text = ToQ(caption);
  QAbstractButton* b = nullptr;
  switch (type) {
    case BS_GROUPBOX: {
      auto* g = new QGroupBox(text, parent);
      g->setFocusPolicy(Qt::NoFocus);
      // A group box frames the controls in it and never hides them: it stands behind its siblings, also behind the
      // ones made before it (a heading inside its frame, the buttons in it), whatever colours its form gives it,
      // and leaves their clicks to them.
      g->lower();
      h = WinHandle(g);
      return g;
    }
    case BS_CHECKBOX: b = new ManualCheckBox(text, parent); break;
    case BS_AUTOCHECKBOX: b = new QCheckBox(text, parent); break;
    case BS_3STATE: {
      auto* c = new ManualCheckBox(text, parent);
      c->setTristate(true);
      b = c;
      break;
    }
    case BS_AUTO3STATE: {
      auto* c = new QCheckBox(text, parent);
      c->setTristate(true);
      b = c;
      break;
    }
    case BS_RADIOBUTTON: {
      auto* r = new ManualRadioButton(text, parent);
      // Without Qt's own sibling exclusivity, a manual radio changes only through BM_SETCHECK.
      r->setAutoExclusive(false);
      b = r;
      break;
    }
    case BS_AUTORADIOBUTTON: {
      auto* r = new QRadioButton(text, parent);
      r->setAutoExclusive(false);
      // Exclusivity comes from a button group instead of Qt's sibling rule, so groups follow
      // WS_GROUP rather than the parent widget.
      RadioGroupFor(parent, (style & WS_GROUP) != 0)->addButton(r);
      b = r;
      break;
    }
    default: {
      auto* p = new QPushButton(text, parent);
      // Push buttons never become the default, so Enter in a form does not click one.
      p->setAutoDefault(false);
      p->setDefault(false);
      b = p;
      break;
    }
  }
  h = WinHandle(b);
  Hwnd hh = h;
  // Every click sends BN_CLICKED, manual check boxes and radios included, even though their state
  // stays the same.
  QObject::connect(b, &QAbstractButton::clicked, b, [hh] { CtlNotifyCommand(hh, BN_CLICKED); });
  return b;
}

QWidget* MakeCombo(Hwnd& h, QWidget* parent, std::uint32_t style) {
  auto* c = new QComboBox(parent);
  // The low two bits of the style pick the combo type; the drop-down and simple types take typed
  // text.
  const std::uint32_t type = style & 0x3;
  c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(20);
  if (c->isEditable()) c->setCompleter(nullptr);
  h = WinHandle(c);
  Hwnd hh = h;
  // activated comes only from the operator's choice, so selections the program sets send no
  // CBN_SELCHANGE.
  QObject::connect(c, &QComboBox::activated, c, [hh](int) { CtlNotifyCommand(hh, CBN_SELCHANGE); });
  if (c->isEditable()) {
    // textEdited fires for typing only. EN-style update and change notifications go in that order,
    // the second only if the first left the combo alive.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [hh](const QString&) {
      CtlNotifyCommand(hh, CBN_EDITUPDATE);
      if (IsWindow(hh)) CtlNotifyCommand(hh, CBN_EDITCHANGE);
    });
    MarkPart(c->lineEdit(), h);
    // The inner line edit is marked and filtered, so the event filter sees its events as the
    // combo's.
    c->lineEdit()->installEventFilter(Events());
  }
  return c;
}

QWidget* MakeListBox(Hwnd& h, QWidget* parent, std::uint32_t style) {
  auto* l = new QListWidget(parent);
  // Multiple and extended selection styles both become extended selection.
  l->setSelectionMode((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::ExtendedSelection
                                                                     : QAbstractItemView::SingleSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->setSortingEnabled(false);
  h = WinHandle(l);
  Hwnd hh = h;
  if (style & LBS_NOTIFY) {
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [hh] {
      // Messages from WinControlDefProc run quiet, so only the operator's selection changes
      // notify.
      if (!Quiet()) CtlNotifyCommand(hh, LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [hh](QListWidgetItem*) { CtlNotifyCommand(hh, LBN_DBLCLK); });
  }
  MarkPart(l->viewport(), h);
  l->viewport()->installEventFilter(Events());
  return l;
}

LParam RowData(FinListView* lv, int row) {
  // Item data of a row, or 0 for a row the list does not have.
  return row >= 0 && row < lv->rowCount() ? lv->listModel()->rows.data(row) : 0;
}

QWidget* MakeListView(Hwnd& h, QWidget* parent, std::uint32_t style) {
  auto* lv = new FinListView(parent, style);
  h = WinHandle(lv);
  Hwnd hh = h;
  QPointer<FinListView> p(lv);
  QObject::connect(lv->selectionModel(), &QItemSelectionModel::selectionChanged, lv,
                   [p, hh](const QItemSelection& sel, const QItemSelection& desel) {
                     // Each deselected row is told first, then each selected one, with
                     // LVN_ITEMCHANGED whose old and new states differ only in LVIS_SELECTED. With
                     // whole-row selection, only column-0 indexes are used, so each row is told
                     // once.
                     if (!p || Quiet()) return;
                     p->markFromSelection();
                     std::vector<int> off, on;
                     for (const QModelIndex& i : desel.indexes())
                       if (i.column() == 0) off.push_back(i.row());
                     for (const QModelIndex& i : sel.indexes())
                       if (i.column() == 0) on.push_back(i.row());
                     for (int r : off) {
                       // The form's handler may destroy the list, so the pointer is checked again
                       // before each notification.
                       if (!p) return;
                       unsigned ns = p->rowState(r) & ~LVIS_SELECTED;
                       NotifyListView(hh, LVN_ITEMCHANGED, r, 0, ns, ns | LVIS_SELECTED, LVIF_STATE,
                                      RowData(p, r));
                     }
                     for (int r : on) {
                       if (!p) return;
                       unsigned ns = p->rowState(r) | LVIS_SELECTED;
                       NotifyListView(hh, LVN_ITEMCHANGED, r, 0, ns, ns & ~LVIS_SELECTED, LVIF_STATE,
                                      RowData(p, r));
                     }
                   });
  QObject::connect(lv->selectionModel(), &QItemSelectionModel::currentRowChanged, lv,
                   [p](const QModelIndex&, const QModelIndex&) {
                     if (p && !Quiet()) p->markFromSelection();
                   });
  lv->listModel()->checkChanged = [p, hh](int row) {
    if (!p || Quiet() || !(p->lvExStyle & LVS_EX_CHECKBOXES)) return;
    const unsigned ns = p->rowState(row);
    // The old state is the new one with its check bits swapped: a newly ticked row (0x2000)
    // reports old 0x1000.
    const unsigned os = (ns & ~LVIS_STATEIMAGEMASK) | ((ns & 0x2000u) ? 0x1000u : 0x2000u);
    NotifyListView(hh, LVN_ITEMCHANGED, row, 0, ns, os, LVIF_STATE, RowData(p, row));
  };
  QObject::connect(lv->horizontalHeader(), &QHeaderView::sectionClicked, lv,
                   [hh](int col) { NotifyListView(hh, LVN_COLUMNCLICK, -1, col); });
  MarkPart(lv->viewport(), h);
  lv->viewport()->installEventFilter(Events());
  return lv;
}

QWidget* MakeTreeView(Hwnd& h, QWidget* parent, std::uint32_t style) {
  auto* tv = new FinTreeView(parent);
  tv->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
  h = WinHandle(tv);
  Hwnd hh = h;
  QObject::connect(tv, &QTreeWidget::currentItemChanged, tv, [hh](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
    if (Quiet()) return;
    NmTreeView nm;
    nm.hdr.code = TVN_SELCHANGED;
    auto* c = dynamic_cast<FinTreeItem*>(cur);
    auto* o = dynamic_cast<FinTreeItem*>(prev);
    // A missing item, such as no previous selection, is reported as handle 0.
    nm.itemNew = c ? c->handle : 0;
    nm.itemOld = o ? o->handle : 0;
    CtlNotify(hh, &nm.hdr);
  });
  MarkPart(tv->viewport(), h);
  tv->viewport()->installEventFilter(Events());
  return tv;
}

QString PickerFormat(std::uint32_t style) {
  // The time format needs every DTS_TIMEFORMAT bit; otherwise the long or short date format is
  // used.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return QLocale().timeFormat(QLocale::LongFormat);
  if (style & DTS_LONGDATEFORMAT) return QLocale().dateFormat(QLocale::LongFormat);
  QString f = QLocale().dateFormat(QLocale::ShortFormat);
  // A two-digit year in the locale's short format is widened: "dd/MM/yy" becomes "dd/MM/yyyy".
  if (!f.contains(QStringLiteral("yyyy"))) f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return f;
}

QWidget* MakeDatePicker(Hwnd& h, QWidget* parent, std::uint32_t style) {
  // A new picker starts at today's date, midnight.
  auto* d = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), parent);
  d->setDisplayFormat(PickerFormat(style));
  // A calendar pops up unless DTS_UPDOWN asks for spin arrows.
  d->setCalendarPopup(!(style & DTS_UPDOWN));
  h = WinHandle(d);
  Hwnd hh = h;
  QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [hh](const QDateTime& dt) {
    if (Quiet()) return;
    NmDateTimeChange nm;
    nm.hdr.code = DTN_DATETIMECHANGE;
    nm.dwFlags = GDT_VALID;
    nm.st.wYear = static_cast<unsigned short>(dt.date().year());
    nm.st.wMonth = static_cast<unsigned short>(dt.date().month());
    nm.st.wDay = static_cast<unsigned short>(dt.date().day());
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday); taking the remainder by 7 turns Sunday into 0
    // and leaves the rest unchanged.
    nm.st.wDayOfWeek = static_cast<unsigned short>(dt.date().dayOfWeek() % 7);
    nm.st.wHour = static_cast<unsigned short>(dt.time().hour());
    nm.st.wMinute = static_cast<unsigned short>(dt.time().minute());
    nm.st.wSecond = static_cast<unsigned short>(dt.time().second());
    CtlNotify(hh, &nm.hdr);
  });
  return d;
}

QWidget* MakeRichEdit(Hwnd& h, QWidget* parent, const std::string& caption, std::uint32_t style,
                      std::uint32_t exStyle) {
  auto* e = new QTextEdit(parent);
  // Rich edits take and give plain text only; pasted formatting is dropped.
  e->setAcceptRichText(false);
  e->setPlainText(FromCrLf(ToQ(caption)));
  e->setReadOnly((style & ES_READONLY) != 0);
  e->setTabChangesFocus(false);
  if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) e->setFrameShape(QFrame::NoFrame);
  h = WinHandle(e);
  Hwnd hh = h;
  QObject::connect(e, &QTextEdit::textChanged, e, [hh] { SendEnChange(hh); });
  MarkPart(e->viewport(), h);
  e->viewport()->installEventFilter(Events());
  return e;
}
}  // namespace

bool WinIsControlClass(const std::string& className) { return KindOf(className) != Kind::None; }

Hwnd WinCreateControl(std::uint32_t exStyle, const std::string& className, const std::string& caption,
                      std::uint32_t style, int x, int y, int w, int h, Hwnd parent, int id) {
  const Kind kind = KindOf(className);
  if (kind == Kind::None) return 0;
  // The parent's client widget is preferred over the parent widget itself; a child style without
  // any parent widget fails with 0.
  QWidget* pw = parent ? WinClientWidget(parent) : nullptr;
  if (!pw) pw = WinWidget(parent);
  if (!pw && (style & WS_CHILD)) return 0;
  // Any control with WS_GROUP ends the parent's current radio group, so the next auto radio starts
  // a new one.
  if (pw && (style & WS_GROUP)) pw->setProperty("fin_radiogroup", QVariant());

  Hwnd hwnd = 0;
  QWidget* widget = nullptr;
  bool tabStop = (style & WS_TABSTOP) != 0;
  bool takesClickFocus = true;
  switch (kind) {
    case Kind::Edit: widget = MakeEdit(hwnd, pw, caption, style, exStyle); break;
    case Kind::RichEdit: widget = MakeRichEdit(hwnd, pw, caption, style, exStyle); break;
    case Kind::Static:
      widget = MakeStatic(hwnd, pw, caption, style, exStyle);
      takesClickFocus = false;
      break;
    case Kind::Button:
      widget = MakeButton(hwnd, pw, caption, style);
      if ((style & BS_TYPEMASK) == BS_GROUPBOX) takesClickFocus = false;
      break;
    case Kind::ComboBox: widget = MakeCombo(hwnd, pw, style); break;
    case Kind::ListBox: widget = MakeListBox(hwnd, pw, style); break;
    case Kind::ListView: widget = MakeListView(hwnd, pw, style); break;
    case Kind::TreeView: widget = MakeTreeView(hwnd, pw, style); break;
    case Kind::DatePicker: widget = MakeDatePicker(hwnd, pw, style); break;
    case Kind::Progress: {
      auto* p = new QProgressBar(pw);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
      widget = p;
      hwnd = WinHandle(p);
      takesClickFocus = false;
      break;
    }
    case Kind::StatusBar: {
      auto* s = new FinStatusBar(pw, style);
      widget = s;
      hwnd = WinHandle(s);
      takesClickFocus = false;
      break;
    }
    case Kind::Toolbar: {
      auto* t = new FinToolBar(pw, style);
      widget = t;
      hwnd = WinHandle(t);
      takesClickFocus = false;
      break;
    }
    case Kind::ReBar: {
      auto* r = new FinReBar(pw, style);
      widget = r;
      hwnd = WinHandle(r);
      takesClickFocus = false;
      break;
    }
    case Kind::ToolTip: {
      auto* t = new QWidget(pw);
      t->setAttribute(Qt::WA_DontShowOnScreen);
      widget = t;
      hwnd = WinHandle(t);
      takesClickFocus = false;
      break;
    }
    case Kind::MdiClient: {
      auto* m = new QMdiArea(pw);
      widget = m;
      hwnd = WinHandle(m);
      takesClickFocus = false;
      break;
    }
    case Kind::None: return 0;
  }
  if (!widget) return 0;

  WinInfo* info = WinInfoOf(hwnd);
  info->className = className;
  info->style = style;
  info->exStyle = exStyle;
  info->id = id;

  Watch(widget, hwnd);
  // A tab stop takes focus from Tab and clicks; other controls take it from clicks only, and
  // statics, group boxes, progress bars, bars, tooltips and MDI areas never take it.
  widget->setFocusPolicy(tabStop ? Qt::StrongFocus : takesClickFocus ? Qt::ClickFocus : Qt::NoFocus);
  if (kind == Kind::ListView || kind == Kind::TreeView || kind == Kind::ListBox) {
    // Item views move between items with the arrow keys, not Tab.
    if (auto* v = qobject_cast<QAbstractItemView*>(widget)) v->setTabKeyNavigation(false);
  }

  if (kind == Kind::ComboBox) {
    // The height a combo box is created with includes its drop-down list; the box itself keeps its own height.
    const int ch = widget->sizeHint().height();
    widget->setGeometry(x, y, w, ch);
  } else if (kind == Kind::StatusBar) {
    // A status bar ignores the given geometry: it docks at the parent's bottom and follows the
    // parent's resizes from then on.
    static_cast<FinStatusBar*>(widget)->dock();
    DockToParent(pw);
  } else if (kind == Kind::ReBar) {
    widget->setGeometry(x, y, w, h);
    static_cast<FinReBar*>(widget)->dock();
    DockToParent(pw);
  } else if (kind == Kind::Toolbar) {
    // A toolbar with no height takes the height of its size hint.
    widget->setGeometry(x, y, w, h > 0 ? h : widget->sizeHint().height());
    static_cast<FinToolBar*>(widget)->dock();
    DockToParent(pw);
  } else if (kind != Kind::ToolTip) {
    widget->setGeometry(x, y, w, h);
  }

  if (style & WS_DISABLED) widget->setEnabled(false);
  // A tooltip is never shown. A top-level control without WS_VISIBLE is left as Qt created it.
  if (kind == Kind::ToolTip)
    widget->setVisible(false);
  else if (pw || (style & WS_VISIBLE))
    widget->setVisible((style & WS_VISIBLE) != 0);
  return hwnd;
}

// ---------------------------------------------------------------------------------------------------------------
// Default message handling
// ---------------------------------------------------------------------------------------------------------------
namespace {
// A null pointer reads as the empty text; otherwise the bytes are taken as UTF-8 up to their
// terminator.
QString TextArg(LParam l) { return l ? QString::fromUtf8(reinterpret_cast<const char*>(l)) : QString(); }

// Copies at most size - 1 bytes plus a terminator and returns the count copied: "hello" with size
// 4 gives "hel" and 3. The cut counts bytes and can split a UTF-8 character.
LResult CopyOut(const std::string& s, WParam size, LParam buf) {
  if (!buf || size == 0) return 0;
  size_t n = std::min<size_t>(s.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buf), s.data(), n);
  reinterpret_cast<char*>(buf)[n] = '\0';
  return static_cast<LResult>(n);
}

// The search starts after item 0 and wraps back to it: with 3 items the order is 1, 2, 0. Matching
// ignores case; exact compares whole texts, otherwise texts are matched by prefix. An empty combo
// gives CB_ERR.
int ComboFind(QComboBox* c, const QString& text, bool exact) {
  const int n = c->count();
  for (int k = 1; k <= n; ++k) {
    int i = k % n;   // after item 0, wrapping back to it
    const QString t = c->itemText(i);
    if (exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}
int ListFind(QListWidget* l, const QString& text, bool exact) {
  const int n = l->count();
  for (int k = 1; k <= n; ++k) {
    int i = k % n;
    const QString t = l->item(i)->text();
    if (exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return LB_ERR;
}
// A new text goes after every item that sorts equal to or before it, ignoring case: "banana" into
// ["apple", "Banana", "cherry"] goes at 2.
int SortedPos(const QStringList& items, const QString& text) {
  int i = 0;
  while (i < items.size() && items[i].compare(text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

// A negative start drops the selection. A negative or too large end means the end of the text; a
// start past the end is clamped to it. The whole text selects with selectAll, and a reversed range
// is swapped for line edits.
void SetSel(QWidget* w, long long start, long long end) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const int len = static_cast<int>(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    if (end < 0 || end > len) end = len;
    if (start > len) start = len;
    if (start == 0 && end == len) {
      e->selectAll();
      return;
    }
    if (end < start) std::swap(start, end);
    e->setSelection(static_cast<int>(start), static_cast<int>(end - start));
    return;
  }
  QTextCursor c;
  QPlainTextEdit* pe = qobject_cast<QPlainTextEdit*>(w);
  QTextEdit* te = qobject_cast<QTextEdit*>(w);
  if (pe) c = pe->textCursor();
  else if (te) c = te->textCursor();
  else return;
  // The document counts one closing paragraph separator beyond the text, hence the -1.
  const int len = static_cast<int>((pe ? pe->document() : te->document())->characterCount()) - 1;
  if (start < 0) {
    c.clearSelection();
  } else {
    if (end < 0 || end > len) end = len;
    if (start > len) start = len;
    c.setPosition(static_cast<int>(start));
    // The anchor goes at start and the cursor at end, so a reversed range keeps its direction in
    // multi-line edits.
    c.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  }
  if (pe) pe->setTextCursor(c);
  else te->setTextCursor(c);
}
}  // namespace

// Messages every control understands come first, then those of the widget's family. Anything
// unknown answers 0.
LResult WinControlDefProc(Hwnd h, unsigned msg, WParam wParam, LParam lParam) {
  QWidget* w = WinWidget(h);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT:
      return CtlSetTextOf(h, w, lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string()) ? 1 : 0;
    case WM_GETTEXT: return CopyOut(CtlTextOf(w), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LResult>(CtlTextOf(w).size());
    case WM_SETFONT:
      // An unknown font handle leaves the font as it was.
      if (FontExists(static_cast<std::intptr_t>(wParam))) w->setFont(FontFromHandle(static_cast<std::intptr_t>(wParam)));
      return 0;
    case DTM_SETMCFONT:
      if (auto* d = qobject_cast<QDateTimeEdit*>(w); d && d->calendarWidget() &&
                                                     FontExists(static_cast<std::intptr_t>(wParam)))
        d->calendarWidget()->setFont(FontFromHandle(static_cast<std::intptr_t>(wParam)));
      return 0;
    case WM_SIZE:
      if (auto* s = dynamic_cast<FinStatusBar*>(w)) s->dock();
      else if (auto* r = dynamic_cast<FinReBar*>(w)) r->dock();
      else if (auto* t = dynamic_cast<FinToolBar*>(w)) t->dock();
      return 0;
    default: break;
  }

  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
    switch (msg) {
      case EM_SETSEL:
        // Both positions are taken as signed, so -1 reaches SetSel's "no selection" and "end of
        // text" rules.
        SetSel(w, static_cast<long long>(static_cast<std::intptr_t>(wParam)), static_cast<long long>(lParam));
        return 0;
      case EM_GETSEL: {
        int s = 0, e = 0;
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
          if (le->hasSelectedText()) {
            s = le->selectionStart();
            e = le->selectionEnd();
          } else {
            s = e = le->cursorPosition();
          }
        } else {
          QTextCursor c = qobject_cast<QPlainTextEdit*>(w) ? qobject_cast<QPlainTextEdit*>(w)->textCursor()
                                                            : qobject_cast<QTextEdit*>(w)->textCursor();
          s = c.selectionStart();
          e = c.selectionEnd();
        }
        // Start in the low word, end in the high word. Without a selection, both hold the cursor
        // position.
        return MAKELPARAM(static_cast<unsigned>(s), static_cast<unsigned>(e));
      }
      case EM_LIMITTEXT:
        if (auto* le = qobject_cast<QLineEdit*>(w))
          EditValidatorOf(le)->setLimit(wParam == 0 ? 0 : static_cast<int>(wParam));
        return 0;
      case EM_SETMARGINS: return 0;
      case EM_SETREADONLY:
        if (auto* le = qobject_cast<QLineEdit*>(w)) le->setReadOnly(wParam != 0);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setReadOnly(wParam != 0);
        else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setReadOnly(wParam != 0);
        return 1;
      default: return 0;
    }
  }

  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    switch (msg) {
      case BM_GETCHECK:
        if (auto* c = qobject_cast<QCheckBox*>(b)) {
          Qt::CheckState s = c->checkState();
          return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
        }
        return b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      case BM_SETCHECK:
        if (auto* c = qobject_cast<QCheckBox*>(b)) {
          c->setCheckState(wParam == BST_CHECKED ? Qt::Checked
                           : wParam == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                           : Qt::Unchecked);
        } else if (b->isCheckable()) {
          // A radio button of a group: unticking it needs the group's exclusivity lifted for a moment.
          QButtonGroup* g = b->group();
          const bool ex = g && g->exclusive();
          // An exclusive group refuses to leave no button ticked, so its exclusivity is lifted
          // only while a radio is being unticked.
          if (ex && wParam != BST_CHECKED) g->setExclusive(false);
          b->setChecked(wParam == BST_CHECKED);
          if (ex && wParam != BST_CHECKED) g->setExclusive(true);
        }
        return 0;
      case BM_CLICK: b->click(); return 0;
      default: return 0;
    }
  }

  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Combo messages run quiet, so the program's changes to items and selection do not reach the
    // form as the operator's.
    QuietScope q(QuietCounter());
    switch (msg) {
      case CB_ADDSTRING: {
        QString t = TextArg(lParam);
        WinInfo* i = WinInfoOf(h);
        int pos = c->count();
        if (i && (i->style & CBS_SORT)) {
          QStringList items;
          for (int k = 0; k < c->count(); ++k) items << c->itemText(k);
          pos = SortedPos(items, t);
        }
        const int before = c->currentIndex();
        c->insertItem(pos, t);
        // Qt makes the first item added to an empty non-editable combo current; the combo is put
        // back to no selection, as it was before.
        if (before < 0 && c->currentIndex() >= 0 && !c->isEditable()) c->setCurrentIndex(-1);
        return pos;
      }
      case CB_INSERTSTRING: {
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (pos < 0 || pos > c->count()) pos = c->count();
        const int before = c->currentIndex();
        c->insertItem(pos, TextArg(lParam));
        if (before < 0 && c->currentIndex() >= 0 && !c->isEditable()) c->setCurrentIndex(-1);
        return pos;
      }
      case CB_DELETESTRING: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= c->count()) return CB_ERR;
        c->removeItem(i);
        // Returns the number of items left.
        return c->count();
      }
      case CB_GETCOUNT: return c->count();
      case CB_GETCURSEL: return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
      case CB_SETCURSEL: {
        int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (i < 0 || i >= c->count()) {
          // An index out of range clears the selection, and the typed text of an editable combo,
          // and answers CB_ERR.
          c->setCurrentIndex(-1);
          if (c->isEditable()) c->setEditText(QString());
          return CB_ERR;
        }
        c->setCurrentIndex(i);
        return i;
      }
      case CB_GETLBTEXTLEN: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= c->count()) return CB_ERR;
        return static_cast<LResult>(FromQ(c->itemText(i)).size());
      }
      case CB_GETLBTEXT: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= c->count() || !lParam) return CB_ERR;
        std::string s = FromQ(c->itemText(i));
        std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
        return static_cast<LResult>(s.size());
      }
      case CB_RESETCONTENT:
        c->clear();
        // An editable combo also loses its typed text.
        if (c->isEditable()) c->setEditText(QString());
        return CB_OKAY;
      case CB_FINDSTRING: return ComboFind(c, TextArg(lParam), false);
      case CB_FINDSTRINGEXACT: return ComboFind(c, TextArg(lParam), true);
      case CB_GETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= c->count()) return CB_ERR;
        return static_cast<LResult>(c->itemData(i).toLongLong());
      }
      case CB_SETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= c->count()) return CB_ERR;
        // Item data is stored as a 64-bit value and read back the same way by CB_GETITEMDATA.
        c->setItemData(i, QVariant::fromValue<qlonglong>(lParam));
        return 1;
      }
      case CB_SHOWDROPDOWN:
        if (wParam) c->showPopup();
        else c->hidePopup();
        return 1;
      default: return 0;
    }
  }

  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QuietScope q(QuietCounter());
    switch (msg) {
      case LB_ADDSTRING: {
        QString t = TextArg(lParam);
        WinInfo* i = WinInfoOf(h);
        int pos = l->count();
        if (i && (i->style & LBS_SORT)) {
          QStringList items;
          for (int k = 0; k < l->count(); ++k) items << l->item(k)->text();
          pos = SortedPos(items, t);
        }
        l->insertItem(pos, t);
        return pos;
      }
      case LB_INSERTSTRING: {
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (pos < 0 || pos > l->count()) pos = l->count();
        l->insertItem(pos, TextArg(lParam));
        return pos;
      }
      case LB_DELETESTRING: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= l->count()) return LB_ERR;
        // takeItem hands the item over, so it is deleted here.
        delete l->takeItem(i);
        return l->count();
      }
      case LB_RESETCONTENT: l->clear(); return 0;
      case LB_GETCOUNT: return l->count();
      case LB_GETCURSEL: {
        QListWidgetItem* it = l->currentItem();
        // A current item that is not selected does not count as the selection.
        return it && it->isSelected() ? l->row(it) : LB_ERR;
      }
      case LB_SETCURSEL: {
        int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (i < 0 || i >= l->count()) {
          l->clearSelection();
          // Out of range clears both the selection and the current row, and answers LB_ERR.
          l->setCurrentRow(-1, QItemSelectionModel::Clear);
          return LB_ERR;
        }
        l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        return i;
      }
      case LB_GETTEXTLEN: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= l->count()) return LB_ERR;
        return static_cast<LResult>(FromQ(l->item(i)->text()).size());
      }
      case LB_GETTEXT: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= l->count() || !lParam) return LB_ERR;
        std::string s = FromQ(l->item(i)->text());
        std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
        return static_cast<LResult>(s.size());
      }
      case LB_FINDSTRING: return ListFind(l, TextArg(lParam), false);
      case LB_FINDSTRINGEXACT: return ListFind(l, TextArg(lParam), true);
      case LB_GETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= l->count()) return LB_ERR;
        return static_cast<LResult>(l->item(i)->data(Qt::UserRole).toLongLong());
      }
      case LB_SETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= l->count()) return LB_ERR;
        l->item(i)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lParam));
        return 1;
      }
      default: return 0;
    }
  }

  if (auto* p = qobject_cast<QProgressBar*>(w)) {
    // A value below the minimum counts as the minimum, so every message reports and steps from a
    // position inside the range.
    const int prev = p->value() < p->minimum() ? p->minimum() : p->value();
    switch (msg) {
      case PBM_SETRANGE: {
        // The low and high words are read as signed 16-bit values. The old range comes back packed
        // the same way.
        const int lo = static_cast<short>(LOWORD(static_cast<WParam>(lParam)));
        const int hi = static_cast<short>(HIWORD(static_cast<WParam>(lParam)));
        const LResult old = MAKELPARAM(static_cast<unsigned>(p->minimum()), static_cast<unsigned>(p->maximum()));
        p->setRange(lo, hi);
        return old;
      }
      case PBM_SETRANGE32: {
        const LResult old = MAKELPARAM(static_cast<unsigned>(p->minimum()), static_cast<unsigned>(p->maximum()));
        p->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return old;
      }
      case PBM_SETPOS:
        // Positions outside the range are clamped: setting 150 on 0–100 gives 100. The previous
        // position is returned.
        p->setValue(std::clamp(static_cast<int>(wParam), p->minimum(), p->maximum()));
        return prev;
      case PBM_DELTAPOS:
        p->setValue(std::clamp(prev + static_cast<int>(wParam), p->minimum(), p->maximum()));
        return prev;
      case PBM_SETSTEP: {
        // A bar that never received a step uses 10.
        const int old = p->property("fin_step").isValid() ? p->property("fin_step").toInt() : 10;
        p->setProperty("fin_step", static_cast<int>(wParam));
        return old;
      }
      case PBM_STEPIT: {
        const int step = p->property("fin_step").isValid() ? p->property("fin_step").toInt() : 10;
        int v = prev + step;
        // Stepping past the maximum wraps by the overshoot: on 0–100, position 95 with step 10
        // gives 105 and so becomes 5.
        if (v > p->maximum()) v = p->minimum() + (v - p->maximum());   // wraps, as the control does
        p->setValue(v);
        return prev;
      }
      case PBM_GETPOS: return prev;
      default: return 0;
    }
  }

  if (auto* s = dynamic_cast<FinStatusBar*>(w)) {
    switch (msg) {
      case SB_SETTEXTA: {
        // The part is in the low byte of wParam and the drawing type in the next byte.
        const int part = static_cast<int>(wParam & 0xFF);
        const unsigned type = static_cast<unsigned>(wParam & 0xFF00);
        if (part == 0xFF) return 1;   // simple mode is not used
        if (part >= static_cast<int>(s->parts.size())) return 0;
        s->parts[static_cast<size_t>(part)].text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        s->parts[static_cast<size_t>(part)].type = type;
        // Only the changed part repaints.
        s->update(s->partRect(part));
        return 1;
      }
      case SB_GETTEXTA:
      case SB_GETTEXTLENGTHA: {
        const int part = static_cast<int>(wParam & 0xFF);
        if (part >= static_cast<int>(s->parts.size())) return 0;
        const auto& p = s->parts[static_cast<size_t>(part)];
        if (msg == SB_GETTEXTA && lParam) std::memcpy(reinterpret_cast<char*>(lParam), p.text.c_str(), p.text.size() + 1);
        // Text length in the low word, drawing type in the high word; an unknown part answers 0.
        return MAKELPARAM(static_cast<unsigned>(p.text.size()), p.type);
      }
      case SB_SETPARTS: {
        const int n = static_cast<int>(wParam);
        if (n <= 0 || n > 256 || !lParam) return 0;
        const int* e = reinterpret_cast<const int*>(lParam);
        // The count must be 1 to 256, with an array of that many right edges.
        return s->setParts(std::vector<int>(e, e + n)) ? 1 : 0;
      }
      case SB_GETPARTS: {
        const int n = static_cast<int>(s->edges.size());
        if (lParam) {
          int* e = reinterpret_cast<int*>(lParam);
          // Copies at most wParam edges and returns the full part count either way.
          for (int i = 0; i < std::min<int>(n, static_cast<int>(wParam)); ++i) e[i] = s->edges[static_cast<size_t>(i)];
        }
        return n;
      }
      case SB_SETMINHEIGHT: return 0;
      default: return 0;
    }
  }

  if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
    if (msg == DTM_SETSYSTEMTIME) {
      // Only a valid date is taken; clearing the picker (any other flag) and impossible dates
      // answer 0.
      if (wParam != static_cast<WParam>(GDT_VALID) || !lParam) return 0;
      const auto* st = reinterpret_cast<const SystemTime*>(lParam);
      QDate date(st->wYear, st->wMonth, st->wDay);
      QTime time(st->wHour, st->wMinute, st->wSecond);
      if (!date.isValid() || !time.isValid()) return 0;
      QuietScope q(QuietCounter());
      // Runs quiet, so a date the program sets sends no DTN_DATETIMECHANGE.
      d->setDateTime(QDateTime(date, time));
      return 1;
    }
    return 0;
  }

  if (auto* lv = dynamic_cast<FinListView*>(w)) {
    switch (msg) {
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // Returns the extended style as it was before the change.
        const LResult old = lv->lvExStyle;
        lv->setExtendedStyle(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
        return old;
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE: return lv->lvExStyle;
      default: return 0;
    }
  }
  return 0;
}
