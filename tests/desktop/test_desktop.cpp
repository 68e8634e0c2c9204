// The program on a real desktop: a virtual X server (Xvfb) with a real window manager (openbox), the windows shown
// through Qt's X11 platform. What only a window manager decides is checked there: which window stands in front of
// which, and what the screen really shows.
//
// DesktopTest.* start the server and the window manager themselves and run the DesktopChild.* tests of this same
// program on that display (with the X11 platform, whatever platform the environment names). Without Xvfb or openbox
// they are skipped with a message; when the environment variable CI is set they fail instead.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScrollBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QThread>
#include <QWidget>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "accounts/account_globals.h"
#include "accounts/fee_entry_window.h"
#include "accounts/fee_list_window.h"
#include "accounts/posting_account_window.h"
#include "app/access.h"
#include "app/database_window.h"
#include "app/globals.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "framework/numbers.h"
#include "framework/system_wrappers.h"
#include "payments/arrears_fixture.h"
#include "payments/arrears_window.h"
#include "payments/payment_list_window.h"
#include "payments/payment_window.h"
#include "payments/payment_revision_window.h"
#include "savings/journal_list_window.h"
#include "savings/savings_globals.h"
#include "savings/savings_teller_window.h"
#include "students/student_pickers.h"
#include "support/covered_labels.h"
#include "support/other_program.h"
#include "support/seams_fixture.h"

// Only the types and constants of the X library: its routines are loaded when a test needs them.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

bool IsChild() { return std::getenv("FIN_DESKTOP_CHILD") != nullptr; }

// Runs a program to its end; its standard output.
std::string RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return p.readAllStandardOutput().toStdString();
}

// Lets the program and the window manager work until `done` holds (at most 20 seconds, or `limitMs`: a case that
// waits for what may not come at all, round after round, waits less).
template <class F>
bool Until(F done, int limitMs = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// The client windows the window manager stacks, from the bottom up.
std::vector<unsigned long> Stacking() {
  const std::string out = RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  std::vector<unsigned long> ids;
  const std::size_t hash = out.find('#');
  if (hash == std::string::npos) return ids;
  std::string rest = out.substr(hash + 1);
  for (std::size_t at = 0; (at = rest.find("0x", at)) != std::string::npos;) {
    std::size_t used = 0;
    ids.push_back(std::stoul(rest.substr(at), &used, 16));
    at += used;
  }
  return ids;
}

int StackIndex(const std::vector<unsigned long>& ids, WId w) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == static_cast<unsigned long>(w)) return static_cast<int>(i);
  return -1;
}

// The window a window is transient for on the desktop (WM_TRANSIENT_FOR); 0 when none.
// The window a property of xprop's `args` names ("... window id # 0x..."); 0 when it names none.
unsigned long WindowProperty(const QStringList& args) {
  const std::string out = RunTool("xprop", args);
  const std::size_t at = out.find("window id # ");
  return at == std::string::npos ? 0 : std::stoul(out.substr(at + 12), nullptr, 16);
}
unsigned long TransientFor(WId w) { return WindowProperty({"-id", QString::number(w), "WM_TRANSIENT_FOR"}); }

// What the window manager draws around a window (_NET_FRAME_EXTENTS): left, right, top, bottom; empty when it says
// nothing.
std::vector<int> FrameExtents(WId w) {
  const std::string out = RunTool("xprop", {"-id", QString::number(w), "_NET_FRAME_EXTENTS"});
  std::vector<int> sides;
  const std::size_t at = out.find(" = ");
  if (at == std::string::npos) return sides;
  for (std::size_t i = at + 3; i < out.size() && sides.size() < 4;) {
    std::size_t used = 0;
    sides.push_back(std::stoi(out.substr(i), &used));
    i += used;
    while (i < out.size() && (out[i] == ',' || out[i] == ' ')) ++i;
  }
  return sides;
}

// What the window manager lets the operator do with a window (_NET_WM_ALLOWED_ACTIONS), as xprop names it.
std::string AllowedActions(WId w) {
  return RunTool("xprop", {"-id", QString::number(w), "_NET_WM_ALLOWED_ACTIONS"});
}

// A control as a fault names it: its class and text, and where it stands in the client area.
std::string Named(QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
  const QRect g = w->geometry();
  return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\" at " + std::to_string(g.x()) +
         "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" + std::to_string(g.height());
}

// What the operator cannot reach in a window: a control that stands outside the client area, that lies under
// another (a group box only frames the controls inside it), or that the screen does not show at its centre, so that
// a click there would go elsewhere. One line per fault; empty when every control is in view.
std::vector<std::string> ControlsOutOfReach(Hwnd form) {
  QWidget* client = WinClientWidget(form);
  if (!client) return {"no window"};
  std::vector<std::string> found;
  // The parent's children stand in the order they are stacked: the last one on top.
  std::vector<QWidget*> controls;
  for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && w->isVisibleTo(client)) controls.push_back(w);
  for (QWidget* c : controls)
    if (!client->rect().contains(c->geometry()))
      found.push_back(Named(c) + " outside the client area " + std::to_string(client->width()) + "x" +
                      std::to_string(client->height()));
  auto frames = [](QWidget* box, QWidget* in) {
    return qobject_cast<QGroupBox*>(box) && box->geometry().contains(in->geometry());
  };
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* below = controls[i];
      QWidget* above = controls[j];
      if (!below->geometry().intersects(above->geometry()) || frames(below, above) || frames(above, below)) continue;
      found.push_back(Named(below) + " under " + Named(above));
    }
  for (QWidget* c : controls) {
    if (qobject_cast<QLabel*>(c) || qobject_cast<QGroupBox*>(c)) continue;   // they take no click
    QWidget* shown = QApplication::widgetAt(c->mapToGlobal(c->rect().center()));
    if (shown == c || c->isAncestorOf(shown)) continue;
    // The control of this window that shows there instead (a part of it, as a list's rows, is named as it).
    while (shown && shown->parentWidget() && shown->parentWidget() != client) shown = shown->parentWidget();
    found.push_back(Named(c) + " not on the screen at its centre, " +
                    (shown && shown->parentWidget() == client ? Named(shown) : "another window") + " is");
  }
  return found;
}

// What is still out of reach in a window once the screen has caught up with it (at most 20 seconds).
std::vector<std::string> ControlsOutOfReachOnScreen(Hwnd form) {
  std::vector<std::string> found;
  Until([&] { return (found = ControlsOutOfReach(form)).empty(); });
  return found;
}

// The operator's mouse: pointer events through the X server's test extension, which the window manager sees as a
// hand on the mouse, not as events sent by a program. The X library and the extension's library (which comes with
// xprop) are loaded when a test needs them.
class DesktopMouse {
 public:
  DesktopMouse() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    Load(x11_, "XOpenDisplay", open_);
    Load(x11_, "XCloseDisplay", close_);
    Load(x11_, "XFlush", flush_);
    Load(x11_, "XInternAtom", atom_);
    Load(x11_, "XCreateSimpleWindow", create_);
    Load(x11_, "XDestroyWindow", destroy_);
    Load(x11_, "XSendEvent", send_);
    Load(x11_, "XDeleteProperty", deleteProperty_);
    Load(x11_, "XGetWindowProperty", getProperty_);
    Load(x11_, "XFree", free_);
    Load(xtst_, "XTestFakeMotionEvent", motion_);
    Load(xtst_, "XTestFakeButtonEvent", button_);
    Load(x11_, "XKeysymToKeycode", keycode_);
    Load(xtst_, "XTestFakeKeyEvent", key_);
    Load(x11_, "XkbGetAutoRepeatRate", getRepeat_);   // the desktop's repeat of a held key: read and set when asked
    Load(x11_, "XkbSetAutoRepeatRate", setRepeat_);
    Load(x11_, "XCreateWindow", createWindow_);   // a window of no program to send the keys away to, when asked
    Load(x11_, "XMapRaised", map_);
    Load(x11_, "XSync", sync_);
    Load(x11_, "XGetInputFocus", getFocus_);
    Load(x11_, "XSetInputFocus", setFocus_);
    if (!open_ || !close_ || !flush_ || !atom_ || !create_ || !destroy_ || !send_ || !deleteProperty_ ||
        !getProperty_ || !free_ || !motion_ || !button_ || !keycode_ || !key_)
      return;
    display_ = open_(nullptr);
    if (!display_) return;
    root_ = DefaultRootWindow(display_);
    probe_ = create_(display_, root_, 0, 0, 1, 1, 0, 0, 0);   // never mapped: the window manager's ping partner
    request_ = atom_(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
    extents_ = atom_(display_, "_NET_FRAME_EXTENTS", False);
  }
  ~DesktopMouse() {
    if (display_) {
      // A case that stopped half-way lets go of what it held: the X server would repeat the key into whatever runs
      // next on the same desktop (a failed case is run once more there).
      for (unsigned long keysym : std::set<unsigned long>(held_)) Up(keysym);
      destroy_(display_, probe_);
      close_(display_);
    }
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  explicit operator bool() const { return display_ != nullptr; }

  // A left click at a point of the screen.
  void Click(QPoint at) {
    motion_(display_, -1, at.x(), at.y(), 0);
    button_(display_, 1, True, 0);
    button_(display_, 1, False, 0);
    flush_(display_);
  }
  // A key of the keyboard pressed and let go (an X key symbol: 0xff09 is Tab), to whichever window has the keys.
  void Key(unsigned long keysym) {
    const unsigned code = keycode_(display_, keysym);
    key_(display_, code, True, 0);
    key_(display_, code, False, 0);
    flush_(display_);
  }
  // A key pressed as a hand presses it: down, and up again a moment later (the X server holds the release back).
  void Press(unsigned long keysym) { PressFor(keysym, 120); }
  // A key pressed and let go `ms` milliseconds after it went down (a quick hand lets Enter go after 12 ms).
  void PressFor(unsigned long keysym, unsigned long ms) {
    const unsigned code = keycode_(display_, keysym);
    key_(display_, code, True, 0);
    key_(display_, code, False, ms);
    flush_(display_);
  }
  // Keys sent as a program types them (xdotool's "type --delay 0"): each event right after the one before, so that a
  // release and the next press share a moment of the server's clock. Each is a key going down or coming up.
  struct Stroke {
    unsigned long keysym;
    bool down;
  };
  void Strokes(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
      key_(display_, keycode_(display_, s.keysym), s.down ? True : False, 0);
      if (s.down) held_.insert(s.keysym);
      else held_.erase(s.keysym);
    }
    flush_(display_);
  }
  // Small letters and digits typed that way, each down and up (their key symbols are their own character codes).
  void TypeFast(const std::string& text) {
    std::vector<Stroke> strokes;
    for (const char c : text) {
      strokes.push_back({static_cast<unsigned char>(c), true});
      strokes.push_back({static_cast<unsigned char>(c), false});
    }
    Strokes(strokes);
  }
  // The pointer moved to a point of the screen, no button pressed.
  void Point(QPoint at) {
    motion_(display_, -1, at.x(), at.y(), 0);
    flush_(display_);
  }
  // A left click where the pointer stands, its press `ms` milliseconds after what was sent before it (0: at once),
  // let go as a hand lets go.
  void ClickAfter(unsigned long ms) {
    button_(display_, 1, True, ms);
    button_(display_, 1, False, 40);
    flush_(display_);
  }
  // The desktop's delay before a held key repeats and the time between its repeats, in milliseconds; false when the
  // server does not say.
  bool RepeatRate(unsigned* delay, unsigned* interval) {
    return getRepeat_ && getRepeat_(display_, XkbUseCoreKbd, delay, interval);
  }
  bool SetRepeatRate(unsigned delay, unsigned interval) {
    if (!setRepeat_ || !setRepeat_(display_, XkbUseCoreKbd, delay, interval)) return false;
    flush_(display_);
    return true;
  }
  // A key held down, and let go (a slow hand: the keys may have gone to another window between).
  void Down(unsigned long keysym) {
    key_(display_, keycode_(display_, keysym), True, 0);
    flush_(display_);
    held_.insert(keysym);
  }
  void Up(unsigned long keysym) {
    key_(display_, keycode_(display_, keysym), False, 0);
    flush_(display_);
    held_.erase(keysym);
  }
  // The keys sent away from the window that has them to a window of no program (a small one in the screen's corner,
  // which no window manager handles), `there` done meanwhile (a key let go there), and given straight back to the
  // window that had them: it hears that it lost the keys and got them back within a few milliseconds, too briefly for
  // a program to take itself for left. False when the server gives no such window.
  bool KeysAwayAndBack(const std::function<void()>& there) {
    if (!createWindow_ || !map_ || !sync_ || !getFocus_ || !setFocus_) return false;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    const Window away = createWindow_(display_, root_, 0, 0, 4, 4, 0, CopyFromParent, InputOutput, nullptr,
                                      CWOverrideRedirect, &a);
    if (!away) return false;
    map_(display_, away);
    sync_(display_, False);   // mapped (and so able to take the keys) before they are sent to it
    Window had = 0;
    int revert = RevertToParent;
    getFocus_(display_, &had, &revert);
    setFocus_(display_, away, RevertToParent, CurrentTime);
    flush_(display_);
    if (there) there();
    setFocus_(display_, had, revert, CurrentTime);
    destroy_(display_, away);
    sync_(display_, False);
    return true;
  }
  // The left button held down at `from`, the pointer moved to `to` in steps, and the button let go there.
  void Drag(QPoint from, QPoint to) {
    motion_(display_, -1, from.x(), from.y(), 0);
    button_(display_, 1, True, 0);
    flush_(display_);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const QPoint at = from + (to - from) * i / kSteps;
      motion_(display_, -1, at.x(), at.y(), 10);
      flush_(display_);
    }
    button_(display_, 1, False, 10);
    flush_(display_);
  }
  // Waits until the window manager has handled all that was sent before: it answers a request for the frame of a
  // window it does not manage in its turn, after the events that came first.
  bool Settle() {
    deleteProperty_(display_, probe_, extents_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe_;
    e.xclient.message_type = request_;
    e.xclient.format = 32;
    send_(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    flush_(display_);
    return Until([&] {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      getProperty_(display_, probe_, extents_, 0, 4, False, AnyPropertyType, &type, &format, &items, &after, &data);
      if (data) free_(data);
      return type != 0;
    });
  }

 private:
  template <class F>
  static void Load(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
  }
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  int (*flush_)(Display*) = nullptr;
  Atom (*atom_)(Display*, const char*, int) = nullptr;
  Window (*create_)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long) = nullptr;
  int (*destroy_)(Display*, Window) = nullptr;
  int (*send_)(Display*, Window, int, long, XEvent*) = nullptr;
  int (*deleteProperty_)(Display*, Window, Atom) = nullptr;
  int (*getProperty_)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                      unsigned char**) = nullptr;
  int (*free_)(void*) = nullptr;
  int (*motion_)(Display*, int, int, int, unsigned long) = nullptr;
  int (*button_)(Display*, unsigned, int, unsigned long) = nullptr;
  unsigned char (*keycode_)(Display*, unsigned long) = nullptr;
  int (*key_)(Display*, unsigned, int, unsigned long) = nullptr;
  int (*getRepeat_)(Display*, unsigned, unsigned*, unsigned*) = nullptr;
  int (*setRepeat_)(Display*, unsigned, unsigned, unsigned) = nullptr;
  Window (*createWindow_)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                          unsigned long, XSetWindowAttributes*) = nullptr;
  int (*map_)(Display*, Window) = nullptr;
  int (*sync_)(Display*, int) = nullptr;
  int (*getFocus_)(Display*, Window*, int*) = nullptr;
  int (*setFocus_)(Display*, Window, int, unsigned long) = nullptr;
  Display* display_ = nullptr;
  Window root_ = 0, probe_ = 0;
  Atom request_ = 0, extents_ = 0;
  std::set<unsigned long> held_;   // keys held down (Down) and not let go yet
};

// The desktop's delay before a held key repeats, made `delay` milliseconds while this stands (and the time between
// its repeats `interval` milliseconds; 0 keeps the desktop's), set back to what they were when it goes, however the
// case ends (a failed case is run once more on the same desktop).
class KeyRepeatRate {
 public:
  explicit KeyRepeatRate(unsigned delay, unsigned interval = 0) {
    if (!server_ || !server_.RepeatRate(&delay_, &interval_)) return;
    saved_ = true;
    const unsigned every = interval ? interval : interval_;
    unsigned nowDelay = 0, nowEvery = 0;
    set_ = server_.SetRepeatRate(delay, every) && server_.RepeatRate(&nowDelay, &nowEvery) && nowDelay == delay &&
           nowEvery == every;
  }
  ~KeyRepeatRate() {
    if (saved_) server_.SetRepeatRate(delay_, interval_);
  }
  explicit operator bool() const { return set_; }

 private:
  DesktopMouse server_;   // a connection of its own: the setting is the server's, whoever presses the keys
  unsigned delay_ = 0, interval_ = 0;
  bool saved_ = false, set_ = false;
};

// The longest a case holds a key while it waits for the desktop to have sent it as often as the case needs: a busy
// machine repeats a held key less often than an idle one, and a case waits for the repeats it needs rather than for a
// fixed time. A desktop that has not sent them by then fails the case, which says how many it sent.
constexpr int kLongestHoldMs = 60000;

