// What the window tests do as an operator would: press a button, choose an item, read a list back.
#pragma once
#include <QtCore/qcoreevent.h>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/win.h"

class QWidget;

namespace fintest {

// A mouse click on a push button, check box or radio button (fails the test when the window is none of them).
void Click(Hwnd button);
// Typing into a one-line edit: its text cleared, then `text` typed key by key.
void Type(Hwnd edit, const std::string& text);
// The operator's choice of the item `text` from a drop-down (fails the test when there is no such item).
void Choose(Hwnd combo, const std::string& text);
// The items of a combo box, in order.
std::vector<std::string> ComboItems(Hwnd combo);
// A left click on row `row` of a list view (a real click: the list's window becomes the current one).
void ClickListRow(Hwnd list, int row);
// Every cell of a list view, row by row.
std::vector<std::vector<std::string>> ListRows(Hwnd list);
// The first row of a list view whose cell of `column` reads `text`; -1 when none does.
int RowWithText(Hwnd list, const std::string& text, int column = 0);
// A left click on the empty area of a list view, below its last row (fails the test when there is no such area).
void ClickBelowListRows(Hwnd list);

// A key as the operator presses it, and the keys that move through a window and change a date's marked part.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};
inline const Key kTab{Qt::Key_Tab}, kBackTab{Qt::Key_Backtab, Qt::ShiftModifier}, kUp{Qt::Key_Up}, kDown{Qt::Key_Down};
// The keys pressed one after another, each on the widget that has the keyboard focus by then (fails the test when
// none has it).
void PressKeys(const std::vector<Key>& keys);
// A key of the desktop's keyboard: Qt's key, the key's code on the desktop (as its events carry it), its X key symbol
// and the text it types.
struct DesktopKey {
  Qt::Key key;
  unsigned code;
  unsigned keysym;
  const char* text;
};
// The key code of Enter on the desktop, as its events carry it.
inline constexpr unsigned kEnterCode = 36;
inline constexpr DesktopKey kEnterKey{Qt::Key_Return, kEnterCode, 0xff0d, "\r"};
inline constexpr DesktopKey kLetterAKey{Qt::Key_A, 38, 0x61, "a"};
inline constexpr DesktopKey kBackSpaceKey{Qt::Key_Backspace, 22, 0xff08, "\b"};
// An event of a key as the X11 platform hands it on: spontaneous, with the desktop's time (in milliseconds) and the
// key's code, a press first as its ShortcutOverride; `marked` as Qt's repeat flag.
void SendKeyAsTheDesktop(const DesktopKey& key, QWidget* to, QEvent::Type type, quint64 time, bool marked = false);
// The same of Enter.
void SendEnterAsTheDesktop(QWidget* to, QEvent::Type type, quint64 time, bool marked = false);
// Enter as the X server tells the program of it, then as Qt hands it on: the keyboard's own account of the press or
// the release first (WinKeyboardPressed / WinKeyboardReleased), then its event (SendEnterAsTheDesktop, `marked` as Qt
// marks it) to `to`; with `to` nullptr Qt hands it to no window, as to one greyed under a box.
void EnterAsTheKeyboardSaysIt(QWidget* to, QEvent::Type type, quint64 time, bool marked = false);
// The same of any key.
void KeyAsTheKeyboardSaysIt(const DesktopKey& key, QWidget* to, QEvent::Type type, quint64 time, bool marked = false);
// Enter held down on the widget that has the keyboard focus, as the X server tells it and Qt hands it on: a press,
// `repeats` presses more (the server repeats a held key as presses alone), then the release. `whileHeld` runs once
// the repeats had time to act, before the key is let go; then the key is let go, and the events go on until its
// release had time to be heard. The widget with the focus is asked anew for each event, as the desktop does.
void HoldEnter(const std::function<void()>& whileHeld = {}, int repeats = 8);
// Where a key pressed in a window (a message box, a dialog, a form) lands: its focus widget, else the window itself.
QWidget* KeysOf(QWidget* window);
// The keyboard is in the menu bar of a form's window.
bool MenuBarHasKeys(Hwnd form);
// A close request to a form as the desktop sends it: for a top-level window (a top-level form, the main window) the
// window manager's close through Qt's platform window, for an MDI child its own close box.
void CloseFromTheDesktop(Hwnd form);

// Another window of the program beside the ones a test drives, which can take the keys from them (as the window the
// operator clicked last).
class WindowElsewhere {
 public:
  WindowElsewhere();
  ~WindowElsewhere();
  void TakeTheKeys();   // shown and active
  void Hide();

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace fintest

namespace fintest {

// A control as designed: its id, class, text, and its rectangle in design units (scaled as the forms scale them).
void ExpectControl(Hwnd control, int id, const std::string& className, const std::string& text, int x, int y, int w,
                   int h);

}  // namespace fintest
