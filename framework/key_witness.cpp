// The key witness (see key_witness.h for its rules).
#include "framework/key_witness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "framework/window_system.h"
#include "platform/x11_keyboard.h"

namespace {

// ----- the server's clock ---------------------------------------------------------------------------------------
// 32 bits of milliseconds since the server started, round to 0 every 49.7 days. A span of moments is counted forwards
// from its first, modulo 2^32.
using ServerTime = std::uint32_t;
bool Within(ServerTime t, ServerTime first, ServerTime last) {
  return static_cast<ServerTime>(t - first) <= static_cast<ServerTime>(last - first);
}
ServerTime MomentOf(const QKeyEvent* k) { return static_cast<ServerTime>(k->timestamp()); }

// ----- the keyboard's account -----------------------------------------------------------------------------------
// One thing the keyboard said of a key, waiting for the event Qt makes of it: a press, a run of repeats, a release.
struct KeyboardEvent {
  bool press = false;
  bool repeat = false;
  unsigned hold = 0;      // the hold it belongs to; 0: a release of a key that was up
  ServerTime first = 0;   // its moment (of a run of repeats: the first)
  ServerTime last = 0;    // its moment (of a run of repeats: the last)
};
struct KeyboardKey {
  unsigned hold = 0;                   // the hold the key is in; 0 while it is up
  std::deque<KeyboardEvent> waiting;   // what Qt has not handed on yet, oldest first
};
std::map<unsigned, KeyboardKey>& Keyboard() {
  static std::map<unsigned, KeyboardKey> k;
  return k;
}
bool& KeyboardIsRead() {
  static bool read = false;
  return read;
}
// A hold is numbered when it starts; numbers never repeat and are never 0.
unsigned NewHold() {
  static unsigned last = 0;
  return ++last;
}
// Queues what the keyboard said of a key until Qt hands on the event it makes of it: a repeat joins the run of its
// hold's repeats that waits last.
void Enqueue(KeyboardKey& k, const KeyboardEvent& e) {
  std::deque<KeyboardEvent>& q = k.waiting;
  if (e.repeat && !q.empty() && q.back().repeat && q.back().hold == e.hold) {
    q.back().last = e.last;
    return;
  }
  q.push_back(e);
}
void KeyboardPressed(unsigned code, ServerTime time) {
  KeyboardKey& k = Keyboard()[code];
  const bool repeat = k.hold != 0;
  if (!repeat) k.hold = NewHold();
  Enqueue(k, {true, repeat, k.hold, time, time});
}
void KeyboardReleased(unsigned code, ServerTime time) {
  KeyboardKey& k = Keyboard()[code];
  const unsigned hold = k.hold;
  k.hold = 0;
  Enqueue(k, {false, false, hold, time, time});
}
void KeyboardKeysDown(const std::vector<unsigned>& codes) {
  const std::set<unsigned> down(codes.begin(), codes.end());
  for (auto& [code, k] : Keyboard())
    if (k.hold && !down.count(code)) k.hold = 0;
  for (unsigned code : down) {
    KeyboardKey& k = Keyboard()[code];
    if (!k.hold) k.hold = NewHold();
  }
}

// What the witness decided of a key event of Qt that the keyboard told of: whether it repeats a hold, and which.
struct Verdict {
  bool repeat = false;
  unsigned hold = 0;
};
// The keyboard's event a new key event of Qt was made of, taken from the waiting ones with every one before it (which
// Qt never handed on): the verdict on the Qt event. None when the keyboard said nothing of it. A run of repeats waits
// on, its first moment kept: for its later repeats, and for the later stages of one handed on already that come after
// a loop run inside it (a box the repeat opened) has handed on later ones.
std::optional<Verdict> TakeKeyboardEvent(unsigned code, bool press, ServerTime time) {
  const auto it = Keyboard().find(code);
  if (it == Keyboard().end()) return std::nullopt;
  std::deque<KeyboardEvent>& q = it->second.waiting;
  const auto e = std::find_if(q.begin(), q.end(), [&](const KeyboardEvent& x) {
    return x.press == press && Within(time, x.first, x.last);
  });
  if (e == q.end()) return std::nullopt;
  const Verdict taken{e->repeat, e->hold};
  q.erase(q.begin(), e->repeat ? e : e + 1);
  return taken;
}

// ----- verdicts -------------------------------------------------------------------------------------------------
long long KeyIdOf(const QKeyEvent* k) {
  return k->nativeScanCode() ? (1LL << 40) | k->nativeScanCode() : static_cast<long long>(k->key());
}
// A key event the keyboard can have told of: it carries the server's key code (and moment, which may be 0).
bool FromTheKeyboard(const QKeyEvent* k) { return k->nativeScanCode() != 0; }
bool IsPressEvent(const QKeyEvent* k) { return k->type() != QEvent::KeyRelease; }

// Which key event of its key a Qt event is. Two Qt events are the same key event at two stages of its way (a press's
// ShortcutOverride and the press count as one) when they are of the same key, both presses or both releases, and of
// the same moment of the server's clock. Never the event's address: Qt makes the key events of its loop in one frame,
// and a new press of a key usually has the address of the key's last.
struct EventMark {
  bool press = false;
  ServerTime time = 0;
};
EventMark MarkOf(const QKeyEvent* k) { return {IsPressEvent(k), MomentOf(k)}; }
bool SameEvent(const EventMark& a, const EventMark& b) { return a.press == b.press && a.time == b.time; }

// The newest key event of each key that the keyboard told of, with the verdict on it, while its stages may still be
// on their way through the widgets.
struct NewestEvent {
  EventMark event;
  Verdict verdict;
};
std::map<long long, NewestEvent>& NewestEvents() {
  static std::map<long long, NewestEvent> n;
  return n;
}
// The verdict made at an earlier stage of this event; nullptr when none. Records nothing.
const Verdict* VerdictMadeOn(const QKeyEvent* k) {
  if (!FromTheKeyboard(k)) return nullptr;
  const auto it = NewestEvents().find(KeyIdOf(k));
  if (it == NewestEvents().end()) return nullptr;
  const NewestEvent& n = it->second;
  return SameEvent(n.event, MarkOf(k)) ? &n.verdict : nullptr;
}
// The verdict on a key event of Qt (a press's ShortcutOverride counts as the press): the one made at an earlier
// stage of the event, else one made now from the keyboard's waiting events and kept as the key's newest. None when
// the keyboard said nothing of it.
std::optional<Verdict> RecordVerdict(const QKeyEvent* k) {
  if (!FromTheKeyboard(k)) return std::nullopt;
  if (const Verdict* made = VerdictMadeOn(k)) return *made;
  const std::optional<Verdict> taken = TakeKeyboardEvent(k->nativeScanCode(), IsPressEvent(k), MomentOf(k));
  if (taken) NewestEvents()[KeyIdOf(k)] = {MarkOf(k), *taken};
  return taken;
}
// A press that repeats a held key: the verdict on it, else Qt's word.
bool IsRepeat(const QKeyEvent* k, const Verdict* verdict) { return verdict ? verdict->repeat : k->isAutoRepeat(); }

// ----- where each key went down ---------------------------------------------------------------------------------
struct KeyDown {
  unsigned hold = 0;          // the keyboard's hold, or one of the witness's own on Qt's word
  QPointer<QWidget> where;    // where it went down
  QPointer<QWidget> last;     // the widget its press last reached (passed on upwards from `where`)
  QPointer<QWidget> window;   // the window it went down in (KeysWindowOf(where))
  EventMark press;            // its press
};
std::map<long long, KeyDown>& KeysDown() {
  static std::map<long long, KeyDown> k;
  return k;
}
// The release on its way through the widgets: its key, and the control that hears it (0 when it ends no hold that
// went down in a control). Decided anew at each widget it reaches: a control's parent is its form, which hears no
// keys, and the hold has ended by then.
struct ReleaseOnItsWay {
  long long key = 0;
  Hwnd heardBy = 0;
};
ReleaseOnItsWay& ReleaseUnderWay() {
  static ReleaseOnItsWay r;
  return r;
}

// The window whose keys a widget takes: the MDI child it lies in, else its top-level window.
QWidget* KeysWindowOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p)) return p;
  return nullptr;
}
// The event passed on from the widget it last reached to that widget's parent (Qt hands a key event up so while no
// widget takes it).
bool PassedOnUpwards(const QPointer<QWidget>& last, const QWidget* to) {
  return last && last->parentWidget() == to;
}