// The presses of a key that the X server sends, its own repeats of a held key included, whichever window they go to:
// heard on the server's side by its record extension (RECORD, whose client routines come with the test extension's
// library) through connections of the test's own, read by a thread of their own. So they are counted while the
// program's thread is busy or asleep. Counted from the moment this stands.
class SentByTheDesktop {
 public:
  explicit SentByTheDesktop(unsigned long keysym) {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    Display* (*open)(const char*) = nullptr;
    unsigned char (*keycode)(Display*, unsigned long) = nullptr;
    Status (*version)(Display*, int*, int*) = nullptr;
    RecordRange* (*allocRange)() = nullptr;
    unsigned long (*create)(Display*, int, unsigned long*, int, RecordRange**, int) = nullptr;
    Load(x11_, "XOpenDisplay", open);
    Load(x11_, "XCloseDisplay", close_);
    Load(x11_, "XKeysymToKeycode", keycode);
    Load(x11_, "XSync", sync_);
    Load(x11_, "XFree", free_);
    Load(xtst_, "XRecordQueryVersion", version);
    Load(xtst_, "XRecordAllocRange", allocRange);
    Load(xtst_, "XRecordCreateContext", create);
    Load(xtst_, "XRecordEnableContext", enable_);
    Load(xtst_, "XRecordDisableContext", disable_);
    Load(xtst_, "XRecordFreeContext", freeContext_);
    Load(xtst_, "XRecordFreeData", freeData_);
    if (!open || !close_ || !keycode || !sync_ || !free_ || !version || !allocRange || !create || !enable_ ||
        !disable_ || !freeContext_ || !freeData_)
      return;
    // One connection asks for the recording and ends it; the other receives what is recorded (the X library's rule
    // for this extension: the receiving connection is busy with nothing else until the recording ends).
    control_ = open(nullptr);
    data_ = open(nullptr);
    int major = 0, minor = 0;
    if (!control_ || !data_ || !version(control_, &major, &minor)) return;
    keycode_ = keycode(control_, keysym);
    RecordRange* range = allocRange();
    if (!range) return;
    range->device_events = {KeyPress, KeyPress};   // the presses the server takes from its keyboards
    unsigned long allClients = kRecordAllClients;
    context_ = create(control_, 0, &allClients, 1, &range, 1);
    free_(range);
    sync_(control_, False);
    if (!context_) return;
    reader_ = std::thread([this] {
      enable_(data_, context_, &SentByTheDesktop::Heard, reinterpret_cast<char*>(this));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
      }
      changed_.notify_all();
    });
    // The server says when it starts recording: presses sent from then on are counted.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return started_ || ended_; });
  }
  ~SentByTheDesktop() {
    if (reader_.joinable()) {
      bool recording = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        recording = !ended_;
      }
      // Ending the recording ends the reading thread's wait (asked only of a recording that runs: the server
      // refuses to end one that does not, and the X library ends the process on a refusal).
      if (recording) {
        disable_(control_, context_);
        sync_(control_, False);
      }
      reader_.join();
    }
    if (context_) freeContext_(control_, context_);
    for (Display* d : {data_, control_})
      if (d) close_(d);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  SentByTheDesktop(const SentByTheDesktop&) = delete;
  SentByTheDesktop& operator=(const SentByTheDesktop&) = delete;
  // The server records and has said so.
  explicit operator bool() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }
  // How often the server has sent the key since this stands (0 when it does not record).
  int count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presses_;
  }
  // Waits without letting the program work (its thread does nothing else meanwhile) until the server has sent the
  // key `times` times or `ms` milliseconds have passed; whether it has (false at once when it does not record).
  bool WaitFor(int times, long ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!started_) return false;
    return changed_.wait_for(lock, std::chrono::milliseconds(std::max(0L, ms)), [&] { return presses_ >= times; });
  }

 private:
  // The record extension's ranges and what it hands over, as its client library declares them.
  struct Range8 {
    unsigned char first, last;
  };
  struct Range16 {
    unsigned short first, last;
  };
  struct ExtRange {
    Range8 ext_major;
    Range16 ext_minor;
  };
  struct RecordRange {
    Range8 core_requests, core_replies;
    ExtRange ext_requests, ext_replies;
    Range8 delivered_events, device_events, errors;
    int client_started, client_died;
  };
  struct InterceptData {
    unsigned long id_base;
    unsigned long server_time;
    unsigned long client_seq;
    int category;
    int client_swapped;
    unsigned char* data;
    unsigned long data_len;
  };
  static constexpr unsigned long kRecordAllClients = 3;
  static constexpr int kFromServer = 0, kStartOfData = 4;

  // Runs in the reading thread: an event the server took from a keyboard (its type, then its key code), or word
  // that the recording started.
  static void Heard(char* self, InterceptData* d) {
    auto* me = reinterpret_cast<SentByTheDesktop*>(self);
    {
      std::lock_guard<std::mutex> lock(me->mutex_);
      if (d->category == kStartOfData) me->started_ = true;
      if (d->category == kFromServer && d->data && (d->data[0] & 0x7f) == KeyPress && d->data[1] == me->keycode_)
        ++me->presses_;
    }
    me->changed_.notify_all();
    me->freeData_(d);
  }
  template <class F>
  static void Load(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
  }
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  int (*close_)(Display*) = nullptr;
  int (*sync_)(Display*, int) = nullptr;
  int (*free_)(void*) = nullptr;
  Status (*enable_)(Display*, unsigned long, void (*)(char*, InterceptData*), char*) = nullptr;
  Status (*disable_)(Display*, unsigned long) = nullptr;
  Status (*freeContext_)(Display*, unsigned long) = nullptr;
  void (*freeData_)(InterceptData*) = nullptr;
  Display* control_ = nullptr;
  Display* data_ = nullptr;
  unsigned long context_ = 0;
  unsigned char keycode_ = 0;
  std::thread reader_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool started_ = false;   // the server said it records
  bool ended_ = false;     // the recording ended (or never started)
  int presses_ = 0;
};

// The program busy while a key is held: its thread does nothing else for `ms` milliseconds (a slow machine, a long
// job), and on until the desktop has sent the key `times` times, its repeats included (kLongestHoldMs at the most),
// while the X server goes on sending it what the hand does. Whether the desktop sent it that often.
bool StallTheProgram(unsigned long ms, const SentByTheDesktop& sent, int times) {
  QElapsedTimer t;
  t.start();
  QThread::msleep(ms);
  return sent.WaitFor(times, kLongestHoldMs - t.elapsed());
}

// What a case says when the server gives it no account of the keys it sends.
constexpr const char* kNeedsRecord =
    "needs the X server's record extension (RECORD) and the test extension's library (libxtst6)";

// What a case says when the desktop sent a held key too few times: `key` held `ms` milliseconds, sent `sent` times,
// `times` needed.
std::string SentTooFew(const std::string& key, long long ms, int sent, int times) {
  char said[160];
  std::snprintf(said, sizeof said, "%s held %.1f s, the desktop sent it only %d times (%d needed)", key.c_str(),
                static_cast<double>(ms) / 1000, sent, times);
  return said;
}

// The presses of a key that reach the program from the desktop, each moment of the desktop's clock once (a press
// passes the program's filters more than once: its shortcut check, then each window it travels up): how often the
// desktop sent a key held down, its repeats included.
class DesktopPresses : public QObject {
 public:
  explicit DesktopPresses(int key) : key_(key) { QCoreApplication::instance()->installEventFilter(this); }
  ~DesktopPresses() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count() const { return static_cast<int>(moments_.size()); }

 protected:
#pragma push_macro("KeyPress")
#undef KeyPress   // the X library's name for its own event
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == key_ && k->timestamp()) moments_.insert(k->timestamp());
    }
    return false;
  }
#pragma pop_macro("KeyPress")

 private:
  int key_;
  std::set<unsigned long> moments_;
};

// How often Qt said the program was left (another program has the keys) while this stands.
class ProgramLeft : public QObject {
 public:
  ProgramLeft() { QCoreApplication::instance()->installEventFilter(this); }
  ~ProgramLeft() override { QCoreApplication::instance()->removeEventFilter(this); }
  int times() const { return times_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == QCoreApplication::instance() && e->type() == QEvent::ApplicationDeactivate) ++times_;
    return false;
  }

 private:
  int times_ = 0;
};

// A control of the program has the keyboard focus.
bool HasFocus(Hwnd control) { return WinWidget(control) && WinWidget(control)->hasFocus(); }

// ----- on the display (run by DesktopTest) -------------------------------------------------------------------------

class DesktopChild : public fintest::SeamsTest {
 protected:
  void SetUp() override {
    if (!IsChild()) GTEST_SKIP() << "runs on the virtual desktop of DesktopTest";
  }
};

TEST_F(DesktopChild, ABoxStandsInFrontOfItsAlwaysOnTopWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QWidget login;
  login.setWindowTitle("Login");
  login.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  login.resize(420, 220);
  login.show();
  QWidget other;   // an ordinary window opened later, as the main window is
  other.setWindowTitle("Finance");
  other.resize(800, 600);
  other.show();
  ASSERT_TRUE(Until([&] {
    const auto ids = Stacking();
    return StackIndex(ids, login.winId()) >= 0 && StackIndex(ids, other.winId()) >= 0;
  }));
  bool looked = false;
  scripted().UseRealMessageBoxes([&](QWidget* box) {
    looked = true;
    const bool stacked = Until([&] { return StackIndex(Stacking(), box->winId()) >= 0; });
    EXPECT_TRUE(stacked) << "the box never reached the window manager";
    const auto ids = Stacking();
    EXPECT_GT(StackIndex(ids, box->winId()), StackIndex(ids, login.winId())) << "the box stands behind its window";
    EXPECT_GT(StackIndex(ids, login.winId()), StackIndex(ids, other.winId()));
    const std::string transient = RunTool("xprop", {"-id", QString::number(box->winId()), "WM_TRANSIENT_FOR"});
    char owner[32];
    std::snprintf(owner, sizeof owner, "0x%lx", static_cast<unsigned long>(login.winId()));
    EXPECT_NE(transient.find(owner), std::string::npos) << transient;
    static_cast<QMessageBox*>(box)->buttons().first()->click();
  });
  EXPECT_EQ(MsgBox(WinHandle(&login), "Gagal Login, coba isi Username dan Password dengan benar..", "Login User..",
                   MB_OK | MB_ICONINFORMATION),
            IDOK);
  EXPECT_TRUE(looked);
}

class DesktopArrearsChild : public arrearstest::ArrearsTest {
 protected:
  void SetUp() override {
    if (!IsChild()) GTEST_SKIP() << "runs on the virtual desktop of DesktopTest";
    ArrearsTest::SetUp();
  }
};

// What the screen shows where the arrears window's heading stands: its red letters.
TEST_F(DesktopArrearsChild, TheArrearsHeadingIsOnTheScreen) {
  OpenStandIn();
  QWidget* window = WinWidget(OpenArrears());
  ASSERT_NE(window, nullptr);
  window->raise();
  window->activateWindow();
  QWidget* heading = WinWidget(gFormTunggakanHeading);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(fintest::CoveredLabels(window), std::vector<std::string>{});
  auto redOnScreen = [&] {
    const QPoint at = heading->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), heading->width(), heading->height()).toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
      }
    return red;
  };
  EXPECT_TRUE(Until([&] { return redOnScreen() > 100; })) << "the heading is not on the screen";
  WinDestroyWindow(gFormTunggakanWindow);
}

// A key pressed in the payment window (its focused control, or the window), active or not yet.
void PressInPaymentWindow(Qt::Key key) {
  QWidget* window = WinWidget(gFormBayarWindow);
  ASSERT_NE(window, nullptr);
  QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
}

// A modal window opened from a window, and what is opened over it in turn.
struct Opening {
  const char* what;
  std::function<void()> open;   // the operator's command
  Hwnd* window;                 // the modal window
  Hwnd* from;                   // the desktop window it is opened from (the main window for a list), greyed meanwhile
  std::vector<Opening> over;
};

// The program itself on the desktop: the operator logged in, the main window maximised.
class DesktopProgramChild : public fintest::SeamsTest {
 protected:
  void SetUp() override {
    if (!IsChild()) GTEST_SKIP() << "runs on the virtual desktop of DesktopTest";
    SetClock(2024, 9, 2, 10, 15, 30);
    gDbPath = WorkFile("keuangan.db3");
    gDb = fintest::CreateDatabase(gDbPath);
    gAkses.clear();
    gFormMode.clear();
    gPrepaid = 0;
    AppInitControlIds();
    // What the start-up asks for, so that no guide comes up.
    fintest::Exec(gDb,
                  "insert into siswa (Id, Nama, Status) values ('12','ANI RAHMA','Aktif');"
                  "insert into siswakelas (Kode, IdSiswa, Kelas, Kategori, Tapel) values"
                  " ('2024202512','12','VII A','01','2024/2025');"
                  "insert into rekening (Kode, Deskripsi, Grup, Tapel) values ('411','SPP','Msk','2024/2025');"
                  "insert into account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) values "
                  "('BR-VIIA20240001','SPP','VII A','150000','Perbulan','2024/2025');");
  }
  void TearDown() override {
    if (IsWindow(gMainWindow)) WinDestroyWindow(gMainWindow);
    sqlite3_close(gDb);
    gDb = nullptr;
  }
  // Logs in and runs `inFrame` inside the main window's own loop; the main window is closed after it.
  void Run(std::function<void()> inFrame) {
    OnModal([](QWidget*) {
      CtlSetText(gFormLoginUserEdit, "ketua");
      CtlSetText(gFormLoginPasswordEdit, "5927");
      QTest::mouseClick(WinWidget(gFormLoginLoginButton), Qt::LeftButton);
    });
    ExpectMsgBox(AppLoginWelcomeText("ketua"), "Login User..");
    OnModal([inFrame](QWidget*) {
      inFrame();
      WinSendMessage(gMainWindow, WM_CLOSE, 0, 0);
    });
    MDIFORM1_Show(0, 1, 0);
  }
  // Logs in, opens the payment window from the toolbar and runs `inPayment` inside its loop; the windows are closed
  // after it.
  void RunInPaymentWindow(const std::function<void(QWidget* payment)>& inPayment) {
    bool ran = false;
    Run([&] {
      OnModal([&](QWidget* payment) {
        ran = true;
        struct Close {
          ~Close() { FrmClose(gFormBayarWindow, 0); }
        } close;
        ASSERT_EQ(payment, WinWidget(gFormBayarWindow));
        inPayment(payment);
      });
      TbClickButton(gMdiForm1Toolbar, IDT_PEMBAYARAN);
    });
    EXPECT_TRUE(ran);
  }
  // The operator clicks the greyed window a modal window was opened from, beside the modal window: the modal window
  // stays in front of it. Then the windows opened over it, and it is closed.
  void ClickBesideEachModalWindow(DesktopMouse& mouse, const std::vector<Opening>& openings) {
    for (const Opening& o : openings) {
      SCOPED_TRACE(o.what);
      bool ran = false;
      OnModal([&](QWidget* shown) {
        ran = true;
        struct Close {
          Hwnd window;
          ~Close() { FrmClose(window, 0); }
        } close{*o.window};
        QWidget* modal = WinWidget(*o.window);
        QWidget* from = WinWidget(*o.from) ? WinWidget(*o.from)->window() : nullptr;
        ASSERT_EQ(shown, modal);
        ASSERT_NE(from, nullptr);
        const bool stacked = Until([&] {
          const auto ids = Stacking();
          return StackIndex(ids, modal->winId()) >= 0 && StackIndex(ids, from->winId()) >= 0;
        });
        EXPECT_TRUE(stacked) << "the window never reached the window manager";
        EXPECT_FALSE(from->isEnabled());
        EXPECT_EQ(TransientFor(modal->winId()), static_cast<unsigned long>(from->winId()));
        // A point of the greyed window just left of the modal one (the main window once it is maximised).
        const QRect frame = modal->frameGeometry();
        const QPoint beside(frame.left() - 30, frame.center().y());
        ASSERT_TRUE(Until([&] { return from->frameGeometry().contains(beside); }))
            << "the window it was opened from is not beside it";
        mouse.Click(beside);
        ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
        const auto ids = Stacking();
        EXPECT_GT(StackIndex(ids, modal->winId()), StackIndex(ids, from->winId()))
            << "the modal window went behind the window it was opened from";
        // ... and takes the keys again.
        EXPECT_TRUE(Until([&] { return modal->isActiveWindow(); })) << "the modal window did not get the keys back";
        ClickBesideEachModalWindow(mouse, o.over);
      });
      o.open();
      EXPECT_TRUE(ran);
    }
  }
};

TEST_F(DesktopProgramChild, AModalWindowStaysInFrontOfTheWindowItWasOpenedFrom) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse mouse;
  ASSERT_TRUE(mouse) << "needs the X library and its test extension (libx11-6, libxtst6)";
  Run([&] {
    const std::vector<Opening> openings = {
        {"the payment window from the main window", [] { TbClickButton(gMdiForm1Toolbar, IDT_PEMBAYARAN); },
         &gFormBayarWindow, &gMainWindow,
         {{"the arrears window over the payment window",
           [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); }, &gFormTunggakanWindow,
           &gFormBayarWindow, {}},
          {"the revision window over the payment window", [] { PressInPaymentWindow(Qt::Key_F11); },
           &gFormRevisiWindow, &gFormBayarWindow, {}}}},
        {"the savings teller from the main window", [] { TbClickButton(gMdiForm1Toolbar, IDT_TABUNGAN); },
         &gFormTabunganWindow, &gMainWindow,
         {{"the student picker over the savings teller",
           [] { fintest::Click(WinGetDlgItem(gFormTabunganWindow, gFormTabunganBrowseButtonId)); },
           &gFormCrSiswa1Window, &gFormTabunganWindow, {}}}},
        {"\"Set Rekening Secara Masal\" from the fee list",
         [] {
           MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_DATA_AKUN_PEMBAYARAN);
           TbClickButton(gForm6Toolbar, gForm6RekeningId);
         },
         &gForm17Window, &gMainWindow, {}},
    };
    ClickBesideEachModalWindow(mouse, openings);
  });
}

// The arrears and the revision windows have no caption: the window manager draws no title bar over them, the border
// around them is their own, and a drag of that border with the pointer resizes them. Their controls keep their size
// and place: the list does not grow over the buttons, and every control stays in view. The payment window they are
// opened from has a caption and its title bar.
TEST_F(DesktopProgramChild, AWindowWithoutCaptionHasItsBorderAndNoTitleBar) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse mouse;
  ASSERT_TRUE(mouse) << "needs the X library and its test extension (libx11-6, libxtst6)";
  // What the window manager draws around a window once it manages it: left, right, top, bottom.
  auto extentsOf = [](QWidget* w) {
    std::vector<int> sides;
    Until([&] { return (sides = FrameExtents(w->winId())).size() == 4; });
    return sides;
  };
  struct Captionless {
    const char* what;
    Qt::Key key;
    Hwnd* window;
    Hwnd* list;
    bool leftEdge;   // dragged by its left edge, else by its bottom right corner
    QPoint drag;
  };
  const std::vector<Captionless> windows = {
      {"the arrears window", Qt::Key_F9, &gFormTunggakanWindow, &gFormTunggakanList, false, QPoint(60, 40)},
      {"the revision window", Qt::Key_F11, &gFormRevisiWindow, &gFormRevisiList, true, QPoint(-50, 0)},
      {"the revision window, by its corner", Qt::Key_F11, &gFormRevisiWindow, &gFormRevisiList, false,
       QPoint(40, 60)},
  };
  RunInPaymentWindow([&](QWidget* payment) {
    ASSERT_EQ(WinGetStyle(gFormBayarWindow) & WS_CAPTION, WS_CAPTION);
    const std::vector<int> titled = extentsOf(payment);
    ASSERT_EQ(titled.size(), 4u);
    EXPECT_GT(titled[2], titled[3]) << "the payment window lost its title bar";
    for (const Captionless& c : windows) {
      SCOPED_TRACE(c.what);
      bool opened = false;
      OnModal([&](QWidget* window) {
        opened = true;
        struct Close {
          Hwnd window;
          ~Close() { FrmClose(window, 0); }
        } close{*c.window};
        ASSERT_EQ(window, WinWidget(*c.window));
        ASSERT_EQ(WinGetStyle(*c.window) & WS_CAPTION, 0u);
        ASSERT_TRUE(Until([&] { return StackIndex(Stacking(), window->winId()) >= 0; }))
            << "the window never reached the window manager";
        const std::vector<int> sides = extentsOf(window);
        ASSERT_EQ(sides.size(), 4u);
        EXPECT_EQ(sides[2], sides[3]) << "the window manager draws a title bar over it";
        EXPECT_EQ(sides[2], sides[0]);
        // On the screen the client area stands as far below the window's top as it stands right of its left side:
        // a border all round, no title bar.
        const QPoint corner = window->geometry().topLeft() - QPoint(sides[0], sides[2]);
        const QPoint inside = WinClientWidget(*c.window)->mapToGlobal(QPoint(0, 0)) - corner;
        EXPECT_GT(inside.x(), 0) << "no border";
        EXPECT_EQ(inside.y(), inside.x()) << "something stands above the client area";

        // The operator drags the border.
        const WinRect client = WinGetClientRect(*c.window);
        const std::string list = Named(WinWidget(*c.list));
        EXPECT_EQ(ControlsOutOfReachOnScreen(*c.window), std::vector<std::string>{}) << "as opened";
        const QRect frame = window->frameGeometry();
        const QPoint grip = c.leftEdge ? QPoint(frame.left() + 1, frame.center().y())
                                       : QPoint(frame.right() - 1, frame.bottom() - 1);
        mouse.Drag(grip, grip + c.drag);
        ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
        const QSize grown(c.leftEdge ? -c.drag.x() : c.drag.x(), c.leftEdge ? 0 : c.drag.y());
        EXPECT_TRUE(Until([&] {
          const WinRect now = WinGetClientRect(*c.window);
          return now.right == client.right + grown.width() && now.bottom == client.bottom + grown.height();
        })) << "the window was not resized: " << WinGetClientRect(*c.window).right << " x "
            << WinGetClientRect(*c.window).bottom;
        // The list keeps its size and place, and lies over no button.
        EXPECT_EQ(Named(WinWidget(*c.list)), list) << "the list was moved or sized";
        EXPECT_EQ(ControlsOutOfReachOnScreen(*c.window), std::vector<std::string>{}) << "grown by its border";
        const QRect now = window->frameGeometry();
        if (c.leftEdge) {
          EXPECT_EQ(now.left(), frame.left() + c.drag.x());
          EXPECT_EQ(now.right(), frame.right());
        } else {
          EXPECT_EQ(now.topLeft(), frame.topLeft());
        }
      });
      PressInPaymentWindow(c.key);
      EXPECT_TRUE(opened);
    }
  });
}

// The two choosers opened by "Ubah Nilai Pembayaran" in the arrears window (the month chooser for a monthly fee, the
// instalment chooser for a yearly one) have a caption: the window manager draws their title bar and frame. A drag of
// that frame's corner outward with the pointer resizes them, and their controls keep their size and place: every
// button stays in view, none under the list.
TEST_F(DesktopProgramChild, AChooserGrownByItsFrameKeepsItsButtonsInView) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse mouse;
  ASSERT_TRUE(mouse) << "needs the X library and its test extension (libx11-6, libxtst6)";
  // ANI RAHMA owes SPP for July to September and the whole of "Buku".
  fintest::Exec(gDb,
                "insert into account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) values "
                "('BR-VIIA20240002','Buku','VII A','1000000','Pertahun','2024/2025');"
                "insert into detail_account (id_account, id_siswa, jml_pembayaran, juli, agustus, september, oktober,"
                " nopember, desember, januari, februari, maret, april, mei, juni) values"
                " ('BR-VIIA20240001','12',1800000,150000,150000,150000,150000,150000,150000,150000,150000,150000,"
                "150000,150000,150000),"
                " ('BR-VIIA20240002','12',1000000,0,0,0,0,0,0,0,0,0,0,0,0);");
  struct Chooser {
    const char* what;
    const char* fee;   // the arrears row it is opened on
    Hwnd* window;
    Hwnd* list;
    std::vector<Hwnd*> buttons;
  };
  const std::vector<Chooser> choosers = {
      {"the month chooser", "BR-VIIA20240001", &gFormRekBayar1Window, &gFormRekBayar1List,
       {&gFormRekBayar1BatalButton, &gFormRekBayar1SisipButton}},
      {"the instalment chooser", "BR-VIIA20240002", &gFormRekBayar3Window, &gFormRekBayar3List,
       {&gFormRekBayar3BatalButton, &gFormRekBayar3SisipButton, &gFormRekBayar3AngsuranRadio,
        &gFormRekBayar3CicilanRadio}},
  };
  const QPoint drag(60, 40);
  std::string noResize;   // the choosers the window manager offered no resize for
  RunInPaymentWindow([&](QWidget*) {
    fintest::Type(gFormBayarIdEdit, "12");
    ASSERT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
    for (const Chooser& c : choosers) {
      SCOPED_TRACE(c.what);
      bool opened = false;
      OnModal([&](QWidget* arrears) {
        struct Close {
          ~Close() { FrmClose(gFormTunggakanWindow, 0); }
        } close;
        ASSERT_EQ(arrears, WinWidget(gFormTunggakanWindow));
        ASSERT_TRUE(Until([&] { return StackIndex(Stacking(), arrears->winId()) >= 0; }))
            << "the arrears window never reached the window manager";
        int row = -1;
        for (int r = 0; r < LvGetItemCount(gFormTunggakanList); ++r)
          if (LvGetItemText(gFormTunggakanList, r, kTunggakanColId) == c.fee) row = r;
        ASSERT_GE(row, 0) << "the fee is not listed";
        ASSERT_GT(Val(LvGetItemText(gFormTunggakanList, row, kTunggakanColAmount)), 0);
        // The operator clicks the fee's row, then "Ubah Nilai Pembayaran".
        auto* view = dynamic_cast<QTableView*>(WinWidget(gFormTunggakanList));
        ASSERT_NE(view, nullptr);
        const QRect cell = view->visualRect(view->model()->index(row, kTunggakanColName));
        mouse.Click(view->viewport()->mapToGlobal(cell.center()));
        ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
        ASSERT_TRUE(Until([&] { return LvGetSelectionMark(gFormTunggakanList) == row; })) << "the row was not marked";
        OnModal([&](QWidget* window) {
          opened = true;
          struct Close {
            Hwnd window;
            ~Close() { FrmClose(window, 0); }
          } close{*c.window};
          ASSERT_EQ(window, WinWidget(*c.window));
          ASSERT_TRUE(Until([&] { return StackIndex(Stacking(), window->winId()) >= 0; }))
              << "the window never reached the window manager";
          std::vector<int> sides;
          ASSERT_TRUE(Until([&] { return (sides = FrameExtents(window->winId())).size() == 4; }));
          EXPECT_GT(sides[2], sides[3]) << "the window manager draws no title bar over it";
          ASSERT_TRUE(Until([&] { return window->isActiveWindow(); })) << "it never became the active window";
          // Where the frame stands once the program knows it.
          ASSERT_TRUE(Until([&] {
            return window->frameGeometry() == window->geometry().adjusted(-sides[0], -sides[2], sides[1], sides[3]);
          })) << "the frame never stood around the window";
          const WinRect client = WinGetClientRect(*c.window);
          const std::string list = Named(WinWidget(*c.list));
          std::vector<std::string> buttons;
          for (Hwnd* b : c.buttons) buttons.push_back(Named(WinWidget(*b)));
          EXPECT_EQ(ControlsOutOfReachOnScreen(*c.window), std::vector<std::string>{}) << "as opened";

          // The operator drags the bottom right corner of the window manager's frame outward.
          const bool resizable = AllowedActions(window->winId()).find("_NET_WM_ACTION_RESIZE") != std::string::npos;
          const QRect frame = window->frameGeometry();
          const QPoint grip(frame.right() - 1, frame.bottom() - 1);
          mouse.Drag(grip, grip + drag);
          ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
          if (resizable) {
            EXPECT_TRUE(Until([&] {
              const WinRect now = WinGetClientRect(*c.window);
              return now.right == client.right + drag.x() && now.bottom == client.bottom + drag.y();
            })) << "the window was not resized: " << WinGetClientRect(*c.window).right << " x "
                << WinGetClientRect(*c.window).bottom;
            EXPECT_EQ(window->frameGeometry().topLeft(), frame.topLeft());
          } else {
            // The window manager offers no resize: the window keeps its size, and the case cannot pass (below).
            noResize += std::string(noResize.empty() ? "" : ", ") + c.what;
            EXPECT_EQ(window->frameGeometry(), frame) << "the window was resized although no resize was offered";
          }
          EXPECT_EQ(Named(WinWidget(*c.list)), list) << "the list was moved or sized";
          for (std::size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(Named(WinWidget(*c.buttons[i])), buttons[i]) << "a button was moved or sized";
          EXPECT_EQ(ControlsOutOfReachOnScreen(*c.window), std::vector<std::string>{}) << "grown by its frame";
        });
        const QWidget* change = WinWidget(gFormTunggakanChangeButton);
        mouse.Click(change->mapToGlobal(change->rect().center()));
        EXPECT_TRUE(Until([&] { return opened; })) << "\"Ubah Nilai Pembayaran\" opened no chooser";
      });
      PressInPaymentWindow(Qt::Key_F9);
      EXPECT_TRUE(opened);
    }
  });
  // A chooser that could not be grown was not looked at: under CI that fails, elsewhere the case says it skipped.
  if (!noResize.empty()) {
    const std::string why = "the window manager offers no resize of " + noResize + ": nothing was grown";
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << why;
  }
}

// A list window opened from the menu takes the focus from the window manager with no row highlighted: its commands
// then act on no row. Tab into the list and the window brought back by the menu leave it so; a click marks the row
// clicked, and that row stays the one acted on while another window is in front.
TEST_F(DesktopProgramChild, AListNobodyClickedActsOnNoRow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse mouse;
  ASSERT_TRUE(mouse) << "needs the X library and its test extension (libx11-6, libxtst6)";
  std::string rows;
  for (int i = 1; i <= 5; ++i)
    rows += std::string(i > 1 ? "," : "") + "('202420252024090510000" + std::to_string(i) + "1','2024-09-05','SPP Juli'," +
            "'BR-VIIA20240001','12',150000,0,'ketua','p','-','411')";
  for (int i = 1; i <= 12; ++i)
    rows += ",('K000" + std::to_string(100 + i) + "','2024-09-0" + std::to_string(1 + i % 9) + "','Kas masuk'," +
            "'-','-'," + std::to_string(1000 * i) + ",0,'ketua','k','-','411')";
  fintest::Exec(gDb, "insert into transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) values " +
                         rows);
  auto count = [](const char* sts) {
    return fintest::RowsInFile(gDbPath, std::string("select count(*) from transaksi where sts='") + sts + "'");
  };
  const auto five = count("p"), twelve = count("k");
  ASSERT_EQ(five, (std::vector<std::vector<std::string>>{{"5"}}));
  Run([&] {
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_PEMBAYARAN);
    ASSERT_TRUE(Until([&] { return HasFocus(gForm13List); })) << "the payment list never took the keys";
    ASSERT_EQ(LvGetItemCount(gForm13List), 5);
    EXPECT_EQ(LvGetSelectionMark(gForm13List), -1) << "opened";
    EXPECT_EQ(LvGetSelectedCount(gForm13List), 0);
    TbClickButton(gForm13Toolbar, gForm13DeleteId);   // no row: nothing asked (an unscripted box fails), nothing gone
    EXPECT_EQ(count("p"), five);
    EXPECT_EQ(LvGetItemCount(gForm13List), 5);
    // Tab, as the clerk presses it: the keys stay in the list, still with no row.
    mouse.Key(0xff09);
    ASSERT_TRUE(mouse.Settle());
    ASSERT_TRUE(Until([&] { return HasFocus(gForm13List); }));
    EXPECT_EQ(LvGetSelectionMark(gForm13List), -1) << "after Tab";
    // A real click on the fourth row marks it; the menu command reads the list again and leaves no row.
    auto* view = dynamic_cast<QTableView*>(WinWidget(gForm13List));
    ASSERT_NE(view, nullptr);
    auto clickRow = [&](int row) {
      mouse.Click(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(row, 3)).center()));
      ASSERT_TRUE(mouse.Settle());
    };
    clickRow(3);
    ASSERT_TRUE(Until([&] { return LvGetSelectionMark(gForm13List) == 3; })) << "the clicked row was not marked";
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_PEMBAYARAN);
    ASSERT_TRUE(Until([&] { return HasFocus(gForm13List); }));
    EXPECT_EQ(LvGetSelectionMark(gForm13List), -1) << "brought back by the menu";
    TbClickButton(gForm13Toolbar, gForm13DeleteId);
    EXPECT_EQ(count("p"), five);
    // The cash journal opened over it: its delete asks, and Yes removes no entry.
    clickRow(1);
    ASSERT_TRUE(Until([&] { return LvGetSelectionMark(gForm13List) == 1; }));
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_JURNAL_KAS);
    ASSERT_TRUE(Until([&] { return HasFocus(gForm15List); })) << "the journal list never took the keys";
    ASSERT_EQ(LvGetItemCount(gForm15List), 12);
    EXPECT_EQ(LvGetSelectionMark(gForm15List), -1);
    ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, MB_YESNO | MB_ICONQUESTION);
    TbClickButton(gForm15Toolbar, gForm15DeleteId);
    VerifySeams();
    EXPECT_EQ(count("k"), twelve);
    EXPECT_EQ(LvGetItemCount(gForm15List), 12);
    // The payment list brought to the front again keeps the row the clerk clicked.
    QWidget* w = WinWidget(gForm13List);
    while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(sub, nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(Until([&] { return HasFocus(gForm13List); })) << "the list brought back did not take the keys";
    EXPECT_EQ(LvGetSelectionMark(gForm13List), 1);
    EXPECT_EQ(LvIsSelected(gForm13List, 1), 1);
  });
}

// Lets the program work for a while: for a key that should change nothing, long enough for its release to arrive.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// Lets the program work while a key is held: `ms` milliseconds, and on until the desktop has sent the key `times`
// times, its repeats included (kLongestHoldMs at the most). Whether it sent it that often; `heldMs` is how long it
// was held.
bool PumpWhileHeld(int ms, const SentByTheDesktop& sent, int times, long long* heldMs = nullptr) {
  QElapsedTimer t;
  t.start();
  Pump(ms);
  while (sent && sent.count() < times && t.elapsed() < kLongestHoldMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  if (heldMs) *heldMs = t.elapsed();
  return sent && sent.count() >= times;
}

// The window the window manager has given the keys to (_NET_ACTIVE_WINDOW); 0 when none.
unsigned long ActiveOnDesktop() { return WindowProperty({"-root", "_NET_ACTIVE_WINDOW"}); }
// A window has the keys as the clerk sees it: the window manager gave them to it, and the program knows.
bool HasTheKeys(QWidget* w) {
  return w && w->isActiveWindow() && ActiveOnDesktop() == static_cast<unsigned long>(w->window()->winId());
}
// A key pressed as a hand presses it, once the window manager has handled it.
void Press(DesktopMouse& hand, unsigned long keysym) {
  hand.Press(keysym);
  ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
}
// The savings rows in the file, as another program reads them.
std::vector<std::vector<std::string>> SavingsRowsInFile() {
  return fintest::RowsInFile(gDbPath, "select count(*) from transaksi where acctid='Tabungan'");
}

// A deposit typed into the open savings teller for student 12 (sandi 01), the keys given to its amount field.
void TypeDeposit(const std::string& amount) {
  CtlSetText(gFormTabunganIdEdit, "12");
  CtlSetText(gFormTabunganSandiEdit, "01");
  CtlSetText(gFormTabunganAmountEdit, amount);
  WinSetFocus(gFormTabunganAmountEdit);
}

// Closes a modal window when the code driving it leaves, however it leaves (a failed assertion included).
struct CloseOnLeaving {
  Hwnd* window;
  ~CloseOnLeaving() {
    if (IsWindow(*window)) FrmClose(*window, 0);
  }
};

// A clerk's day with the keyboard, every key pressed through the X server as a hand presses it (down, a pause, up).
// A key pressed in a box is the box's; the release of a key acts only where the key went down; the keys come back
// where the clerk left them after a box or a modal window; the menu bar answers F10 and the arrows.
TEST_F(DesktopProgramChild, AClerksDayByKeyboard) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse keys;
  ASSERT_TRUE(keys) << "needs the X library and its test extension (libx11-6, libxtst6)";
  fintest::Exec(gDb, "insert into account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) values "
                     "('BR-VIIA20240002','Buku','VII A','300000','Pertahun','2024/2025');"
                     "insert into detail_account (id_account, id_siswa, jml_pembayaran, juli, agustus, september,"
                     " oktober, nopember, desember, januari, februari, maret, april, mei, juni) values"
                     " ('BR-VIIA20240001','12',1800000,150000,150000,150000,150000,150000,150000,150000,150000,"
                     "150000,150000,150000,150000);");
  auto press = [&](unsigned long keysym) { Press(keys, keysym); };
  Run([&] {
    QWidget* frame = WinWidget(gMainWindow);
    ASSERT_TRUE(Until([&] { return HasTheKeys(frame); }));
    Pump(300);

    // The menu bar by F10: Transaksi, its first item, Enter: the payment list.
    press(XK_F10);
    ASSERT_TRUE(Until([] { return fintest::MenuBarHasKeys(gMainWindow); })) << "F10 did not reach the menu bar";
    press(XK_Right);
    press(XK_Right);
    press(XK_Down);
    ASSERT_TRUE(Until([] { return QApplication::activePopupWidget() != nullptr; })) << "Down opened no menu";
    press(XK_Return);
    ASSERT_TRUE(Until([] { return IsWindow(gForm13Window); })) << "Enter opened no window";
    EXPECT_FALSE(fintest::MenuBarHasKeys(gMainWindow));

    // The payment window: F12 with nothing taken over says so; F9 in that box opens nothing, Escape closes it, and
    // the keys are back in the id field. The picker button pressed with Enter opens the picker, whose search field
    // the release reaches: nothing is searched.
    OnModal([&](QWidget* payment) {
      const CloseOnLeaving close{&gFormBayarWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(payment); }));
      CtlSetText(gFormBayarIdEdit, "12");
      ASSERT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
      WinSetFocus(gFormBayarIdEdit);
      int boxes = 0;
      scripted().UseRealMessageBoxes([&](QWidget* box) {
        ++boxes;
        ASSERT_TRUE(Until([&] { return HasTheKeys(box); })) << "the box never took the keys";
        press(XK_F9);
        Pump(400);
        EXPECT_EQ(gFormTunggakanWindow, 0) << "F9 in the box opened the arrears window";
        EXPECT_TRUE(box->isVisible());
        press(XK_Escape);
        EXPECT_TRUE(Until([&] { return !box->isVisible(); })) << "Escape did not close the box";
        if (box->isVisible()) static_cast<QMessageBox*>(box)->buttons().first()->click();
      });
      press(XK_F12);
      ASSERT_TRUE(Until([&] { return boxes == 1 && !QApplication::activeModalWidget(); }));
      EXPECT_TRUE(Until([&] { return HasFocus(gFormBayarIdEdit); })) << "the keys did not come back to the id field";
      scripted().UseRealMessageBoxes({});
      bool picked = false;
      OnModal([&](QWidget* picker) {
        picked = true;
        ASSERT_TRUE(Until([&] { return HasTheKeys(picker) && HasFocus(gFormCrSiswaSearchEdit); }));
        keys.Up(XK_Return);   // let go in the picker's search field
        ASSERT_TRUE(keys.Settle());
        Pump(400);
        EXPECT_EQ(LvGetItemCount(gFormCrSiswaList), 0) << "the release searched";
        FrmClose(gFormCrSiswaWindow, 0);
      });
      WinSetFocus(gFormBayarPickerButton);
      keys.Down(XK_Return);   // the picker opens on the press
      ASSERT_TRUE(Until([&] { return picked && !IsWindow(gFormCrSiswaWindow); }));
      EXPECT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
      EXPECT_TRUE(Until([&] { return HasFocus(gFormBayarPickerButton); }));
      // F9: the arrears window; its "Sisip" takes the ticked fee over and gives the cash field the keys.
      OnModal([&](QWidget* arrears) {
        const CloseOnLeaving close{&gFormTunggakanWindow};
        ASSERT_TRUE(Until([&] { return HasTheKeys(arrears); }));
        ASSERT_GE(LvGetItemCount(gFormTunggakanList), 1);
        LvSetCheck(gFormTunggakanList, 0, 1);
        fintest::Click(gFormTunggakanSisipButton);
      });
      press(XK_F9);
      ASSERT_TRUE(Until([] { return !IsWindow(gFormTunggakanWindow); }));
      EXPECT_EQ(LvGetItemCount(gFormBayarItemList), 1);
      EXPECT_TRUE(Until([&] { return HasTheKeys(payment) && HasFocus(gFormBayarPaidEdit); }))
          << "the cash field did not get the keys";
    });
    TbClickButton(gMdiForm1Toolbar, IDT_PEMBAYARAN);

    // The savings teller: the question to save answered No with Tab and Enter; that Enter's release, back in the
    // amount field, asks nothing and stores nothing.
    const auto before = SavingsRowsInFile();
    OnModal([&](QWidget* teller) {
      const CloseOnLeaving close{&gFormTabunganWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(teller); }));
      TypeDeposit("10");
      int questions = 0;
      scripted().UseRealMessageBoxes([&](QWidget* box) {
        ++questions;
        ASSERT_TRUE(Until([&] { return HasTheKeys(box); }));
        press(XK_Tab);
        keys.Down(XK_Return);   // held: the box answers on the press
        EXPECT_TRUE(Until([&] { return !box->isVisible(); })) << "No did not answer the box";
        if (box->isVisible()) static_cast<QMessageBox*>(box)->buttons().last()->click();
      });
      press(XK_Return);
      ASSERT_TRUE(Until([&] { return questions >= 1 && !QApplication::activeModalWidget(); }));
      // The keys back in the amount field, the Enter that answered No is let go there.
      EXPECT_TRUE(Until([&] { return HasTheKeys(teller) && HasFocus(gFormTabunganAmountEdit); }));
      keys.Up(XK_Return);
      ASSERT_TRUE(keys.Settle());
      Pump(600);
      EXPECT_EQ(questions, 1) << "the release of the Enter that answered No asked again";
      scripted().UseRealMessageBoxes({});
    });
    TbClickButton(gMdiForm1Toolbar, IDT_TABUNGAN);
    EXPECT_EQ(SavingsRowsInFile(), before);

    // The database connection window's file dialog: Escape closes it, and the window stays.
    OnModal([&](QWidget* connection) {
      const CloseOnLeaving close{&gForm12Window};
      ASSERT_TRUE(Until([&] { return HasTheKeys(connection); }));
      bool asked = false;
      scripted().UseRealFileDialogs([&](QWidget* dialog) {
        asked = true;
        ASSERT_TRUE(Until([&] { return HasTheKeys(dialog); }));
        press(XK_Escape);
        EXPECT_TRUE(Until([&] { return !dialog->isVisible(); })) << "Escape did not close the file dialog";
        if (dialog->isVisible()) dialog->close();
      });
      WinSetFocus(gForm12BrowseButton);
      press(XK_Return);
      ASSERT_TRUE(Until([&] { return asked && !QApplication::activeModalWidget(); }))
          << asked << " modal "
          << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none")
          << " visible " << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->isVisible() : 0);
      scripted().UseRealFileDialogs({});
      EXPECT_TRUE(IsWindow(gForm12Window));
      EXPECT_TRUE(Until([&] { return HasFocus(gForm12BrowseButton); }));
    });
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_KONEKSI_DATABASE);

    // The fee list: a fee clicked, its entry opened and closed; the keys are back in the list, and Down moves to the
    // next fee of the same class.
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_DATA_AKUN_PEMBAYARAN);
    ASSERT_TRUE(Until([] { return IsWindow(gForm6List) && LvGetItemCount(gForm6List) == 2; }));
    const std::string kelas = CtlGetText(gForm6KelasCombo);
    auto* view = dynamic_cast<QTableView*>(WinWidget(gForm6List));
    ASSERT_NE(view, nullptr);
    keys.Click(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, 1)).center()));
    ASSERT_TRUE(keys.Settle());
    ASSERT_TRUE(Until([&] { return LvGetSelectionMark(gForm6List) == 0 && HasFocus(gForm6List); }));
    OnModal([&](QWidget* entry) {
      ASSERT_TRUE(Until([&] { return HasTheKeys(entry); }));
      WinSendMessage(gFormAkunBayarWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    TbClickButton(gForm6Toolbar, gForm6EditId);
    EXPECT_TRUE(Until([&] { return HasFocus(gForm6List); }))
        << "the keys did not come back to the fee list but went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << " " << WinGetFocus() << " (the class box is " << gForm6KelasCombo << ") active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
        << " frame focus widget "
        << (frame->focusWidget() ? frame->focusWidget()->metaObject()->className() : "none") << " x: "
        << RunTool("xprop", {"-root", "_NET_ACTIVE_WINDOW"}) << " frame is " << frame->winId();
    press(XK_Down);
    EXPECT_TRUE(Until([] { return LvGetSelectionMark(gForm6List) == 1; })) << "Down did not move in the list";
    EXPECT_EQ(CtlGetText(gForm6KelasCombo), kelas);
    EXPECT_EQ(LvGetItemCount(gForm6List), 2);
  });
}