// A held key's repeat to `to` goes nowhere when its hold went down in another window, or nowhere. On Qt's word, a
// repeat of a key never noted down (made by the program) goes where it is sent.
bool RepeatIsStray(QKeyEvent* k, const std::optional<Verdict>& verdict, QWidget* to) {
  const auto it = KeysDown().find(KeyIdOf(k));
  const KeyDown* down = it == KeysDown().end() ? nullptr : &it->second;
  const bool ours =
      down && down->where && down->window == KeysWindowOf(to) && (!verdict || down->hold == verdict->hold);
  const bool stray = verdict ? !ours : down && !ours;
  if (stray && k->type() == QEvent::ShortcutOverride) k->accept();   // no shortcut either
  return stray;
}

// A press that starts a hold, at one stage of its way: it went down where it first arrives. Any other press of the key
// is a new hold, wherever its last went down and however that hold ended (its release may have reached no widget).
void NotePress(const QKeyEvent* k, const std::optional<Verdict>& verdict, QWidget* to) {
  const long long key = KeyIdOf(k);
  const auto it = KeysDown().find(key);
  if (it != KeysDown().end() && SameEvent(it->second.press, MarkOf(k))) {
    KeyDown& d = it->second;
    if (d.last == to) return;   // the same stage again (the message loop asked, then the witness)
    if (PassedOnUpwards(d.last, to)) {
      d.last = to;
      return;
    }
  }
  KeysDown()[key] = {verdict ? verdict->hold : NewHold(), to, to, KeysWindowOf(to), MarkOf(k)};
}