// What of a widget the screen can show: its rectangle on the screen, cut by each window it stands in and by the screen.
QRect VisibleOnScreen(QWidget* w) {
  QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
  return shown & w->screen()->geometry();
}

// Where a list's vertical scroll bar has its down arrow, on the screen.
QRect DownArrowOnScreen(QScrollBar* bar) {
  QStyleOptionSlider o;
  o.initFrom(bar);
  o.subControls = QStyle::SC_All;
  o.orientation = bar->orientation();
  o.minimum = bar->minimum();
  o.maximum = bar->maximum();
  o.sliderPosition = bar->sliderPosition();
  o.sliderValue = bar->value();
  o.singleStep = bar->singleStep();
  o.pageStep = bar->pageStep();
  o.upsideDown = bar->invertedAppearance();
  if (bar->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
  const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddLine, bar);
  return QRect(bar->mapToGlobal(r.topLeft()), r.size());
}

std::string Shown(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// What the screen shows, kept as a picture in the folder that FIN_SCREENSHOTS names (nothing without it).
void KeepScreen(const std::string& name) {
  const char* folder = std::getenv("FIN_SCREENSHOTS");
  if (!folder || !*folder) return;
  QApplication::processEvents();
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(folder) + "/" + name));
}

// The payment window's menu bar given the keyboard with F10, a fee taken over from the arrears window: F12, F9, F1,
// F3 and F11 pressed there are the bar's, and nothing of the window runs (no receipt stored; a window opened or a box
// asked would fail the test as unexpected); Escape leaves the bar, and the window is open with its student and its fee.
TEST_F(DesktopProgramChild, EveryKeyInThePaymentWindowsMenuBarIsTheBars) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  fintest::Exec(gDb, "insert into detail_account (id_account, id_siswa, jml_pembayaran, juli, agustus, september,"
                     " oktober, nopember, desember, januari, februari, maret, april, mei, juni) values"
                     " ('BR-VIIA20240001','12',1800000,150000,150000,150000,150000,150000,150000,150000,150000,"
                     "150000,150000,150000,150000);");
  const auto receipts = [] { return fintest::RowsInFile(gDbPath, "select count(*) from transaksi"); };
  const auto before = receipts();
  auto press = [&](unsigned long keysym) { Press(hand, keysym); };
  RunInPaymentWindow([&](QWidget* payment) {
    ASSERT_TRUE(Until([&] { return HasTheKeys(payment); }));
    CtlSetText(gFormBayarIdEdit, "12");
    ASSERT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
    OnModal([&](QWidget* arrears) {
      const CloseOnLeaving close{&gFormTunggakanWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(arrears); }));
      ASSERT_GE(LvGetItemCount(gFormTunggakanList), 1);
      LvSetCheck(gFormTunggakanList, 0, 1);
      fintest::Click(gFormTunggakanSisipButton);
    });
    press(XK_F9);
    ASSERT_TRUE(Until([] { return !IsWindow(gFormTunggakanWindow); }));
    ASSERT_EQ(LvGetItemCount(gFormBayarItemList), 1);
    ASSERT_TRUE(Until([&] { return HasTheKeys(payment); }));
    press(XK_F10);
    ASSERT_TRUE(Until([] { return fintest::MenuBarHasKeys(gFormBayarWindow); })) << "F10 did not reach the menu bar";
    for (unsigned long key : {XK_F12, XK_F9, XK_F1, XK_F3, XK_F11}) press(key);
    Pump(400);
    KeepScreen("payment-window-f10-then-f12-f9-f1-f3-f11-in-the-menu-bar-ran-nothing.png");
    EXPECT_EQ(receipts(), before) << "a key in the menu bar stored the receipt";
    EXPECT_TRUE(fintest::MenuBarHasKeys(gFormBayarWindow));
    press(XK_Escape);
    EXPECT_TRUE(Until([] { return !fintest::MenuBarHasKeys(gFormBayarWindow); })) << "Escape did not leave the bar";
    Pump(300);
    ASSERT_TRUE(IsWindow(gFormBayarWindow)) << "Escape closed the payment window";
    EXPECT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
    EXPECT_EQ(LvGetItemCount(gFormBayarItemList), 1);
    EXPECT_EQ(receipts(), before);
  });
}

// Another program on the same desktop: a message window of the X utilities (xmessage). One that ends on Enter ends
// when Enter goes down in it; the other lets Enter be and stands until it quits. While it stands, the window manager
// has given it the keys.
class OtherProgramsWindow {
 public:
  enum Enter { kEndsOnEnter, kLetsEnterBe };
  OtherProgramsWindow(const char* text, Enter enter) {
    const QString xmessage = QStandardPaths::findExecutable("xmessage");
    if (xmessage.isEmpty()) return;
    QStringList args{"-center"};
    if (enter == kEndsOnEnter) args << "-default" << "okay";
    process_.start(xmessage, args << QString::fromUtf8(text));
  }
  // The other program quits of itself.
  void Quit() {
    process_.terminate();
    process_.waitForFinished();
  }
  ~OtherProgramsWindow() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }
  // Stands on the desktop with the keys: the window manager gave them away from every window of ours.
  bool HasTheKeys() {
    return Until([&] {
      return process_.state() == QProcess::Running && ActiveOnDesktop() != 0 && !QApplication::activeWindow() &&
             !OursOnDesktop(ActiveOnDesktop());
    });
  }
  bool Ended() {
    return Until([&] { return process_.state() == QProcess::NotRunning; });
  }

 private:
  static bool OursOnDesktop(unsigned long id) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && static_cast<unsigned long>(w->winId()) == id) return true;
    return false;
  }
  QProcess process_;
};

// The savings teller's question to save declined with the mouse. Then another program on the desktop takes the press
// of the next Enter and ends on it, and the window manager gives the keys back to the teller's amount field, where
// the Enter comes up: nothing is asked, nothing stored. Likewise an Enter that goes down in the amount field while
// the other program comes up and takes the keyboard: its release goes there, and the release of the next Enter,
// whose press the other program took before it quit, is no release of the amount field's either.
TEST_F(DesktopProgramChild, AnEnterWhosePressWentToAnotherProgramAsksNothingInTheTeller) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_FALSE(QStandardPaths::findExecutable("xmessage").isEmpty()) << "needs xmessage (Debian package x11-utils)";
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  const auto before = SavingsRowsInFile();
  int questions = 0;
  Run([&] {
    ASSERT_TRUE(Until([&] { return HasTheKeys(WinWidget(gMainWindow)); }));
    OnModal([&](QWidget* teller) {
      const CloseOnLeaving close{&gFormTabunganWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(teller); }));
      TypeDeposit("5000");
      auto backInTheAmountField = [&] { return HasTheKeys(teller) && HasFocus(gFormTabunganAmountEdit); };
      ASSERT_TRUE(Until(backInTheAmountField)) << "the amount field never had the keys";
      scripted().UseRealMessageBoxes([&](QWidget* w) {
        ++questions;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Until([&] { return HasTheKeys(box); }));
        QAbstractButton* no = box->button(QMessageBox::No);
        ASSERT_NE(no, nullptr) << box->text().toStdString();
        KeepScreen("teller-question-to-save-5000-no-clicked-with-the-mouse.png");
        hand.Click(no->mapToGlobal(no->rect().center()));
        EXPECT_TRUE(Until([&] { return !box->isVisible(); })) << "the click on No did not answer the box";
        if (box->isVisible()) no->click();
      });
      Press(hand, XK_Return);
      ASSERT_TRUE(Until([&] { return questions == 1 && !QApplication::activeModalWidget(); }));
      ASSERT_TRUE(Until(backInTheAmountField));

      // The next Enter goes down in another program, which ends on it; the Enter comes up in the amount field.
      {
        OtherProgramsWindow other("Pesan dari program lain: Enter menutup jendela ini",
                                  OtherProgramsWindow::kEndsOnEnter);
        ASSERT_TRUE(other.HasTheKeys()) << "the other program's window never got the keys";
        KeepScreen("another-program-has-the-keys-over-the-teller.png");
        hand.Down(XK_Return);
        ASSERT_TRUE(other.Ended()) << "the other program did not end on the press of Enter";
      }
      ASSERT_TRUE(Until(backInTheAmountField)) << "the keys did not come back to the amount field";
      hand.Up(XK_Return);
      ASSERT_TRUE(hand.Settle());
      Pump(600);
      EXPECT_EQ(questions, 1) << "the release of an Enter pressed in another program asked again";
      KeepScreen("teller-enter-pressed-in-another-program-let-go-in-the-amount-field-asks-nothing.png");

      // Enter goes down in the amount field, and another program takes the keyboard before it comes up. That
      // program lets Enter be: the held key's repeats that reach it while a slow machine brings it up end nothing.
      hand.Down(XK_Return);
      ASSERT_TRUE(hand.Settle());
      Pump(300);
      {
        OtherProgramsWindow other("Pesan dari program lain", OtherProgramsWindow::kLetsEnterBe);
        ASSERT_TRUE(other.HasTheKeys()) << "the other program's window never got the keys";
        hand.Up(XK_Return);   // comes up at the other program
        ASSERT_TRUE(hand.Settle());
        Pump(300);
        hand.Down(XK_Return);   // the other program takes this press too, and quits while the key is held
        ASSERT_TRUE(hand.Settle());
        Pump(300);
        other.Quit();
      }
      ASSERT_TRUE(Until(backInTheAmountField)) << "the keys did not come back to the amount field";
      hand.Up(XK_Return);
      ASSERT_TRUE(hand.Settle());
      Pump(600);
      EXPECT_EQ(questions, 1) << "a release after the program lost the keyboard asked again";
      scripted().UseRealMessageBoxes({});
    });
    TbClickButton(gMdiForm1Toolbar, IDT_TABUNGAN);
  });
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(SavingsRowsInFile(), before) << "a deposit the clerk declined was stored";
}

// Other programs at work beside ours: a busy loop for each core of the machine, stopped when it goes.
class BusyMachine {
 public:
  BusyMachine() {
    for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i) {
      auto loop = std::make_unique<QProcess>();
      loop->start("sh", {"-c", "while :; do :; done"});
      loops_.push_back(std::move(loop));
    }
  }
  ~BusyMachine() {
    for (auto& loop : loops_) {
      loop->kill();
      loop->waitForFinished();
    }
  }

 private:
  std::vector<std::unique_ptr<QProcess>> loops_;
};

// The savings teller with a deposit of 5000 typed for student 12, the keys in its amount field: a round of a case
// runs there as often as asked, the machine kept busy meanwhile (or idle first, then busy), and nothing is stored in
// the end. Every question the teller asks is answered No with the mouse (and counted, with whether Enter was held when
// it came and what the amount field read); any other box is closed.
struct TellerQuestions {
  int asked = 0;
  int askedWhileHeld = 0;
  int answeredNo = 0;   // questions whose answer was No
  bool held = false;
  std::string amount;   // what the amount field read when the teller last asked
  std::string screen;   // the picture to keep of the next box once it has the keys (none when empty)
  // What the clerk does at the next question once it has the keys, before No is clicked (when it is still up).
  std::function<void(QMessageBox* box)> atQuestion;
};
struct TellerRound {
  DesktopMouse& hand;
  TellerQuestions& q;
  int number;
  std::function<bool()> backInTheAmountField;
  std::string name;   // "round 2 (busy)", as a fault names it
};
class DesktopTellerChild : public DesktopProgramChild {
 protected:
  void TellerRoundsOnABusyMachine(int rounds, const std::function<void(TellerRound&)>& round) {
    TellerRounds(0, rounds, round);
  }
  // `idle` rounds with the machine left to our program, then `busy` rounds with other programs at work beside it.
  void TellerRounds(int idle, int busy, const std::function<void(TellerRound&)>& round);
  // The student picker opened from the teller's "Cari Siswa", its search field given the keys: `inPicker` runs there,
  // then Escape closes the picker and the keys go back to the amount field.
  void InTheTellersPicker(TellerRound& r, const std::function<void(QWidget* picker)>& inPicker);
};
void DesktopTellerChild::TellerRounds(int idle, int busy, const std::function<void(TellerRound&)>& round) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_FALSE(QStandardPaths::findExecutable("xmessage").isEmpty()) << "needs xmessage (Debian package x11-utils)";
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  const auto before = SavingsRowsInFile();
  TellerQuestions q;
  Run([&] {
    ASSERT_TRUE(Until([&] { return HasTheKeys(WinWidget(gMainWindow)); }));
    // The program reads the keyboard from the X server itself (its keyboard extension).
    ASSERT_TRUE(WinKeyboardIsRead()) << "the X server gave the program no account of the keyboard";
    std::optional<BusyMachine> others;
    if (idle == 0) others.emplace();
    OnModal([&](QWidget* teller) {
      const CloseOnLeaving close{&gFormTabunganWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(teller); }));
      TypeDeposit("5000");
      const std::function<bool()> backInTheAmountField = [&] {
        return HasTheKeys(teller) && HasFocus(gFormTabunganAmountEdit);
      };
      ASSERT_TRUE(Until(backInTheAmountField)) << "the amount field never had the keys";
      scripted().UseRealMessageBoxes([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        const bool question = box->windowTitle() == "Simpan Transaksi";
        if (question) {
          ++q.asked;
          if (q.held) ++q.askedWhileHeld;
          q.amount = CtlGetText(gFormTabunganAmountEdit);
        }
        QAbstractButton* answer = box->button(question ? QMessageBox::No : QMessageBox::Ok);
        if (!answer && !box->buttons().isEmpty()) answer = box->buttons().last();
        ASSERT_NE(answer, nullptr) << box->text().toStdString();
        Until([&] { return HasTheKeys(box) || !box->isVisible(); });
        if (!q.screen.empty()) {
          KeepScreen(q.screen);
          q.screen.clear();
        }
        if (question && q.atQuestion) {
          const auto atQuestion = std::move(q.atQuestion);
          q.atQuestion = nullptr;
          atQuestion(box);
        }
        if (box->isVisible()) hand.Click(answer->mapToGlobal(answer->rect().center()));
        Until([&] { return !box->isVisible(); });
        if (box->isVisible()) answer->click();
        if (question && box->clickedButton() == box->button(QMessageBox::No)) ++q.answeredNo;
      });
      for (int r = 1; r <= idle + busy; ++r) {
        if (r > idle && !others) others.emplace();
        const std::string name = "round " + std::to_string(r) + (r > idle ? " (busy)" : " (idle)");
        SCOPED_TRACE(name);
        TellerRound now{hand, q, r, backInTheAmountField, name};
        round(now);
        ASSERT_TRUE(Until([] { return !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(Until(backInTheAmountField)) << "the keys did not come back to the amount field";
        CtlSetText(gFormTabunganAmountEdit, "5000");
      }
      scripted().UseRealMessageBoxes({});
    });
    TbClickButton(gMdiForm1Toolbar, IDT_TABUNGAN);
  });
  EXPECT_EQ(SavingsRowsInFile(), before) << "a deposit the clerk declined was stored";
}

// Enter held 1.5 s in the teller's amount field, the machine busy: the key repeats all that while, and the teller
// asks once, after it is let go; the clerk answers No and nothing is stored. Three rounds.
TEST_F(DesktopTellerChild, AnEnterHeldInTheTellerAsksOnceWhenItIsLetGo) {
  TellerRoundsOnABusyMachine(3, [](TellerRound& r) {
    const auto before = SavingsRowsInFile();
    const int asked = r.q.asked, whileHeld = r.q.askedWhileHeld;
    r.q.held = true;
    r.hand.Down(XK_Return);
    Pump(1500);
    KeepScreen("teller-enter-held-1.5s-round-" + std::to_string(r.number) + ".png");
    r.q.held = false;
    r.hand.Up(XK_Return);
    ASSERT_TRUE(r.hand.Settle());
    EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }))
        << "round " << r.number << ": no question after Enter was let go";
    Pump(400);
    EXPECT_EQ(r.q.askedWhileHeld, whileHeld) << "round " << r.number << ": asked while Enter was held";
    EXPECT_EQ(r.q.asked, asked + 1) << "round " << r.number << ": asked " << r.q.asked - asked << " times";
    EXPECT_EQ(SavingsRowsInFile(), before) << "round " << r.number << ": a deposit nobody agreed to was stored";
  });
}

// Enter held 1.2 s: down in the teller's amount field, then another program comes up and takes the keys, and Enter
// is let go there. The other program quits, the keys come back to the amount field, and a plain Enter there asks (and
// is answered No). Three rounds, the machine busy.
TEST_F(DesktopTellerChild, AnEnterLetGoAtAnotherProgramLeavesTheNextEnterAPress) {
  TellerRoundsOnABusyMachine(3, [](TellerRound& r) {
    QElapsedTimer held;
    held.start();
    r.hand.Down(XK_Return);
    Pump(800);   // the key repeats in the amount field
    {
      OtherProgramsWindow other("Pesan dari program lain", OtherProgramsWindow::kLetsEnterBe);
      ASSERT_TRUE(other.HasTheKeys()) << "the other program's window never got the keys";
      Pump(std::max<qint64>(0, 1200 - held.elapsed()));
      r.hand.Up(XK_Return);   // let go at the other program
      ASSERT_TRUE(r.hand.Settle());
      Pump(200);
      other.Quit();
    }
    ASSERT_TRUE(Until(r.backInTheAmountField)) << "the keys did not come back to the amount field";
    Pump(300);
    const int asked = r.q.asked;
    Press(r.hand, XK_Return);
    EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }))
        << "round " << r.number << ": a plain Enter in the amount field asked nothing";
    Pump(300);
    EXPECT_EQ(r.q.asked, asked + 1) << "round " << r.number;
  });
}

void DesktopTellerChild::InTheTellersPicker(TellerRound& r, const std::function<void(QWidget* picker)>& inPicker) {
  bool opened = false;
  OnModal([&](QWidget* picker) {
    opened = true;
    const CloseOnLeaving close{&gFormCrSiswa1Window};
    ASSERT_EQ(picker, WinWidget(gFormCrSiswa1Window));
    ASSERT_TRUE(Until([&] { return HasTheKeys(picker); })) << r.name << ": the picker never got the keys";
    WinSetFocus(gFormCrSiswa1SearchEdit);
    ASSERT_TRUE(Until([] { return HasFocus(gFormCrSiswa1SearchEdit); })) << r.name;
    inPicker(picker);
    Press(r.hand, XK_Escape);
    EXPECT_TRUE(Until([] { return !IsWindow(gFormCrSiswa1Window); }, 5000))
        << r.name << ": Escape did not close the picker";
  });
  fintest::Click(gFormTabunganBrowseButton);
  EXPECT_TRUE(opened) << r.name << ": \"Cari Siswa\" opened no picker";
  WinSetFocus(gFormTabunganAmountEdit);
}

// "SIMPAN" given the keys in the teller and pressed with a quick Enter, let go `ms` after it went down: the teller asks
// on the press, and the clerk answers No with the mouse. Back in the amount field, a plain Enter asks again (answered
// No too).
void QuickEnterOnSimpan(TellerRound& r, unsigned long ms) {
  const std::string at = r.name + ", Enter let go " + std::to_string(ms) + " ms after it went down";
  const std::string shot = "teller-enter-" + std::to_string(ms) + "ms-on-simpan-";
  WinSetFocus(gFormTabunganSaveButton);
  ASSERT_TRUE(Until([] { return HasFocus(gFormTabunganSaveButton); })) << at << ": \"SIMPAN\" never had the keys";
  int asked = r.q.asked;
  r.q.screen = shot + "asks-round-" + std::to_string(r.number) + ".png";
  r.hand.PressFor(XK_Return, ms);
  ASSERT_TRUE(r.hand.Settle()) << "the window manager does not answer";
  EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }, 8000))
      << at << ": the Enter on \"SIMPAN\" asked nothing";
  Pump(300);
  EXPECT_EQ(r.q.asked, asked + 1) << at << ": the Enter on \"SIMPAN\" asked " << r.q.asked - asked << " times";
  r.q.screen.clear();
  // The keys back in the amount field: Enter there is a press of its own.
  WinSetFocus(gFormTabunganAmountEdit);
  ASSERT_TRUE(Until(r.backInTheAmountField)) << at << ": the amount field never got the keys back";
  asked = r.q.asked;
  r.q.screen = shot + "then-enter-in-the-amount-field-asks-round-" + std::to_string(r.number) + ".png";
  Press(r.hand, XK_Return);
  const bool again = Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }, 8000);
  if (!again)
    KeepScreen(shot + "then-enter-in-the-amount-field-asked-nothing-round-" + std::to_string(r.number) + ".png");
  r.q.screen.clear();
  EXPECT_TRUE(again) << at << ": then a plain Enter in the amount field asked nothing";
  Pump(300);
  EXPECT_EQ(r.q.asked, asked + (again ? 1 : 0)) << at << ": the plain Enter in the amount field asked "
                                                  << r.q.asked - asked << " times";
}

// A quick Enter on the teller's "SIMPAN" (down and up 12 ms apart) asks once; the next Enter, in the amount field, asks
// again. Three rounds with the machine idle, three with it busy; nothing is stored.
TEST_F(DesktopTellerChild, AQuickEnterOnSimpanLeavesTheNextEnterAPress) {
  TellerRounds(3, 3, [](TellerRound& r) { QuickEnterOnSimpan(r, 12); });
}

// The same with Enter let go 30 ms after it went down.
TEST_F(DesktopTellerChild, AnEnterOnSimpanLetGoAfter30MsLeavesTheNextEnterAPress) {
  TellerRounds(3, 3, [](TellerRound& r) { QuickEnterOnSimpan(r, 30); });
}

// The clerk has set the desktop to repeat a held key only after 3 s. Enter held 4 s in the teller's amount field (and
// on until the desktop has sent it 6 times: a busy machine repeats it less often) asks nothing while it is held, and
// once after it is let go; the clerk answers No and nothing is stored. Three rounds idle, three busy; the desktop's
// delay is set back afterwards.
TEST_F(DesktopTellerChild, AnEnterHeldPastALongRepeatDelayAsksOnceWhenItIsLetGo) {
  const KeyRepeatRate slow(3000);
  ASSERT_TRUE(slow) << "the desktop's delay before a held key repeats could not be set";
  TellerRounds(3, 3, [](TellerRound& r) {
    const auto before = SavingsRowsInFile();
    const int asked = r.q.asked, whileHeld = r.q.askedWhileHeld;
    const DesktopPresses sent(Qt::Key_Return);
    const SentByTheDesktop desktop(XK_Return);
    ASSERT_TRUE(desktop) << kNeedsRecord;
    r.q.held = true;
    r.hand.Down(XK_Return);
    long long heldMs = 0;
    const bool repeated = PumpWhileHeld(4000, desktop, 6, &heldMs);
    KeepScreen("teller-enter-held-4s-repeat-delay-3s-round-" + std::to_string(r.number) + ".png");
    r.q.held = false;
    const int letGo = r.q.asked;
    r.hand.Up(XK_Return);
    ASSERT_TRUE(r.hand.Settle());
    EXPECT_TRUE(Until([&] { return r.q.asked > letGo && !QApplication::activeModalWidget(); }, 8000))
        << r.name << ": no question after Enter was let go (the desktop sent Enter " << sent.count()
        << " times while it was held)";
    Pump(400);
    EXPECT_EQ(r.q.askedWhileHeld, whileHeld) << r.name << ": asked " << r.q.askedWhileHeld - whileHeld
                                             << " times while Enter was held (the desktop sent it " << sent.count()
                                             << " times)";
    EXPECT_EQ(r.q.asked, asked + 1) << r.name << ": asked " << r.q.asked - asked << " times";
    EXPECT_EQ(SavingsRowsInFile(), before) << r.name << ": a deposit nobody agreed to was stored";
    // The server did repeat the key once the delay was over, and the program heard it.
    EXPECT_TRUE(repeated) << r.name << ": " << SentTooFew("Enter", heldMs, desktop.count(), 6);
    EXPECT_GE(sent.count(), 6) << r.name << ": the program heard Enter " << sent.count()
                               << " times (the desktop sent it " << desktop.count() << " times)";
  });
}

// BackSpace held in a field deleted a letter for each time the desktop sent it (a press whose moment of the desktop's
// clock another shares is counted once).
void ExpectALetterDeletedForEverySend(const std::string& round, std::size_t deleted, int sent) {
  EXPECT_GE(static_cast<int>(deleted) + 1, sent)
      << round << ": BackSpace deleted " << deleted << " letters, the desktop sent it " << sent << " times";
  EXPECT_LE(static_cast<int>(deleted), sent)
      << round << ": BackSpace deleted " << deleted << " letters, the desktop sent it " << sent << " times";
}

// The clerk has set the desktop to repeat a held key only after 3 s. BackSpace held 4 s at the end of 60 letters in
// the student picker's search field (and on until the desktop has sent it 6 times) deletes a letter for every time
// the desktop sent it: the press, and the repeats once the delay is over. Three rounds idle, three busy; the desktop's
// delay is set back afterwards.
TEST_F(DesktopTellerChild, ABackSpaceHeldPastALongRepeatDelayDeletesManyLetters) {
  const KeyRepeatRate slow(3000);
  ASSERT_TRUE(slow) << "the desktop's delay before a held key repeats could not be set";
  TellerRounds(3, 3, [this](TellerRound& r) {
    InTheTellersPicker(r, [&](QWidget*) {
      const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh";
      CtlSetText(gFormCrSiswa1SearchEdit, letters);
      const DesktopPresses sent(Qt::Key_Backspace);
      const SentByTheDesktop desktop(XK_BackSpace);
      ASSERT_TRUE(desktop) << kNeedsRecord;
      QElapsedTimer held;
      held.start();
      r.hand.Down(XK_BackSpace);
      Pump(2000);
      const std::size_t early = letters.size() - CtlGetText(gFormCrSiswa1SearchEdit).size();
      const bool repeated = PumpWhileHeld(2000, desktop, 6);
      const long long heldMs = held.elapsed();
      KeepScreen("picker-search-backspace-held-4s-repeat-delay-3s-round-" + std::to_string(r.number) + ".png");
      r.hand.Up(XK_BackSpace);
      ASSERT_TRUE(r.hand.Settle());
      Pump(300);
      const std::size_t deleted = letters.size() - CtlGetText(gFormCrSiswa1SearchEdit).size();
      std::printf("%s: BackSpace held 2 s deleted %zu letters, held %.1f s %zu; the desktop sent it %d times, the "
                  "program heard it %d times\n",
                  r.name.c_str(), early, static_cast<double>(heldMs) / 1000, deleted, desktop.count(), sent.count());
      EXPECT_TRUE(repeated) << r.name << ": " << SentTooFew("BackSpace", heldMs, desktop.count(), 6);
      EXPECT_GE(sent.count(), 6) << r.name << ": the program heard BackSpace " << sent.count()
                                 << " times (the desktop sent it " << desktop.count() << " times)";
      ExpectALetterDeletedForEverySend(r.name, deleted, sent.count());
    });
  });
}

// Enter in the teller's amount field, and a click on "Cari Siswa" 0, 30 or 60 ms after it is let go. The teller asks
// on Enter's release, before the click comes (the clerk answers No); the click reaches the teller greyed under the
// question and does nothing there, as a click on any window greyed under a box (a second click on a save button must
// not save twice once the box is answered), and "Cari Siswa" is not left drawn pressed. A click on it afterwards opens
// the student picker (Escape closes it). Three rounds idle, three busy; nothing is stored.
TEST_F(DesktopTellerChild, AClickRightAfterEnterInTheTellerReachesItGreyedUnderTheQuestion) {
  int picked = 0;
  TellerRounds(3, 3, [&](TellerRound& r) {
    const unsigned long gap = 30 * ((r.number - 1) % 3);
    const std::string at = r.name + ", the click " + std::to_string(gap) + " ms after Enter";
    const std::string shot = "teller-enter-then-click-on-cari-siswa-" + std::to_string(gap) + "ms-";
    auto* browse = qobject_cast<QAbstractButton*>(WinWidget(gFormTabunganBrowseButton));
    ASSERT_NE(browse, nullptr);
    ASSERT_EQ(browse->text().toStdString(), "Cari Siswa");
    TellerQuestions& q = r.q;
    DesktopMouse& hand = r.hand;
    const int asked = q.asked, opened = picked;
    OnModal([&picked, &hand, shot, number = r.number](QWidget* picker) {
      ++picked;
      const CloseOnLeaving close{&gFormCrSiswa1Window};
      Until([&] { return HasTheKeys(picker); }, 8000);
      KeepScreen(shot + "picker-round-" + std::to_string(number) + ".png");
      Press(hand, XK_Escape);
      Until([] { return !IsWindow(gFormCrSiswa1Window); }, 5000);
    });
    const QPoint onBrowse = browse->mapToGlobal(browse->rect().center());
    hand.Point(onBrowse);
    ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
    q.screen = shot + "question-round-" + std::to_string(r.number) + ".png";
    hand.PressFor(XK_Return, 30);
    hand.ClickAfter(gap);
    ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
    EXPECT_TRUE(Until([&] { return q.asked > asked && !QApplication::activeModalWidget(); }, 8000))
        << at << ": the teller did not ask";
    Pump(400);
    q.screen.clear();
    EXPECT_EQ(q.asked, asked + 1) << at << ": the teller asked " << q.asked - asked << " times";
    EXPECT_EQ(picked, opened) << at << ": the click on the greyed teller opened the picker";
    const bool up = Until([&] { return !browse->isDown(); }, 3000);
    KeepScreen(shot + "after-round-" + std::to_string(r.number) + ".png");
    EXPECT_TRUE(up) << at << ": \"Cari Siswa\" is left drawn pressed";
    // The button works as ever once the question is answered.
    hand.Click(onBrowse);
    ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
    EXPECT_TRUE(Until([&] { return picked > opened && !QApplication::activeModalWidget(); }, 8000))
        << at << ": a click on \"Cari Siswa\" after the answer opened no picker";
    EXPECT_EQ(picked, opened + 1) << at;
    EXPECT_EQ(q.asked, asked + 1) << at;
    WinSetFocus(gFormTabunganAmountEdit);
  });
}

// Keys held in the student picker's search field repeat as the desktop repeats them: x held 1.5 s types many x,
// BackSpace held deletes many letters, Right held moves the cursor many places. Each is held on until the desktop has
// sent it 5 times (a busy machine repeats a held key less often). Three rounds idle, three busy.
TEST_F(DesktopTellerChild, KeysHeldInASearchFieldRepeat) {
  TellerRounds(3, 3, [this](TellerRound& r) {
    InTheTellersPicker(r, [&](QWidget*) {
      auto* field = qobject_cast<QLineEdit*>(WinWidget(gFormCrSiswa1SearchEdit));
      ASSERT_NE(field, nullptr);
      auto hold = [&](unsigned long keysym, const char* key) {
        const SentByTheDesktop desktop(keysym);
        ASSERT_TRUE(desktop) << kNeedsRecord;
        r.hand.Down(keysym);
        long long heldMs = 0;
        const bool repeated = PumpWhileHeld(1500, desktop, 5, &heldMs);
        r.hand.Up(keysym);
        ASSERT_TRUE(r.hand.Settle());
        Pump(300);
        EXPECT_TRUE(repeated) << r.name << ": " << SentTooFew(key, heldMs, desktop.count(), 5);
      };
      CtlSetText(gFormCrSiswa1SearchEdit, "");
      hold(XK_x, "x");
      KeepScreen("picker-search-x-held-1.5s-round-" + std::to_string(r.number) + ".png");
      const std::string typed = CtlGetText(gFormCrSiswa1SearchEdit);
      EXPECT_GE(typed.size(), 5u) << r.name << ": x held 1.5 s typed \"" << typed << "\"";
      EXPECT_EQ(typed.find_first_not_of('x'), std::string::npos) << r.name << ": x held typed \"" << typed << "\"";

      const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh";
      CtlSetText(gFormCrSiswa1SearchEdit, letters);
      hold(XK_BackSpace, "BackSpace");
      const std::size_t deleted = letters.size() - CtlGetText(gFormCrSiswa1SearchEdit).size();
      EXPECT_GE(deleted, 5u) << r.name << ": BackSpace held 1.5 s deleted " << deleted << " letter(s)";

      CtlSetText(gFormCrSiswa1SearchEdit, letters);
      Press(r.hand, XK_Home);
      ASSERT_TRUE(Until([&] { return field->cursorPosition() == 0; }, 5000)) << r.name << ": Home did not move";
      hold(XK_Right, "Right");
      KeepScreen("picker-search-right-held-1.5s-round-" + std::to_string(r.number) + ".png");
      EXPECT_GE(field->cursorPosition(), 5) << r.name << ": Right held 1.5 s moved " << field->cursorPosition()
                                            << " place(s)";
    });
  });
}