// A release, at one stage of its way: the control its hold went down in hears it when it ends that hold.
void NoteRelease(const QKeyEvent* k, const std::optional<Verdict>& verdict) {
  const long long key = KeyIdOf(k);
  ReleaseOnItsWay& up = ReleaseUnderWay();
  up = {key, 0};
  // On Qt's word a release marked as a held key's is no release of the key (Qt saw its press): it is heard by none.
  if (!verdict && k->isAutoRepeat()) return;
  const auto it = KeysDown().find(key);
  if (it == KeysDown().end()) return;
  const KeyDown& down = it->second;
  if ((!verdict || down.hold == verdict->hold) && down.where) up.heardBy = WinHandleOfWidget(down.where);
  KeysDown().erase(it);
}

bool IsKeyEvent(const QEvent* e) {
  const QEvent::Type t = e->type();
  return t == QEvent::ShortcutOverride || t == QEvent::KeyPress || t == QEvent::KeyRelease;
}
// Every stage of a key event: the verdict at its first stage; then a press, a repeat or a release noted where it
// arrives. True when the event is to go no further: a stray repeat.
bool NoteKeyEvent(QObject* receiver, QEvent* e) {
  if (!IsKeyEvent(e)) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  const std::optional<Verdict> verdict = RecordVerdict(k);   // at the event's first stage, wherever that is
  if (!receiver->isWidgetType()) return false;                 // the window, before it hands the event to its widget
  auto* to = static_cast<QWidget*>(receiver);
  if (e->type() == QEvent::KeyRelease) {
    NoteRelease(k, verdict);
    return false;
  }
  if (IsRepeat(k, verdict ? &*verdict : nullptr)) return RepeatIsStray(k, verdict, to);
  if (e->type() == QEvent::KeyPress) NotePress(k, verdict, to);
  return false;
}

// Every key event of the application, before any window sees it.
class KeyWitness : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ApplicationDeactivate) {
      // The program lost the keyboard: the keys down now come up at another program.
      KeysDown().clear();
      ReleaseUnderWay() = {};
      return false;
    }
    return NoteKeyEvent(o, e);
  }
};

}  // namespace

void KeyWitnessStart() {
  static bool started = false;
  if (started || !qApp) return;
  started = true;
  static KeyWitness* witness = new KeyWitness;
  qApp->installEventFilter(witness);
  KeyboardIsRead() = platform::ListenToTheKeyboard({&KeyboardPressed, &KeyboardReleased, &KeyboardKeysDown});
}

bool KeyWitnessSaysRepeat(const QKeyEvent* press) { return IsRepeat(press, VerdictMadeOn(press)); }

bool WinHearsKeyRelease(Hwnd h, const QKeyEvent* release) {
  const ReleaseOnItsWay& up = ReleaseUnderWay();
  return release && h && up.heardBy == h && up.key == KeyIdOf(release);
}

bool WinKeyPressIsStray(QObject* receiver, QKeyEvent* press) {
  if (!receiver || !press || (press->type() != QEvent::KeyPress && press->type() != QEvent::ShortcutOverride))
    return false;
  return NoteKeyEvent(receiver, press);
}

void WinKeyboardPressed(unsigned keyCode, std::uint32_t time) { KeyboardPressed(keyCode, time); }
void WinKeyboardReleased(unsigned keyCode, std::uint32_t time) { KeyboardReleased(keyCode, time); }
void WinKeyboardKeysDown(const std::vector<unsigned>& keyCodes) { KeyboardKeysDown(keyCodes); }
bool WinKeyboardIsRead() { return KeyboardIsRead(); }
std::size_t WinKeyboardEventsWaiting(unsigned keyCode) {
  const auto it = Keyboard().find(keyCode);
  return it == Keyboard().end() ? 0 : it->second.waiting.size();
}