// Keys typed as fast as a program types them arrive whole: "aabbcc" in the student picker's search field reads
// "aabbcc"; "5000" in the teller's empty amount field, Enter going down before the last 0 comes up, asks once, the
// field reading 5000 when it asks. Three rounds idle, three busy; nothing is stored.
TEST_F(DesktopTellerChild, KeysTypedFastArriveWhole) {
  TellerRounds(3, 3, [this](TellerRound& r) {
    InTheTellersPicker(r, [&](QWidget*) {
      CtlSetText(gFormCrSiswa1SearchEdit, "");
      r.hand.TypeFast("aabbcc");
      ASSERT_TRUE(r.hand.Settle());
      Until([] { return CtlGetText(gFormCrSiswa1SearchEdit).size() >= 6; }, 5000);
      Pump(300);
      KeepScreen("picker-search-aabbcc-typed-fast-round-" + std::to_string(r.number) + ".png");
      EXPECT_EQ(CtlGetText(gFormCrSiswa1SearchEdit), "aabbcc") << r.name;
    });
    CtlSetText(gFormTabunganAmountEdit, "");
    ASSERT_TRUE(Until(r.backInTheAmountField)) << r.name << ": the amount field never got the keys back";
    const int asked = r.q.asked;
    r.q.amount.clear();
    r.q.screen = "teller-5000-and-enter-typed-fast-asks-round-" + std::to_string(r.number) + ".png";
    r.hand.Strokes({{XK_5, true}, {XK_5, false}, {XK_0, true}, {XK_0, false}, {XK_0, true}, {XK_0, false},
                    {XK_0, true}, {XK_Return, true}, {XK_0, false}, {XK_Return, false}});
    ASSERT_TRUE(r.hand.Settle());
    EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }, 8000))
        << r.name << ": 5000 and Enter typed fast asked nothing; the field reads \""
        << CtlGetText(gFormTabunganAmountEdit) << "\"";
    Pump(400);
    r.q.screen.clear();
    EXPECT_EQ(r.q.asked, asked + 1) << r.name << ": asked " << r.q.asked - asked << " times";
    if (r.q.asked > asked) {
      EXPECT_EQ(r.q.amount, "5000") << r.name << ": the amount field read \"" << r.q.amount << "\" when asked";
    }
  });
}

// The keys that `press` sends (`what` names them) make the teller ask once. `atQuestion` runs while the question is
// up (Enter still held; it lets Enter go), then No is clicked with the mouse if the question is still up: the answer
// is the clerk's No, and nothing is stored. The desktop sent Enter at least `sentAtLeast` times.
void AskedOnceAndAnsweredByTheClerk(TellerRound& r, const std::string& what, const std::function<void()>& press,
                                    const std::function<void(QMessageBox*)>& atQuestion, int sentAtLeast) {
  const auto before = SavingsRowsInFile();
  const int asked = r.q.asked, no = r.q.answeredNo;
  const DesktopPresses sent(Qt::Key_Return);
  r.q.atQuestion = atQuestion;
  press();
  EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }))
      << r.name << ": " << what << " asked nothing";
  r.q.atQuestion = nullptr;
  if (r.hand.Settle()) Pump(300);
  EXPECT_EQ(r.q.asked, asked + 1) << r.name << ": asked " << r.q.asked - asked << " times";
  EXPECT_EQ(r.q.answeredNo, no + 1) << r.name << ": the question was answered by a key, not by the clerk's No (the "
                                    << "desktop sent Enter " << sent.count() << " times)";
  EXPECT_GE(sent.count(), sentAtLeast) << r.name << ": the desktop sent Enter only " << sent.count() << " times";
  EXPECT_EQ(SavingsRowsInFile(), before) << r.name << ": a deposit nobody agreed to was stored";
}

// Enter held 1.5 s more while the question is up (and on until the desktop has repeated it `repeats` times into the
// question: a busy machine repeats a held key less often), its repeats reaching the question: none answers it. Then
// Enter is let go.
std::function<void(QMessageBox*)> HeldIntoTheQuestion(TellerRound& r, const std::string& screen, int repeats) {
  return [&r, screen, repeats](QMessageBox* box) {
    const SentByTheDesktop desktop(XK_Return);   // the question has the keys: the repeats from now on go to it
    long long heldMs = 0;
    const bool repeated = PumpWhileHeld(1500, desktop, repeats, &heldMs);
    KeepScreen(screen + "-round-" + std::to_string(r.number) + ".png");
    EXPECT_TRUE(box->isVisible()) << r.name << ": a repeat of Enter answered the question";
    r.hand.Up(XK_Return);
    if (r.hand.Settle()) Pump(300);
    EXPECT_TRUE(desktop) << kNeedsRecord;
    EXPECT_TRUE(repeated) << r.name << ": into the question, " << SentTooFew("Enter", heldMs, desktop.count(), repeats);
  };
}

// "SIMPAN" given the keys in the teller and Enter held down on it: the teller asks on the press (see above). The keys
// go back to the amount field afterwards.
void EnterHeldOnSimpan(TellerRound& r, const std::function<void(QMessageBox*)>& atQuestion, int sentAtLeast) {
  WinSetFocus(gFormTabunganSaveButton);
  ASSERT_TRUE(Until([] { return HasFocus(gFormTabunganSaveButton); })) << r.name << ": \"SIMPAN\" never had the keys";
  AskedOnceAndAnsweredByTheClerk(r, "Enter held on \"SIMPAN\"", [&] { r.hand.Down(XK_Return); }, atQuestion,
                                 sentAtLeast);
  WinSetFocus(gFormTabunganAmountEdit);
}

// Enter held 1.5 s on the teller's "SIMPAN": the question comes up on the press, and the key's repeats reach it while
// it is up (the press went down in the teller): none answers it. Enter let go, the clerk answers No with the mouse.
// Three rounds idle, three busy.
TEST_F(DesktopTellerChild, AnEnterHeldOnSimpanRepeatsIntoItsQuestionAndAnswersNothing) {
  TellerRounds(3, 3, [](TellerRound& r) {
    EnterHeldOnSimpan(r, HeldIntoTheQuestion(r, "teller-enter-held-on-simpan-repeats-into-its-question", 6), 6);
  });
}

// The desktop repeats a held key every 12 ms. Enter held on the teller's "SIMPAN": the question comes up on the press,
// and the program is busy 6 s under it while the X server goes on repeating Enter (some 500 times), and on until the
// desktop has sent it 300 times (a busy machine repeats a held key less often). The clerk answers No with the mouse
// and lets Enter go before the program is back. The repeats that piled up answer nothing: the question is answered
// No and nothing is stored. One round idle, two busy; the desktop's rate is set back afterwards.
TEST_F(DesktopTellerChild, AnEnterHeldOnSimpanThroughAStallUnderItsQuestionAnswersNothing) {
  const KeyRepeatRate quick(660, 12);
  ASSERT_TRUE(quick) << "the desktop's repeat of a held key could not be set";
  TellerRounds(1, 2, [](TellerRound& r) {
    EnterHeldOnSimpan(
        r,
        [&](QMessageBox* box) {
          QAbstractButton* no = box->button(QMessageBox::No);
          ASSERT_NE(no, nullptr);
          const SentByTheDesktop desktop(XK_Return);   // the repeats that pile up under the question
          QElapsedTimer stalled;
          stalled.start();
          const bool piled = StallTheProgram(6000, desktop, 300);
          const long long stalledMs = stalled.elapsed();
          r.hand.Click(no->mapToGlobal(no->rect().center()));
          r.hand.Up(XK_Return);
          std::printf("%s: Enter held on \"SIMPAN\" through a %.1f s stall under its question; the desktop sent it %d "
                      "times meanwhile\n",
                      r.name.c_str(), static_cast<double>(stalledMs) / 1000, desktop.count());
          EXPECT_TRUE(desktop) << kNeedsRecord;
          EXPECT_TRUE(piled) << r.name << ": under the question, "
                             << SentTooFew("Enter", stalledMs, desktop.count(), 300);
          Until([&] { return !box->isVisible(); });
        },
        300);
  });
}

// What a key held through a stall of the program came to.
struct Hold {
  bool recorded = false;     // the server gave an account of the keys it sent
  bool enough = false;       // it sent the key as often as the case needs
  int sent = 0;              // how often it sent the key: the press and its repeats
  long long heldMs = 0;      // how long the key was held
  long long stalledMs = 0;   // how long the program was busy meanwhile
  bool settled = false;      // the window manager has handled all that
};

// A key held down, the program busy while it is held (some time after the press reached it) 6 s, and on until the
// desktop has sent the key `times` times, its press and repeats (kLongestHoldMs at the most: a busy machine repeats a
// held key less often); and the key let go before the program is back.
Hold HoldThroughAStall(DesktopMouse& hand, unsigned long keysym, int times) {
  Hold h;
  const SentByTheDesktop desktop(keysym);
  h.recorded = static_cast<bool>(desktop);
  QElapsedTimer held;
  held.start();
  hand.Down(keysym);
  Pump(300);
  QElapsedTimer stalled;
  stalled.start();
  h.enough = StallTheProgram(6000, desktop, times);
  h.stalledMs = stalled.elapsed();
  h.heldMs = held.elapsed();
  h.sent = desktop.count();
  hand.Up(keysym);
  h.settled = hand.Settle();
  return h;
}

// The desktop repeats a held key every 12 ms. Enter held in the teller's amount field through a stall of the program
// (6 s, and on until the desktop has sent it 300 times), and let go before the program is back: the teller asks once,
// after the key is let go (answered No). One round idle, two busy; the desktop's rate is set back afterwards.
TEST_F(DesktopTellerChild, AnEnterHeldInTheAmountFieldThroughAStallAsksOnceWhenItIsLetGo) {
  const KeyRepeatRate quick(660, 12);
  ASSERT_TRUE(quick) << "the desktop's repeat of a held key could not be set";
  TellerRounds(1, 2, [](TellerRound& r) {
    const auto before = SavingsRowsInFile();
    const int asked = r.q.asked;
    const DesktopPresses sent(Qt::Key_Return);
    const Hold held = HoldThroughAStall(r.hand, XK_Return, 300);
    ASSERT_TRUE(held.settled) << "the window manager does not answer";
    std::printf("%s: Enter held through a %.1f s stall; the desktop sent it %d times\n", r.name.c_str(),
                static_cast<double>(held.stalledMs) / 1000, held.sent);
    EXPECT_TRUE(held.recorded) << kNeedsRecord;
    EXPECT_TRUE(held.enough) << r.name << ": " << SentTooFew("Enter", held.heldMs, held.sent, 300);
    EXPECT_TRUE(Until([&] { return r.q.asked > asked && !QApplication::activeModalWidget(); }, 10000))
        << r.name << ": no question after Enter was let go (the program heard Enter " << sent.count() << " times)";
    Pump(400);
    EXPECT_EQ(r.q.asked, asked + 1) << r.name << ": asked " << r.q.asked - asked << " times";
    EXPECT_GE(sent.count(), 300) << r.name << ": the program heard Enter only " << sent.count()
                                 << " times (the desktop sent it " << held.sent << " times)";
    EXPECT_EQ(SavingsRowsInFile(), before) << r.name << ": a deposit nobody agreed to was stored";
  });
}

// The desktop repeats a held key every 12 ms. BackSpace held at the end of 1000 letters in the student picker's search
// field through a stall of the program (6 s, and on until the desktop has sent it 300 times), and let go before the
// program is back: a letter is deleted for every time the desktop sent it. One round idle, two busy; the desktop's
// rate is set back afterwards.
TEST_F(DesktopTellerChild, ABackSpaceHeldThroughAStallDeletesALetterForEveryRepeat) {
  const KeyRepeatRate quick(660, 12);
  ASSERT_TRUE(quick) << "the desktop's repeat of a held key could not be set";
  TellerRounds(1, 2, [this](TellerRound& r) {
    InTheTellersPicker(r, [&](QWidget*) {
      std::string letters;
      while (letters.size() < 1000) letters += "abcdefghijklmnopqrstuvwxyz";
      letters.resize(1000);
      CtlSetText(gFormCrSiswa1SearchEdit, letters);
      const DesktopPresses sent(Qt::Key_Backspace);
      const Hold held = HoldThroughAStall(r.hand, XK_BackSpace, 300);
      ASSERT_TRUE(held.settled) << "the window manager does not answer";
      EXPECT_TRUE(held.recorded) << kNeedsRecord;
      EXPECT_TRUE(held.enough) << r.name << ": " << SentTooFew("BackSpace", held.heldMs, held.sent, 300);
      std::size_t left = letters.size();
      Until([&] {
        const std::size_t now = CtlGetText(gFormCrSiswa1SearchEdit).size();
        const bool still = now == left;
        left = now;
        return still;
      });
      Pump(300);
      const std::size_t deleted = letters.size() - CtlGetText(gFormCrSiswa1SearchEdit).size();
      std::printf("%s: BackSpace held through a %.1f s stall deleted %zu letters; the desktop sent it %d times, the "
                  "program heard it %d times\n",
                  r.name.c_str(), static_cast<double>(held.stalledMs) / 1000, deleted, held.sent, sent.count());
      EXPECT_GE(sent.count(), 300) << r.name << ": the program heard BackSpace only " << sent.count()
                                   << " times (the desktop sent it " << held.sent << " times)";
      ExpectALetterDeletedForEverySend(r.name, deleted, sent.count());
    });
  });
}

// BackSpace goes down at the end of 60 letters in the student picker's search field; the keys go to a window of no
// program and straight back, and BackSpace is let go while they are away (too briefly for the program to take itself
// for left: it hears that the key came up only from the keymap as the keys come back). Then BackSpace held in the
// same field, until the desktop has sent it 20 times, deletes a letter for every time the program heard it. Two
// rounds idle, two busy.
TEST_F(DesktopTellerChild, ABackSpaceHeldAfterOneLetGoWhileTheKeysWereAwayDeletesALetterForEveryRepeat) {
  TellerRounds(2, 2, [this](TellerRound& r) {
    InTheTellersPicker(r, [&](QWidget* picker) {
      const std::string letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh";
      CtlSetText(gFormCrSiswa1SearchEdit, letters);
      const ProgramLeft left;
      r.hand.Down(XK_BackSpace);
      Pump(150);
      ASSERT_TRUE(r.hand.KeysAwayAndBack([&] { r.hand.Up(XK_BackSpace); }))
          << r.name << ": the X server gave no window to send the keys to";
      ASSERT_TRUE(r.hand.Settle()) << "the window manager does not answer";
      ASSERT_TRUE(Until([&] { return HasTheKeys(picker) && HasFocus(gFormCrSiswa1SearchEdit); }))
          << r.name << ": the keys did not come back to the search field";
      Pump(300);
      ASSERT_EQ(left.times(), 0) << r.name << ": the program took itself for left while the keys were away";
      const std::size_t before = CtlGetText(gFormCrSiswa1SearchEdit).size();
      EXPECT_EQ(before, letters.size() - 1) << r.name << ": BackSpace pressed once deleted " << letters.size() - before
                                            << " letters";
      const DesktopPresses sent(Qt::Key_Backspace);
      long long heldMs = 0;
      bool repeated = false;
      {
        const SentByTheDesktop desktop(XK_BackSpace);
        ASSERT_TRUE(desktop) << kNeedsRecord;
        r.hand.Down(XK_BackSpace);
        repeated = PumpWhileHeld(0, desktop, 20, &heldMs);
        r.hand.Up(XK_BackSpace);
        EXPECT_TRUE(repeated) << r.name << ": " << SentTooFew("BackSpace", heldMs, desktop.count(), 20);
      }
      ASSERT_TRUE(r.hand.Settle()) << "the window manager does not answer";
      Pump(300);
      KeepScreen("picker-search-backspace-held-after-one-let-go-while-the-keys-were-away-round-" +
                 std::to_string(r.number) + ".png");
      const std::size_t deleted = before - CtlGetText(gFormCrSiswa1SearchEdit).size();
      std::printf("%s: BackSpace held %.1f s after one let go while the keys were away deleted %zu letters; the "
                  "program heard it %d times\n",
                  r.name.c_str(), static_cast<double>(heldMs) / 1000, deleted, sent.count());
      EXPECT_GE(sent.count(), 20) << r.name << ": the program heard BackSpace only " << sent.count() << " times";
      ExpectALetterDeletedForEverySend(r.name, deleted, sent.count());
    });
  });
}

// Enter goes down at another program, which ends on it, and is held 1.5 s while the keys come back to the teller's
// amount field (and on until the desktop has repeated it there 5 times: a busy machine repeats a held key less
// often): the X server repeats it there (the hold went down elsewhere), and neither its repeats nor its release ask
// anything. Three rounds idle, three busy.
void AnEnterHeldFromAnotherProgramAsksNothing(TellerRound& r) {
  const int asked = r.q.asked;
  const DesktopPresses sent(Qt::Key_Return);
  {
    OtherProgramsWindow other("Pesan dari program lain: Enter menutup jendela ini", OtherProgramsWindow::kEndsOnEnter);
    ASSERT_TRUE(other.HasTheKeys()) << r.name << ": the other program's window never got the keys";
    r.hand.Down(XK_Return);
    ASSERT_TRUE(other.Ended()) << r.name << ": the other program did not end on the press of Enter";
  }
  ASSERT_TRUE(Until(r.backInTheAmountField)) << r.name << ": the keys did not come back to the amount field";
  const SentByTheDesktop desktop(XK_Return);   // the amount field has the keys: the repeats from now on go to it
  long long heldMs = 0;
  // Past the desktop's repeat delay: the key repeats in the amount field.
  const bool repeated = PumpWhileHeld(1500, desktop, 5, &heldMs);
  KeepScreen("teller-enter-pressed-at-another-program-held-1.5s-round-" + std::to_string(r.number) + ".png");
  r.hand.Up(XK_Return);
  ASSERT_TRUE(r.hand.Settle());
  Pump(600);
  EXPECT_TRUE(desktop) << kNeedsRecord;
  EXPECT_TRUE(repeated) << r.name << ": into the teller, " << SentTooFew("Enter", heldMs, desktop.count(), 5);
  EXPECT_GE(sent.count(), 5) << r.name << ": the desktop repeated Enter into the teller only " << sent.count()
                             << " times (it sent it " << desktop.count() << " times once the teller had the keys)";
  EXPECT_EQ(r.q.asked, asked) << r.name << ": an Enter pressed at another program asked " << r.q.asked - asked
                              << " times (the desktop sent it " << sent.count() << " times)";
}
TEST_F(DesktopTellerChild, AnEnterPressedAtAnotherProgramAndHeldPastItsRepeatDelayAsksNothing) {
  TellerRounds(3, 3, AnEnterHeldFromAnotherProgramAsksNothing);
}

// The same after Qt has set the teller window's events anew (its flags changed after it came up, as a chooser kept
// above other windows does): the X server sends no keymap the first time the window gets the keys after that, and the
// program asks for it again then. Another program comes and goes (no key down), then the round above. One round idle,
// two busy.
TEST_F(DesktopTellerChild, AWindowWhoseEventsQtSetAnewIsAskedForTheKeymapAgain) {
  TellerRounds(1, 2, [](TellerRound& r) {
    QWidget* teller = WinWidget(gFormTabunganWindow);
    ASSERT_NE(teller, nullptr);
    teller = teller->window();
    const bool help = teller->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
    teller->setWindowFlag(Qt::WindowContextHelpButtonHint, !help);
    teller->show();
    WinSetFocus(gFormTabunganAmountEdit);
    ASSERT_TRUE(Until(r.backInTheAmountField)) << r.name << ": the teller did not get the keys back";
    {
      OtherProgramsWindow other("Pesan dari program lain", OtherProgramsWindow::kLetsEnterBe);
      ASSERT_TRUE(other.HasTheKeys()) << r.name << ": the other program's window never got the keys";
      other.Quit();
    }
    ASSERT_TRUE(Until(r.backInTheAmountField)) << r.name << ": the keys did not come back to the amount field";
    AnEnterHeldFromAnotherProgramAsksNothing(r);
  });
}

// Enter goes down at another program and is held there; the teller comes up meanwhile and takes the keys, its
// deposit of 5000 typed and the keys given to its amount field before the desktop gives it them. So the teller gets the
// keys for the first time with Enter held: the key repeats there 1.5 s (and on until the desktop has repeated it there
// 5 times) and comes up, and nothing is asked (the hold went down elsewhere, as the keymap the teller gets with the
// keys says).
TEST_F(DesktopProgramChild, AWindowGettingTheKeysForTheFirstTimeWithAKeyHeldElsewhereHearsNothingOfIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_FALSE(QStandardPaths::findExecutable("xmessage").isEmpty()) << "needs xmessage (Debian package x11-utils)";
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  const auto before = SavingsRowsInFile();
  int boxes = 0;
  Run([&] {
    ASSERT_TRUE(Until([&] { return HasTheKeys(WinWidget(gMainWindow)); }));
    OtherProgramsWindow other("Pesan dari program lain", OtherProgramsWindow::kLetsEnterBe);
    ASSERT_TRUE(other.HasTheKeys()) << "the other program's window never got the keys";
    const DesktopPresses sent(Qt::Key_Return);
    hand.Down(XK_Return);
    ASSERT_TRUE(hand.Settle());
    Pump(300);
    OnModal([&](QWidget* teller) {
      const CloseOnLeaving close{&gFormTabunganWindow};
      ASSERT_FALSE(teller->isActiveWindow()) << "the teller had the keys before its deposit was typed";
      TypeDeposit("5000");
      scripted().UseRealMessageBoxes([&](QWidget* w) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        KeepScreen("teller-first-keys-with-enter-held-elsewhere-asked.png");
        QAbstractButton* no = box->button(QMessageBox::No);
        (no ? no : box->buttons().last())->click();
      });
      ASSERT_TRUE(Until([&] { return HasTheKeys(teller) && HasFocus(gFormTabunganAmountEdit); }))
          << "the keys did not come to the teller's amount field";
      const SentByTheDesktop desktop(XK_Return);   // the teller has the keys: the repeats from now on go to it
      long long heldMs = 0;
      const bool repeated = PumpWhileHeld(1500, desktop, 5, &heldMs);
      KeepScreen("teller-first-keys-with-enter-held-elsewhere.png");
      hand.Up(XK_Return);
      ASSERT_TRUE(hand.Settle());
      Pump(600);
      EXPECT_TRUE(desktop) << kNeedsRecord;
      EXPECT_TRUE(repeated) << "into the teller, " << SentTooFew("Enter", heldMs, desktop.count(), 5);
      EXPECT_GE(sent.count(), 5) << "the desktop repeated Enter into the teller only " << sent.count()
                                 << " times (it sent it " << desktop.count() << " times once the teller had the keys)";
      EXPECT_EQ(boxes, 0) << "an Enter pressed at another program asked in the teller (the desktop sent it "
                          << sent.count() << " times)";
      scripted().UseRealMessageBoxes({});
    });
    TbClickButton(gMdiForm1Toolbar, IDT_TABUNGAN);
  });
  EXPECT_EQ(SavingsRowsInFile(), before) << "a deposit nobody agreed to was stored";
}

// Enter tapped in the teller's amount field and pressed again at once (a program's speed): the teller asks on the
// first Enter's release, and the second press reaches the teller greyed under the question, where Qt hands it to no
// window. Held 1.5 s, its repeats reach the question: none answers it (the press went down nowhere). Enter let go, the
// clerk answers No with the mouse. Three rounds idle, three busy.
TEST_F(DesktopTellerChild, AnEnterPressedAgainAtOnceAndHeldAnswersNothing) {
  TellerRounds(3, 3, [](TellerRound& r) {
    AskedOnceAndAnsweredByTheClerk(
        r, "Enter tapped and pressed again at once in the amount field",
        [&] { r.hand.Strokes({{XK_Return, true}, {XK_Return, false}, {XK_Return, true}}); },
        HeldIntoTheQuestion(r, "teller-enter-pressed-again-at-once-held-into-its-question", 5), 5);
  });
}

// Y held down on the teller's "SIMPAN" (a book resting on the keyboard) and "SIMPAN" clicked with the mouse: the
// question comes up while the desktop goes on repeating Y into it, and goes on once Alt is pressed as well. Those
// repeats went down in the teller, not in the question: none answers it, neither as Y nor as Alt+Y, the shortcut of
// its "Yes". The keys are let go and the clerk answers No with the mouse; nothing is stored. One round idle, two busy.
TEST_F(DesktopTellerChild, AKeyHeldWhenAClickOpensTheQuestionAnswersNothingAlsoWithAlt) {
  TellerRounds(1, 2, [](TellerRound& r) {
    WinSetFocus(gFormTabunganSaveButton);
    ASSERT_TRUE(Until([] { return HasFocus(gFormTabunganSaveButton); })) << r.name << ": \"SIMPAN\" never had the keys";
    QWidget* simpan = WinWidget(gFormTabunganSaveButton);
    AskedOnceAndAnsweredByTheClerk(
        r, "a click on \"SIMPAN\" with Y held",
        [&] {
          r.hand.Down(XK_y);
          Pump(300);
          r.hand.Click(simpan->mapToGlobal(simpan->rect().center()));
        },
        [&](QMessageBox* box) {
          // Held until the desktop has repeated Y into the question ten times, then ten more with Alt down.
          long long heldMs = 0, withAltMs = 0;
          {
            const SentByTheDesktop y(XK_y);   // the question has the keys: the repeats from now on go to it
            ASSERT_TRUE(y) << kNeedsRecord;
            const bool repeated = PumpWhileHeld(0, y, 10, &heldMs);
            EXPECT_TRUE(repeated) << r.name << ": into the question, " << SentTooFew("Y", heldMs, y.count(), 10);
          }
          EXPECT_TRUE(box->isVisible()) << r.name << ": a repeat of Y answered the question";
          r.hand.Down(XK_Alt_L);
          {
            const SentByTheDesktop altY(XK_y);   // Alt is down: every Y from now on comes as Alt+Y
            const bool repeatedWithAlt = PumpWhileHeld(0, altY, 10, &withAltMs);
            EXPECT_TRUE(repeatedWithAlt) << r.name << ": into the question, "
                                         << SentTooFew("Alt+Y", withAltMs, altY.count(), 10);
          }
          KeepScreen("teller-y-and-alt-held-into-its-question-round-" + std::to_string(r.number) + ".png");
          EXPECT_TRUE(box->isVisible()) << r.name << ": a repeat of Alt+Y answered the question";
          r.hand.Up(XK_y);
          r.hand.Up(XK_Alt_L);
          if (r.hand.Settle()) Pump(300);
        },
        0);
    WinSetFocus(gFormTabunganAmountEdit);
  });
}

// F10 in the main window puts the keys into its menu bar; another program comes up, takes the keys and quits. Back in
// the main window, F10 and Down open the File menu (Escape twice leaves it). Three rounds, the machine busy.
TEST_F(DesktopProgramChild, TheMenuBarGivesTheKeysBackWhenAnotherProgramTakesThem) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_FALSE(QStandardPaths::findExecutable("xmessage").isEmpty()) << "needs xmessage (Debian package x11-utils)";
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  Run([&] {
    QWidget* frame = WinWidget(gMainWindow);
    ASSERT_TRUE(Until([&] { return HasTheKeys(frame); }));
    BusyMachine busy;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      Press(hand, XK_F10);
      ASSERT_TRUE(Until([] { return fintest::MenuBarHasKeys(gMainWindow); })) << "F10 did not reach the menu bar";
      {
        OtherProgramsWindow other("Pesan dari program lain", OtherProgramsWindow::kLetsEnterBe);
        ASSERT_TRUE(other.HasTheKeys()) << "the other program's window never got the keys";
        other.Quit();
      }
      ASSERT_TRUE(Until([&] { return HasTheKeys(frame); })) << "the keys did not come back to the main window";
      Pump(300);
      Press(hand, XK_F10);
      Press(hand, XK_Down);
      const bool opened = Until([] { return QApplication::activePopupWidget() != nullptr; });
      KeepScreen("main-window-f10-down-after-another-program-round-" + std::to_string(round) + ".png");
      EXPECT_TRUE(opened) << "round " << round << ": F10 and Down opened no menu after the other program";
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        EXPECT_EQ(menu->title().toStdString(), "File") << "round " << round;
      }
      Press(hand, XK_Escape);
      Press(hand, XK_Escape);
      EXPECT_TRUE(Until([] { return !QApplication::activePopupWidget() && !fintest::MenuBarHasKeys(gMainWindow); }))
          << "round " << round << ": Escape did not leave the menu bar";
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      Pump(300);
    }
  });
}

// The close box of the main window, clicked while the payment window is open over it with a student typed in, closes
// nothing: the program stays, the payment window stands in front with the keys and its student. With nothing open
// over it, the same close box ends the program's main window.
TEST_F(DesktopProgramChild, TheMainWindowsCloseBoxUnderThePaymentWindowClosesNothing) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  const auto payments = [] { return fintest::RowsInFile(gDbPath, "select count(*) from transaksi"); };
  const auto before = payments();
  // The close box at the right end of the window manager's title bar over the main window.
  auto closeBox = [] {
    QWidget* frame = WinWidget(gMainWindow);
    std::vector<int> sides;
    Until([&] { return (sides = FrameExtents(frame->winId())).size() == 4; });
    const int title = sides.size() == 4 ? sides[2] : 20;
    const QRect outer = frame->frameGeometry();
    return QPoint(outer.right() - title / 2 - 2, outer.top() + title / 2);
  };
  bool ended = false;
  Run([&] {
    QWidget* frame = WinWidget(gMainWindow);
    ASSERT_TRUE(Until([&] { return HasTheKeys(frame); }));
    bool ran = false;
    OnModal([&](QWidget* payment) {
      ran = true;
      const CloseOnLeaving close{&gFormBayarWindow};
      ASSERT_TRUE(Until([&] { return HasTheKeys(payment); }));
      CtlSetText(gFormBayarIdEdit, "12");
      ASSERT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
      WinSetFocus(gFormBayarIdEdit);
      hand.Click(closeBox());
      ASSERT_TRUE(hand.Settle());
      Pump(600);
      ASSERT_TRUE(IsWindow(gMainWindow)) << "the main window closed under the payment window";
      ASSERT_TRUE(IsWindow(gFormBayarWindow)) << "the payment window closed";
      EXPECT_TRUE(Until([&] {
        return HasTheKeys(payment) && WinWidget(gFormBayarIdEdit)->hasFocus();
      })) << "the payment window did not take the keys back";
      const auto ids = Stacking();
      EXPECT_GT(StackIndex(ids, payment->winId()), StackIndex(ids, frame->winId()))
          << "the payment window went behind the main window";
      EXPECT_EQ(CtlGetText(gFormBayarIdEdit), "12");
      EXPECT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
      KeepScreen("main-window-close-box-clicked-under-payment-window-payment-window-in-front.png");
    });
    TbClickButton(gMdiForm1Toolbar, IDT_PEMBAYARAN);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(Until([&] { return HasTheKeys(frame); }));
    // Nothing open over it: the close box closes the main window.
    hand.Click(closeBox());
    ASSERT_TRUE(hand.Settle());
    ended = Until([] { return !IsWindow(gMainWindow); });
  });
  EXPECT_TRUE(ended) << "the main window's close box did not close it with nothing open over it";
  EXPECT_EQ(payments(), before);
}

// Fees 2 to 43 of VII A beside the fixture's first one: more than a list window shows at once.
std::string MoreFeesOfVIIA() {
  std::string rows;
  for (int i = 2; i <= 43; ++i)
    rows += "insert into account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) values ('BR-VIIA2024" +
            std::string(i < 10 ? "000" : "00") + std::to_string(i) + "','Kegiatan " + std::to_string(i) +
            "','VII A','100000','Pertahun','2024/2025');";
  return rows;
}

// The four lists that reached below their windows, each given more rows than it shows and opened from the menu: the
// operator clicks its first row and presses End. The last row is highlighted, and the screen shows it whole inside
// the window, with the down arrow of the list's scroll bar.
TEST_F(DesktopProgramChild, AListScrolledToItsEndShowsItsLastRowAndItsScrollBarsDownArrow) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse mouse;
  ASSERT_TRUE(mouse) << "needs the X library and its test extension (libx11-6, libxtst6)";
  // 43 fees of VII A, 44 operators beside "ketua", 60 cash journal entries and 60 savings rows in September 2024.
  std::string rows = MoreFeesOfVIIA();
  for (int i = 1; i <= 44; ++i)
    rows += "insert into useradmin (User, Password, Akses) values ('operator" + std::string(i < 10 ? "0" : "") +
            std::to_string(i) + "','rahasia','111111111111');";
  for (int i = 1; i <= 60; ++i) {
    char id[32], text[16], saving[32], day[16];
    std::snprintf(id, sizeof id, "INC20240902%06d", i);
    std::snprintf(text, sizeof text, "K%04d", i);
    std::snprintf(day, sizeof day, "2024-09-%02d", (i + 1) / 2);
    std::snprintf(saving, sizeof saving, "12202409%02d%06d", (i + 1) / 2, i);
    rows += std::string("insert into transaksi (Id, Tgl, Ref, Uraian, Masuk, Keluar, Petugas, Sts) values ('") + id +
            "','2024-09-02','411','" + text + "',10000,0,'ketua','k');";
    rows += std::string("insert into transaksi (Id, Tgl, Uraian, AcctID, SiswaId, Masuk, Keluar, Petugas, Sts) ") +
            "values ('" + saving + "','" + day + "','01-Setoran Tunai','Tabungan','12',5000,0,'ketua','t');";
  }
  fintest::Exec(gDb, rows);
  struct List {
    const char* what;
    int command;        // the menu command that opens it
    const char* last;   // a cell of its last row
    int column;
    const char* screen;
  };
  const std::vector<List> lists = {
      {"the fee list", IDM_DATA_AKUN_PEMBAYARAN, "Kegiatan 43", 1, "fee-list-scrolled-to-its-end-last-row-in-view.png"},
      {"the operator list", IDM_DATA_USER, "operator44", 0, "operator-list-scrolled-to-its-end-last-row-in-view.png"},
      {"the savings list", IDM_TABUNGAN, "1220240930000060", 0,
       "savings-list-scrolled-to-its-end-last-row-in-view.png"},
      {"the cash journal", IDM_JURNAL_KAS, "K0060", 3, "journal-list-scrolled-to-its-end-last-row-in-view.png"},
  };
  Run([&] {
    QWidget* frame = WinWidget(gMainWindow)->window();
    ASSERT_TRUE(Until([&] {
      return frame->isActiveWindow() && frame->frameGeometry().width() == frame->screen()->availableGeometry().width();
    })) << "the main window was not maximised";
    ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
    const WinRect area = WinGetClientRect(gMdiClient);
    std::printf("the MDI client of the maximised main window: %d x %d\n", area.width(), area.height());
    for (const List& l : lists) {
      SCOPED_TRACE(l.what);
      MDIFORM1_OnCommand(gMainWindow, 0, 0, l.command);
      const Hwnd window = WinMdiActiveChild(gMdiClient);
      struct Close {
        Hwnd window;
        ~Close() { WinDestroyWindow(window); }
      } close{window};
      ASSERT_TRUE(WinIsZoomed(window)) << "not opened maximised";
      Hwnd list = 0;
      for (Hwnd c : WinChildWindows(window))
        if (WinGetClassName(c) == "SysListView32") list = c;
      auto* view = dynamic_cast<QTableView*>(WinWidget(list));
      ASSERT_NE(view, nullptr);
      const int last = LvGetItemCount(list) - 1;
      ASSERT_GT(last, 30) << "too few rows";
      EXPECT_EQ(LvGetItemText(list, last, l.column), l.last);
      ASSERT_TRUE(Until([&] { return view->isVisible() && !VisibleOnScreen(view->viewport()).isEmpty(); }))
          << "the list never showed";
      // The operator clicks the first row and presses End.
      const QRect first = view->visualRect(view->model()->index(0, 0));
      mouse.Click(view->viewport()->mapToGlobal(first.center()));
      ASSERT_TRUE(mouse.Settle()) << "the window manager does not answer";
      ASSERT_TRUE(Until([&] { return LvGetSelectionMark(list) == 0 && view->hasFocus(); }))
          << "the first row was not clicked";
      QTest::keyClick(view, Qt::Key_End);
      ASSERT_TRUE(Until([&] { return LvGetSelectionMark(list) == last; })) << "End did not reach the last row";
      QScrollBar* bar = view->verticalScrollBar();
      ASSERT_TRUE(bar->isVisible()) << "the list shows no scroll bar";
      EXPECT_EQ(bar->value(), bar->maximum()) << "not scrolled to its end";
      // On the screen: the last row whole inside the window's client area, and the scroll bar's down arrow.
      QWidget* client = WinClientWidget(window);
      const QRect row = QRect(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size()) &
                        QRect(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(last, 0)).topLeft()),
                              QSize(view->viewport()->width(), view->rowHeight(last)));
      const QRect arrow = DownArrowOnScreen(bar);
      EXPECT_TRUE(VisibleOnScreen(client).contains(row))
          << "the last row at " << Shown(row) << ", the window shows " << Shown(VisibleOnScreen(client));
      EXPECT_EQ(row.height(), view->rowHeight(last)) << "the last row is cut by the list";
      EXPECT_TRUE(VisibleOnScreen(client).contains(arrow))
          << "the down arrow at " << Shown(arrow) << ", the window shows " << Shown(VisibleOnScreen(client));
      EXPECT_TRUE(Until([&] {
        return QApplication::widgetAt(row.center()) == view->viewport() &&
               QApplication::widgetAt(arrow.center()) == bar;
      })) << "the screen does not show the last row and the down arrow where they stand";
      KeepScreen(l.screen);
    }
  });
}

// Down held 1.5 s in the fee list of a class with 43 fees, from its first row (and on until the desktop has sent it 5
// times: a busy machine repeats a held key less often): the highlight moves down many rows, as the desktop repeats the
// key. Three rounds idle, three with the machine busy.
TEST_F(DesktopProgramChild, DownHeldInAListMovesManyRows) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  fintest::Exec(gDb, MoreFeesOfVIIA());
  Run([&] {
    ASSERT_TRUE(Until([&] { return HasTheKeys(WinWidget(gMainWindow)); }));
    MDIFORM1_OnCommand(gMainWindow, 0, 0, IDM_DATA_AKUN_PEMBAYARAN);
    ASSERT_TRUE(Until([] { return IsWindow(gForm6List) && LvGetItemCount(gForm6List) == 43; }));
    auto* view = dynamic_cast<QTableView*>(WinWidget(gForm6List));
    ASSERT_NE(view, nullptr);
    hand.Click(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, 1)).center()));
    ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
    ASSERT_TRUE(Until([] { return LvGetSelectionMark(gForm6List) == 0 && HasFocus(gForm6List); }))
        << "the first row was not clicked";
    std::optional<BusyMachine> others;
    for (int round = 1; round <= 6; ++round) {
      if (round > 3 && !others) others.emplace();
      const std::string name = "round " + std::to_string(round) + (round > 3 ? " (busy)" : " (idle)");
      SCOPED_TRACE(name);
      Press(hand, XK_Home);
      ASSERT_TRUE(Until([] { return LvGetSelectionMark(gForm6List) == 0; })) << name << ": Home did not go to the top";
      const SentByTheDesktop desktop(XK_Down);
      ASSERT_TRUE(desktop) << kNeedsRecord;
      hand.Down(XK_Down);
      long long heldMs = 0;
      const bool repeated = PumpWhileHeld(1500, desktop, 5, &heldMs);
      hand.Up(XK_Down);
      ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
      Pump(300);
      EXPECT_TRUE(repeated) << name << ": " << SentTooFew("Down", heldMs, desktop.count(), 5);
      KeepScreen("fee-list-down-held-1.5s-round-" + std::to_string(round) + ".png");
      EXPECT_GE(LvGetSelectionMark(gForm6List), 5)
          << name << ": Down held 1.5 s moved " << LvGetSelectionMark(gForm6List) << " row(s)";
    }
  });
}

// The payment revision window opened with F11 over the payment window of a student with one stored payment: the row
// chosen and "Jumlah Revisi" emptied, a quick Enter on "Update" (down and up 12 ms apart) is refused with a box, and
// the box's first Enter closes it. Three rounds idle, three busy; the stored row is unchanged.
TEST_F(DesktopProgramChild, AQuickEnterOnUpdateWithNoAmountIsRefusedAndEnterClosesTheBox) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DesktopMouse hand;
  ASSERT_TRUE(hand) << "needs the X library and its test extension (libx11-6, libxtst6)";
  fintest::Exec(gDb, "insert into transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) values "
                     "('202420252024090210150011','2024-09-02','SPP Juli','BR-VIIA20240001','12',150000,0,'ketua',"
                     "'p','-','411');"
                     "insert into detail_account (id_account, id_siswa, jml_pembayaran) values "
                     "('BR-VIIA20240001','12',1800000);");
  const auto stored = [] {
    return fintest::RowsInFile(gDbPath, "select id, acctid, siswaid, masuk, keluar, sts, jenjang from transaksi");
  };
  const auto before = stored();
  ASSERT_EQ(before.size(), 1u);
  int boxes = 0;
  std::vector<std::string> said;
  RunInPaymentWindow([&](QWidget* payment) {
    ASSERT_TRUE(Until([&] { return HasTheKeys(payment); }));
    CtlSetText(gFormBayarIdEdit, "12");
    ASSERT_EQ(CtlGetText(gFormBayarNamaEdit), "ANI RAHMA");
    bool opened = false;
    OnModal([&](QWidget* revision) {
      opened = true;
      const CloseOnLeaving close{&gFormRevisiWindow};
      ASSERT_EQ(revision, WinWidget(gFormRevisiWindow));
      ASSERT_TRUE(Until([&] { return HasTheKeys(revision); })) << "the revision window never got the keys";
      ASSERT_EQ(LvGetItemCount(gFormRevisiList), 1);
      auto* view = dynamic_cast<QTableView*>(WinWidget(gFormRevisiList));
      ASSERT_NE(view, nullptr);
      int round = 0;
      std::string name;
      scripted().UseRealMessageBoxes([&](QWidget* w) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        said.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        EXPECT_TRUE(Until([&] { return HasTheKeys(box) || !box->isVisible(); }))
            << name << ": the box never got the keys";
        KeepScreen("revision-update-quick-enter-no-amount-refused-round-" + std::to_string(round) + ".png");
        hand.Press(XK_Return);
        EXPECT_TRUE(hand.Settle()) << "the window manager does not answer";
        const bool closed = Until([&] { return !box->isVisible(); }, 5000);
        EXPECT_TRUE(closed) << name << ": the box's first Enter did not close it";
        if (!closed) {
          KeepScreen("revision-refusal-box-still-open-after-enter-round-" + std::to_string(round) + ".png");
          if (!box->buttons().isEmpty()) box->buttons().first()->click();
        }
      });
      std::optional<BusyMachine> others;
      for (round = 1; round <= 6; ++round) {
        if (round > 3 && !others) others.emplace();
        name = "round " + std::to_string(round) + (round > 3 ? " (busy)" : " (idle)");
        SCOPED_TRACE(name);
        // The clerk clicks the payment's row and empties "Jumlah Revisi".
        hand.Click(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(0, 3)).center()));
        ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
        // The click has reached the list once the list has the keys (the row stays marked from the round before).
        ASSERT_TRUE(Until([&] { return HasFocus(gFormRevisiList) && LvGetSelectionMark(gFormRevisiList) == 0; }))
            << name << ": the click did not mark the row";
        CtlSetText(gFormRevisiAmountEdit, "");
        WinSetFocus(gFormRevisiUpdateButton);
        ASSERT_TRUE(Until([] { return HasFocus(gFormRevisiUpdateButton); }))
            << name << ": \"Update\" never had the keys";
        const int shown = boxes;
        hand.PressFor(XK_Return, 12);
        ASSERT_TRUE(hand.Settle()) << "the window manager does not answer";
        EXPECT_TRUE(Until([&] { return boxes > shown && !QApplication::activeModalWidget(); }, 8000))
            << name << ": the quick Enter on \"Update\" showed no box";
        Pump(300);
        EXPECT_EQ(boxes, shown + 1) << name << ": " << boxes - shown << " boxes";
        if (boxes > shown) {
          EXPECT_EQ(said.back(), "Info: Gagal menyimpan, kolom Jumlah Revisi belum terisi..") << name;
        }
        EXPECT_EQ(stored(), before) << name << ": the payment was changed";
      }
      scripted().UseRealMessageBoxes({});
    });
    PressInPaymentWindow(Qt::Key_F11);
    EXPECT_TRUE(opened) << "F11 opened no revision window";
  });
  EXPECT_EQ(stored(), before) << "the payment was changed";
}

// ----- the desktop -----------------------------------------------------------------------------------------------

class DesktopTest : public ::testing::Test {
 protected:
  // How long a child case may run. One that holds keys through stalls of the program, round after round, may wait
  // for the desktop's repeats kLongestHoldMs in each round.
  static constexpr int kChildLimitMs = 120000;
  static constexpr int kStallingChildLimitMs = 240000;
  // The screen of the virtual X server: width x height x depth.
  virtual QString Screen() const { return "1280x1024x24"; }
  void SetUp() override {
    if (IsChild()) GTEST_SKIP() << "already on the virtual desktop";
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty()) {
      const std::string why = "needs Xvfb, openbox and xprop (Debian packages xvfb, openbox, x11-utils)";
      if (std::getenv("CI")) FAIL() << why;
      GTEST_SKIP() << why;
    }
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", Screen(), "-nolisten", "tcp"});
    ASSERT_TRUE(server_.waitForStarted(20000));
    std::string number;
    while (number.find('\n') == std::string::npos && server_.waitForReadyRead(20000))
      number += server_.readAllStandardOutput().toStdString();
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    display_ = ":" + number;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    wm_.setProcessEnvironment(env);
    // The window manager is ready once it names itself on the root window. On a busy machine it can end or hang at
    // its start: it is started again, three times at the most, each given 30 seconds.
    auto ready = [&] {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"});
      p.waitForFinished(20000);
      return p.readAllStandardOutput().contains("window id");
    };
    std::string said;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (wm_.state() != QProcess::NotRunning) {
        wm_.kill();
        wm_.waitForFinished();
      }
      wm_.setProcessChannelMode(QProcess::MergedChannels);
      wm_.start(openbox, {});
      if (!wm_.waitForStarted(20000)) continue;
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 30000 && wm_.state() == QProcess::Running && !ready()) QThread::msleep(50);
      if (wm_.state() == QProcess::Running && ready()) return;
      said += wm_.readAll().toStdString();
    }
    FAIL() << "openbox did not start: " << said;
  }
  void TearDown() override {
    for (QProcess* p : {&wm_, &server_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(10000)) {
        p->kill();
        p->waitForFinished();
      }
    }
  }
  // The child case named passes on this desktop (once more when it fails: see ExpectChildPasses), each run within
  // `limitMs` milliseconds.
  void ExpectPasses(const std::string& child, int limitMs = kChildLimitMs);
  // Runs the DesktopChild tests named by `filter` on the display, `limitMs` milliseconds at the most; their output,
  // and whether they passed.
  bool RunChild(const std::string& filter, std::string* output, int limitMs = kChildLimitMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert("QT_QPA_PLATFORM", "xcb");   // this test's own platform, whatever the environment says
    env.insert("FIN_DESKTOP_CHILD", "1");
    // On a real display Qt talks to the session bus; what the bus library keeps for the life of the process is not
    // the program's and is not reported by a leak-checking build.
    const std::string suppressions = std::string(QDir::tempPath().toStdString()) + "/fin-desktop-lsan-" +
                                     std::to_string(QCoreApplication::applicationPid()) + ".supp";
    {
      std::ofstream out(suppressions);
      out << "leak:libdbus-1.so\n";
    }
    struct Remove {
      std::string path;
      ~Remove() { std::remove(path.c_str()); }
    } remove{suppressions};
    const QString lsan = env.value("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", (lsan.isEmpty() ? QString() : lsan + ":") + "suppressions=" +
                                   QString::fromStdString(suppressions));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString("--gtest_filter=" + filter)});
    const bool ended = child.waitForFinished(limitMs);
    *output = child.readAll().toStdString();
    if (!ended) {
      child.kill();
      child.waitForFinished();
      return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           output->find("[  PASSED  ] 1 test") != std::string::npos;
  }

  QProcess server_, wm_;
  std::string display_;
};

// What a child run that passed said, printed where the environment variable FIN_DESKTOP_CHILD_OUTPUT is set (the
// counts its cases print, say); what a failed run said is in the failure.
void ShowPassedChild(const std::string& output) {
  if (std::getenv("FIN_DESKTOP_CHILD_OUTPUT")) std::printf("%s\n----- the child passed -----\n", output.c_str());
}

// A busy machine can keep a fresh desktop from settling in time once: a case that fails is run once more, and both
// outputs are shown when it fails again. When it passes once more, what the first run said is printed all the same:
// a case that fails now and then is seen before it fails twice.
void ExpectChildPasses(const std::function<bool(std::string*)>& run) {
  std::string first, second;
  if (run(&first)) {
    ShowPassedChild(first);
    return;
  }
  const bool passed = run(&second);
  EXPECT_TRUE(passed) << first << "\n----- once more -----\n" << second;
  if (!passed) return;
  std::printf("%s\n----- the first run failed; once more it passed -----\n", first.c_str());
  ShowPassedChild(second);
}

void DesktopTest::ExpectPasses(const std::string& child, int limitMs) {
  ExpectChildPasses([&](std::string* out) { return RunChild(child, out, limitMs); });
}

TEST_F(DesktopTest, AMessageBoxStandsInFrontOfItsAlwaysOnTopWindow) {
  ExpectPasses("DesktopChild.ABoxStandsInFrontOfItsAlwaysOnTopWindow");
}

TEST_F(DesktopTest, AModalWindowStaysInFrontOfTheWindowItWasOpenedFrom) {
  ExpectPasses("DesktopProgramChild.AModalWindowStaysInFrontOfTheWindowItWasOpenedFrom");
}

TEST_F(DesktopTest, AWindowWithoutCaptionHasItsBorderAndNoTitleBar) {
  ExpectPasses("DesktopProgramChild.AWindowWithoutCaptionHasItsBorderAndNoTitleBar");
}

// The child skips (and says why) where the window manager offers no resize; so does this case then. Under CI the
// child fails instead.
TEST_F(DesktopTest, AChooserGrownByItsFrameKeepsItsButtonsInView) {
  std::string skipped;
  ExpectChildPasses([&](std::string* out) {
    if (RunChild("DesktopProgramChild.AChooserGrownByItsFrameKeepsItsButtonsInView", out)) return true;
    if (out->find("[  SKIPPED ] 1 test") == std::string::npos || out->find("[  FAILED  ]") != std::string::npos)
      return false;
    skipped = *out;
    return true;
  });
  if (skipped.empty()) return;
  // What the child said when it skipped: the lines GoogleTest prints after "Skipped".
  const std::string mark = ": Skipped\n";
  const std::size_t at = skipped.find(mark);
  const std::size_t from = at == std::string::npos ? 0 : at + mark.size();
  const std::size_t to = skipped.find("[  SKIPPED ]", from);
  GTEST_SKIP() << skipped.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST_F(DesktopTest, AListNobodyClickedActsOnNoRow) {
  ExpectPasses("DesktopProgramChild.AListNobodyClickedActsOnNoRow");
}

TEST_F(DesktopTest, AClerksDayByKeyboard) {
  ExpectPasses("DesktopProgramChild.AClerksDayByKeyboard");
}

// Keys held as a hand holds them, while other programs keep the machine busy.
TEST_F(DesktopTest, AnEnterHeldInTheTellerAsksOnceWhenItIsLetGo) {
  ExpectPasses("DesktopTellerChild.AnEnterHeldInTheTellerAsksOnceWhenItIsLetGo");
}

TEST_F(DesktopTest, AnEnterLetGoAtAnotherProgramLeavesTheNextEnterAPress) {
  ExpectPasses("DesktopTellerChild.AnEnterLetGoAtAnotherProgramLeavesTheNextEnterAPress");
}

TEST_F(DesktopTest, TheMenuBarGivesTheKeysBackWhenAnotherProgramTakesThem) {
  ExpectPasses("DesktopProgramChild.TheMenuBarGivesTheKeysBackWhenAnotherProgramTakesThem");
}

// Keys pressed quickly, held past a long repeat delay, repeated and typed fast, on an idle and on a busy machine.
TEST_F(DesktopTest, AQuickEnterOnSimpanLeavesTheNextEnterAPress) {
  ExpectPasses("DesktopTellerChild.AQuickEnterOnSimpanLeavesTheNextEnterAPress");
}

TEST_F(DesktopTest, AnEnterOnSimpanLetGoAfter30MsLeavesTheNextEnterAPress) {
  ExpectPasses("DesktopTellerChild.AnEnterOnSimpanLetGoAfter30MsLeavesTheNextEnterAPress");
}

TEST_F(DesktopTest, AnEnterHeldPastALongRepeatDelayAsksOnceWhenItIsLetGo) {
  ExpectPasses("DesktopTellerChild.AnEnterHeldPastALongRepeatDelayAsksOnceWhenItIsLetGo");
}

TEST_F(DesktopTest, ABackSpaceHeldPastALongRepeatDelayDeletesManyLetters) {
  ExpectPasses("DesktopTellerChild.ABackSpaceHeldPastALongRepeatDelayDeletesManyLetters");
}

TEST_F(DesktopTest, AClickRightAfterEnterInTheTellerReachesItGreyedUnderTheQuestion) {
  ExpectPasses("DesktopTellerChild.AClickRightAfterEnterInTheTellerReachesItGreyedUnderTheQuestion");
}

TEST_F(DesktopTest, KeysHeldInASearchFieldRepeat) {
  ExpectPasses("DesktopTellerChild.KeysHeldInASearchFieldRepeat");
}

TEST_F(DesktopTest, DownHeldInAListMovesManyRows) {
  ExpectPasses("DesktopProgramChild.DownHeldInAListMovesManyRows");
}

TEST_F(DesktopTest, KeysTypedFastArriveWhole) {
  ExpectPasses("DesktopTellerChild.KeysTypedFastArriveWhole");
}

// A held key's repeats: where they may go, and however many pile up while the program is busy.
TEST_F(DesktopTest, AnEnterHeldOnSimpanRepeatsIntoItsQuestionAndAnswersNothing) {
  ExpectPasses("DesktopTellerChild.AnEnterHeldOnSimpanRepeatsIntoItsQuestionAndAnswersNothing");
}

TEST_F(DesktopTest, AnEnterHeldOnSimpanThroughAStallUnderItsQuestionAnswersNothing) {
  ExpectPasses("DesktopTellerChild.AnEnterHeldOnSimpanThroughAStallUnderItsQuestionAnswersNothing",
               kStallingChildLimitMs);
}

TEST_F(DesktopTest, AnEnterHeldInTheAmountFieldThroughAStallAsksOnceWhenItIsLetGo) {
  ExpectPasses("DesktopTellerChild.AnEnterHeldInTheAmountFieldThroughAStallAsksOnceWhenItIsLetGo",
               kStallingChildLimitMs);
}

TEST_F(DesktopTest, ABackSpaceHeldThroughAStallDeletesALetterForEveryRepeat) {
  ExpectPasses("DesktopTellerChild.ABackSpaceHeldThroughAStallDeletesALetterForEveryRepeat", kStallingChildLimitMs);
}

TEST_F(DesktopTest, ABackSpaceHeldAfterOneLetGoWhileTheKeysWereAwayDeletesALetterForEveryRepeat) {
  ExpectPasses("DesktopTellerChild.ABackSpaceHeldAfterOneLetGoWhileTheKeysWereAwayDeletesALetterForEveryRepeat");
}
TEST_F(DesktopTest, AnEnterPressedAtAnotherProgramAndHeldPastItsRepeatDelayAsksNothing) {
  ExpectPasses("DesktopTellerChild.AnEnterPressedAtAnotherProgramAndHeldPastItsRepeatDelayAsksNothing");
}

TEST_F(DesktopTest, AWindowWhoseEventsQtSetAnewIsAskedForTheKeymapAgain) {
  ExpectPasses("DesktopTellerChild.AWindowWhoseEventsQtSetAnewIsAskedForTheKeymapAgain");
}

TEST_F(DesktopTest, AWindowGettingTheKeysForTheFirstTimeWithAKeyHeldElsewhereHearsNothingOfIt) {
  ExpectPasses("DesktopProgramChild.AWindowGettingTheKeysForTheFirstTimeWithAKeyHeldElsewhereHearsNothingOfIt");
}

TEST_F(DesktopTest, AnEnterPressedAgainAtOnceAndHeldAnswersNothing) {
  ExpectPasses("DesktopTellerChild.AnEnterPressedAgainAtOnceAndHeldAnswersNothing");
}

TEST_F(DesktopTest, AKeyHeldWhenAClickOpensTheQuestionAnswersNothingAlsoWithAlt) {
  ExpectPasses("DesktopTellerChild.AKeyHeldWhenAClickOpensTheQuestionAnswersNothingAlsoWithAlt");
}

TEST_F(DesktopTest, AQuickEnterOnUpdateWithNoAmountIsRefusedAndEnterClosesTheBox) {
  ExpectPasses("DesktopProgramChild.AQuickEnterOnUpdateWithNoAmountIsRefusedAndEnterClosesTheBox");
}

TEST_F(DesktopTest, TheArrearsWindowShowsItsHeading) {
  ExpectPasses("DesktopArrearsChild.TheArrearsHeadingIsOnTheScreen");
}

// A desktop as small as the clerks' own.
class DesktopTest1366 : public DesktopTest {
 protected:
  QString Screen() const override { return "1366x768x24"; }
};

TEST_F(DesktopTest1366, AListScrolledToItsEndShowsItsLastRowAndItsScrollBarsDownArrow) {
  ExpectPasses("DesktopProgramChild.AListScrolledToItsEndShowsItsLastRowAndItsScrollBarsDownArrow");
}

TEST_F(DesktopTest1366, AnEnterWhosePressWentToAnotherProgramAsksNothingInTheTeller) {
  ExpectPasses("DesktopProgramChild.AnEnterWhosePressWentToAnotherProgramAsksNothingInTheTeller");
}

TEST_F(DesktopTest1366, TheMainWindowsCloseBoxUnderThePaymentWindowClosesNothing) {
  ExpectPasses("DesktopProgramChild.TheMainWindowsCloseBoxUnderThePaymentWindowClosesNothing");
}

TEST_F(DesktopTest1366, EveryKeyInThePaymentWindowsMenuBarIsTheBars) {
  ExpectPasses("DesktopProgramChild.EveryKeyInThePaymentWindowsMenuBarIsTheBars");
}

}  // namespace
