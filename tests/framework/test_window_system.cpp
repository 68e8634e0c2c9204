// The window system under the forms: creation by class, messages and their default handling, destruction order,
// menus, accelerators, timers, posted and quit messages, the MDI frame.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/window_system.h"

namespace {

// One message as Proc saw it: the window it was sent to, the message number and both parameters,
// stored unchanged so tests can compare them with packed values such as MAKELPARAM(300, 200).
struct Msg {
  Hwnd h;
  unsigned msg;
  WParam wp;
  LParam lp;
};
// Every message that reaches Proc, in arrival order, across all windows. SetUp clears it, and
// tests clear it again to keep only the messages of the step under test.
std::vector<Msg> gLog;
// A per-test hook. Returning true means handled: the value written through the LResult pointer is
// Proc's answer and default handling is skipped. Returning false passes the message on.
std::function<bool(Hwnd, unsigned, WParam, LParam, LResult*)> gHandler;

// Shared window procedure of all three registered classes. It logs before asking the hook, so a
// message the hook handles or refuses (a WM_CLOSE answered 0) still shows up in Count and Last.
LResult Proc(Hwnd h, unsigned msg, WParam wp, LParam lp) {
  gLog.push_back({h, msg, wp, lp});
  LResult r = 0;
  if (gHandler && gHandler(h, msg, wp, lp, &r)) return r;
  return WinDefWindowProc(h, msg, wp, lp);
}
// Walks the log backwards, so it returns the newest matching message, or nullptr if there is none.
// The pointer is into gLog, so a later logged message may move the vector's storage; read it
// before anything else is sent.
const Msg* Last(Hwnd h, unsigned msg) {
  for (auto it = gLog.rbegin(); it != gLog.rend(); ++it)
    if (it->h == h && it->msg == msg) return &*it;
  return nullptr;
}
// Counts matching entries over the whole log; the bool comparison adds 0 or 1 per message.
int Count(Hwnd h, unsigned msg) {
  int n = 0;
  for (const Msg& m : gLog) n += (m.h == h && m.msg == msg);
  return n;
}

class WindowSystem : public ::testing::Test {
 protected:
  // Runs once per suite, because a second registration of a name fails (ClassesRegisterOnce).
  // CS_FIN_MDIFRAME is what makes windows of FORM_WS_FRAME come out as WIN_MDI_FRAME.
  static void SetUpTestSuite() {
    WinRegisterClass("FORM_WS_TOP", Proc);
    WinRegisterClass("FORM_WS_FRAME", Proc, CS_HREDRAW | CS_VREDRAW | CS_FIN_MDIFRAME);
    WinRegisterClass("FORM_WS_CHILD", Proc);
  }
  void SetUp() override {
    gLog.clear();
    gHandler = nullptr;
  }
  // The hook is dropped first, so a lambda that captured a finished test's locals by reference is
  // never called by the destroy messages below. Windows the test already destroyed are skipped by
  // IsWindow, and pending deferred deletes are flushed so no widget outlives its test.
  void TearDown() override {
    gHandler = nullptr;
    for (Hwnd h : made)
      if (IsWindow(h)) WinDestroyWindow(h);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Creates a hidden top-level form at (10, 20), 300 by 200. Those numbers come back in the
  // WM_SIZE check and in the 200 - dy client height. It is recorded in made so TearDown destroys
  // it.
  Hwnd Top(const std::string& caption = "Top", Hwnd owner = 0, std::intptr_t data = 0) {
    Hwnd h = WinCreateWindow(WS_EX_CONTROLPARENT, "FORM_WS_TOP", caption, WS_OVERLAPPEDWINDOW, 10, 20, 300, 200,
                             owner, 0, data);
    made.push_back(h);
    return h;
  }
  std::vector<Hwnd> made;
};

TEST_F(WindowSystem, ClassesRegisterOnce) {
  EXPECT_TRUE(WinClassExists("FORM_WS_TOP"));
  EXPECT_FALSE(WinRegisterClass("FORM_WS_TOP", Proc));
  // An empty class name and a null procedure are both refused; the refused class is then unknown.
  EXPECT_FALSE(WinRegisterClass("", Proc));
  EXPECT_FALSE(WinRegisterClass("FORM_WS_NOPROC", nullptr));
  EXPECT_FALSE(WinClassExists("FORM_WS_NOPROC"));
}

TEST_F(WindowSystem, CreationSendsCreateWithTheDataThenSize) {
  std::intptr_t seen = 0;
  gHandler = [&](Hwnd, unsigned msg, WParam, LParam lp, LResult*) {
    // WM_CREATE's lParam points to a WinCreateStruct whose createParams is the last argument given
    // to WinCreateWindow: 4242 here.
    if (msg == WM_CREATE) seen = reinterpret_cast<const WinCreateStruct*>(lp)->createParams;
    return false;
  };
  Hwnd h = Top("Judul", 0, 4242);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(seen, 4242);
  ASSERT_GE(gLog.size(), 2u);
  // WM_CREATE must be the first message of all. The WM_SIZE found after it reports SIZE_RESTORED
  // with the width in the low word and the height in the high word.
  EXPECT_EQ(gLog[0].msg, WM_CREATE);
  const Msg* size = Last(h, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wp, static_cast<WParam>(SIZE_RESTORED));
  EXPECT_EQ(size->lp, MAKELPARAM(300, 200));
  EXPECT_EQ(WinGetWindowText(h), "Judul");
  WinSetWindowText(h, "Baru");
  EXPECT_EQ(WinGetWindowText(h), "Baru");
  EXPECT_EQ(WinGetClassName(h), "FORM_WS_TOP");
  EXPECT_EQ(WinKindOf(h), WIN_TOPLEVEL_FORM);
  EXPECT_FALSE(WinGetStyle(h) & WS_CHILD);
  // A new form stays hidden until WinShowWindow is called.
  EXPECT_FALSE(WinIsWindowVisible(h));
}

// Answering WM_CREATE with -1 makes WinCreateWindow return 0, yet the half-made window still gets
// exactly one WM_DESTROY. Its handle is taken from the first log entry, the WM_CREATE; the
// empty-log guard keeps the index valid.
TEST_F(WindowSystem, CreateAnswerMinusOneFailsTheCreation) {
  gHandler = [&](Hwnd, unsigned msg, WParam, LParam, LResult* r) {
    if (msg != WM_CREATE) return false;
    *r = -1;
    return true;
  };
  Hwnd h = Top();
  EXPECT_EQ(h, 0);
  EXPECT_EQ(Count(gLog.empty() ? 0 : gLog[0].h, WM_DESTROY), 1);
}

TEST_F(WindowSystem, ControlsLiveInTheFormAndReportToIt) {
  Hwnd form = Top();
  Hwnd edit = WinCreateWindow(WS_EX_CLIENTEDGE, "Edit", "teks", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 6, 100, 20,
                              form, 77, 0);
  ASSERT_TRUE(IsWindow(edit));
  // The control's widget sits in the form's client widget, not in the form widget itself, but
  // WinGetParent still answers the form. The control id 77 travels in the menu argument of
  // WinCreateWindow.
  EXPECT_EQ(WinWidget(edit)->parentWidget(), WinClientWidget(form));
  EXPECT_EQ(WinGetParent(edit), form);
  EXPECT_EQ(WinGetDlgItem(form, 77), edit);
  EXPECT_EQ(WinGetDlgCtrlID(edit), 77);
  EXPECT_TRUE(WinGetStyle(edit) & WS_CHILD);
  EXPECT_EQ(WinGetWindowText(edit), "teks");
  WinRect r = WinGetWindowRect(edit);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.width(), 100);
  EXPECT_EQ(WinChildWindows(form), std::vector<Hwnd>{edit});
  // An unregistered class name fails creation with handle 0.
  EXPECT_EQ(WinCreateWindow(0, "NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, form, 1, 0), 0);
}

TEST_F(WindowSystem, DestroySendsDestroyParentFirstThenHandlesAreGone) {
  Hwnd form = Top();
  Hwnd owned = Top("Owned", form);
  EXPECT_EQ(WinGetOwner(owned), form);
  // A QLineEdit made directly in Qt gets a handle from WinHandle. WinSetWindowProc routes its
  // messages through Proc, so its WM_DESTROY is logged too.
  auto* e = new QLineEdit(WinClientWidget(form));
  Hwnd edit = WinHandle(e);
  WinSetWindowProc(edit, Proc);
  // Creation messages are dropped so that order holds only the destroys.
  gLog.clear();
  EXPECT_TRUE(WinDestroyWindow(form));
  std::vector<Hwnd> order;
  for (const Msg& m : gLog)
    if (m.msg == WM_DESTROY) order.push_back(m.h);
  // Owned windows go first, then the form itself, then its children. Once gone, each handle is
  // invalid and a second WinDestroyWindow returns false.
  EXPECT_EQ(order, (std::vector<Hwnd>{owned, form, edit}));
  for (Hwnd h : {form, owned, edit}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(WinDestroyWindow(form));
}

TEST_F(WindowSystem, CloseEventAsksTheFormWhichMayRefuse) {
  Hwnd form = Top();
  // The form is shown so that close() really produces a close event to ask about.
  WinShowWindow(form, SW_SHOW);
  gHandler = [&](Hwnd, unsigned msg, WParam, LParam, LResult* r) {
    if (msg != WM_CLOSE) return false;
    *r = 0;   // refused: not passed to the default handling
    return true;
  };
  WinWidget(form)->close();
  EXPECT_TRUE(IsWindow(form));
  EXPECT_EQ(Count(form, WM_CLOSE), 1);
  gHandler = nullptr;
  // Without the hook, WM_CLOSE reaches the default handling, which destroys the form.
  WinWidget(form)->close();
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(WindowSystem, ActivationIsReported) {
  Hwnd a = Top("A"), b = Top("B");
  WinShowWindow(a, SW_SHOW);
  WinShowWindow(b, SW_SHOW);
  // Pending show events are handled before the log is cleared, so only the activation switch below
  // is recorded.
  QCoreApplication::processEvents();
  gLog.clear();
  QApplication::setActiveWindow(WinWidget(a));
  const Msg* act = Last(a, WM_ACTIVATE);
  ASSERT_NE(act, nullptr);
  // The newly active form gets WA_ACTIVE and focus; the form that lost activation gets
  // WA_INACTIVE.
  EXPECT_EQ(act->wp, static_cast<WParam>(WA_ACTIVE));
  EXPECT_NE(Last(a, WM_SETFOCUS), nullptr);
  const Msg* deact = Last(b, WM_ACTIVATE);
  ASSERT_NE(deact, nullptr);
  EXPECT_EQ(deact->wp, static_cast<WParam>(WA_INACTIVE));
  EXPECT_EQ(WinGetActiveWindow(), a);
}

TEST_F(WindowSystem, FrameMenuCommandsAndStates) {
  Hwnd frame = WinCreateWindow(0, "FORM_WS_FRAME", "Kelvora", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, 0);
  made.push_back(frame);
  ASSERT_EQ(WinKindOf(frame), WIN_MDI_FRAME);
  HMenu bar = WinCreateMenu();
  HMenu file = WinCreatePopupMenu();
  HMenu month = WinCreatePopupMenu();
  EXPECT_TRUE(WinAppendMenu(file, MF_STRING, 6001, "Rubah Password"));
  EXPECT_TRUE(WinAppendMenu(file, MF_SEPARATOR, 0, ""));
  EXPECT_TRUE(WinAppendMenu(file, MF_STRING | MF_GRAYED, 6002, "BackUp"));
  EXPECT_TRUE(WinAppendMenu(month, MF_STRING | MF_CHECKED, 6025, "Juli"));
  // For MF_POPUP, the id argument carries the submenu's handle. The count of 4 for file includes
  // the separator and the popup item.
  EXPECT_TRUE(WinAppendMenu(file, MF_POPUP, static_cast<std::uintptr_t>(month), "Bulan"));
  EXPECT_TRUE(WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(file), "File"));
  EXPECT_TRUE(WinSetMenu(frame, bar));
  EXPECT_EQ(WinGetMenu(frame), bar);
  EXPECT_EQ(WinGetMenuItemCount(file), 4);
  EXPECT_EQ(WinGetSubMenu(bar, 0), file);
  // On a frame, WinSetMenu puts the menu into the QMainWindow's menu bar.
  EXPECT_NE(static_cast<QMainWindow*>(WinWidget(frame))->menuBar(), nullptr);

  QAction* a = WinMenuAction(frame, 6001);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Rubah Password");
  a->trigger();
  const Msg* cmd = Last(frame, WM_COMMAND);
  ASSERT_NE(cmd, nullptr);
  // A menu command arrives as WM_COMMAND with the id in the low word, 0 in the high word and
  // lParam 0. Accelerators differ only in a high word of 1.
  EXPECT_EQ(cmd->wp, MAKEWPARAM(6001, 0));
  EXPECT_EQ(cmd->lp, 0);

  EXPECT_FALSE(WinMenuAction(frame, 6002)->isEnabled());
  EXPECT_TRUE(WinMenuAction(frame, 6025)->isChecked());
  // WinCheckMenuItem and WinEnableMenuItem return the previous state flag, or -1 for an id the
  // menu does not hold. Lookups by command also search nested popups, so asking bar reaches 6025
  // inside month.
  EXPECT_EQ(WinCheckMenuItem(bar, 6025, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_FALSE(WinMenuAction(frame, 6025)->isChecked());
  EXPECT_EQ(WinEnableMenuItem(bar, 6002, MF_ENABLED), static_cast<int>(MF_GRAYED));
  EXPECT_TRUE(WinMenuAction(frame, 6002)->isEnabled());
  EXPECT_EQ(WinGetMenuString(bar, 6025, MF_BYCOMMAND), "Juli");
  EXPECT_EQ(WinCheckMenuItem(bar, 9999, MF_CHECKED), -1);
  // Destroying the bar detaches it from the frame and destroys its drop-downs with it, so month
  // then answers -1.
  EXPECT_TRUE(WinDestroyMenu(bar));
  EXPECT_EQ(WinGetMenu(frame), 0);
  EXPECT_EQ(WinGetMenuItemCount(month), -1);
}

TEST_F(WindowSystem, TopLevelMenuBarSitsAboveTheClientArea) {
  Hwnd form = Top();
  HMenu bar = WinCreateMenu();
  HMenu pop = WinCreatePopupMenu();
  WinAppendMenu(pop, MF_STRING, 6001, "Setting Struk\tF8");
  WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(pop), "Fungsi Aksi");
  WinSetMenu(form, bar);
  int dx = 0, dy = 0;
  // dy is the height the menu bar takes. The window keeps its 200 height, so the client area loses
  // dy (bottom = 200 - dy) and the client widget is pushed down by exactly dy.
  WinNonClientExtent(form, &dx, &dy);
  EXPECT_GT(dy, 0);
  EXPECT_EQ(WinGetClientRect(form).bottom, 200 - dy);
  EXPECT_EQ(WinClientWidget(form)->y(), dy);
}

// A form's menu goes with the form: the bar, its drop-downs and the drop-downs inside them leave the menu table, and
// every menu wrapper given one of their handles answers as for a menu that never was. A menu taken off the form or
// replaced before stays the caller's.
TEST_F(WindowSystem, ADestroyedFormTakesItsMenuWithIt) {
  struct Case {
    const char* what;
    const char* cls;
  };
  const Case cases[] = {{"a top-level form", "FORM_WS_TOP"}, {"the frame", "FORM_WS_FRAME"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted relative to the start, since other tests may leave menus behind.
    const int before = WinMenuCount();
    Hwnd form = WinCreateWindow(0, c.cls, "Menu", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0);
    made.push_back(form);
    ASSERT_TRUE(IsWindow(form));
    HMenu bar = WinCreateMenu();
    HMenu file = WinCreatePopupMenu();
    HMenu laporan = WinCreatePopupMenu();
    HMenu bulan = WinCreatePopupMenu();
    ASSERT_TRUE(WinAppendMenu(file, MF_STRING, 6001, "Rubah Password"));
    ASSERT_TRUE(WinAppendMenu(file, MF_SEPARATOR, 0, ""));
    ASSERT_TRUE(WinAppendMenu(laporan, MF_STRING, 6020, "Laporan Keuangan Sekolah"));
    ASSERT_TRUE(WinAppendMenu(bulan, MF_STRING | MF_CHECKED, 6025, "Juli"));
    ASSERT_TRUE(WinAppendMenu(laporan, MF_POPUP, static_cast<std::uintptr_t>(bulan), "Bulan"));
    ASSERT_TRUE(WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(file), "File"));
    ASSERT_TRUE(WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(laporan), "Laporan"));
    ASSERT_TRUE(WinSetMenu(form, bar));
    // A menu that was on the form and was replaced, and a context menu of the form's: neither is the form's menu.
    HMenu old = WinCreateMenu();
    HMenu context = WinCreatePopupMenu();
    ASSERT_TRUE(WinAppendMenu(context, MF_STRING, 6050, "Hapus"));
    Hwnd other = Top("Lain");
    ASSERT_TRUE(WinSetMenu(other, old));
    // Setting 0 takes old off the form without destroying it; it stays in the table as the
    // caller's.
    ASSERT_TRUE(WinSetMenu(other, 0));
    // Six new menus: bar, file, laporan, bulan, old and context.
    EXPECT_EQ(WinMenuCount(), before + 6);

    EXPECT_TRUE(WinDestroyWindow(form));
    // Deferred deletes are flushed so widget-side cleanup is done before the table is counted;
    // only old and context may remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinMenuCount(), before + 2);
    EXPECT_EQ(WinGetMenu(form), 0);
    for (HMenu m : {bar, file, laporan, bulan}) {
      EXPECT_EQ(WinGetMenuItemCount(m), -1);
      if (WinGetMenuItemCount(m) != -1) continue;   // still there: nothing below can hold (and no menu is shown)
      EXPECT_EQ(WinGetSubMenu(m, 0), 0);
      EXPECT_EQ(WinGetMenuString(m, 0, MF_BYPOSITION), "");
      EXPECT_EQ(WinGetMenuState(m, 0, MF_BYPOSITION), 0xFFFFFFFFu);
      EXPECT_EQ(WinCheckMenuItem(m, 6025, MF_CHECKED), -1);
      EXPECT_EQ(WinEnableMenuItem(m, 6001, MF_GRAYED), -1);
      EXPECT_FALSE(WinAppendMenu(m, MF_STRING, 6099, "Baru"));
      EXPECT_FALSE(WinSetMenu(other, m));
      EXPECT_EQ(WinTrackPopupMenu(m, TPM_RETURNCMD, 0, 0, other), 0);
      EXPECT_FALSE(WinDestroyMenu(m));
    }
    EXPECT_EQ(WinMenuCount(), before + 2);
    EXPECT_EQ(WinGetMenu(other), 0);
    // What was not the form's menu is still there, and goes when it is destroyed.
    EXPECT_EQ(WinGetMenuItemCount(context), 1);
    EXPECT_EQ(WinGetMenuItemCount(old), 0);
    EXPECT_TRUE(WinDestroyMenu(context));
    EXPECT_TRUE(WinDestroyMenu(old));
    WinDestroyWindow(other);
    // Both leftovers destroyed and other gone, the table is back to its starting count.
    EXPECT_EQ(WinMenuCount(), before);
  }
}

TEST_F(WindowSystem, AcceleratorTableTranslatesMatchingKeys) {
  Hwnd form = Top();
  // The second entry needs Shift: with the first boolean of WinTranslateAccelerator false, F1 does
  // not match, and with it true, it does.
  WinAccel table[] = {{FVIRTKEY, VK_F9, 6002}, {FVIRTKEY | FSHIFT, VK_F1, 6005}};
  std::intptr_t acc = WinCreateAcceleratorTable(table, 2);
  EXPECT_TRUE(WinTranslateAccelerator(form, acc, VK_F9, false, false, false));
  // High word 1 marks a command that came from an accelerator.
  EXPECT_EQ(Last(form, WM_COMMAND)->wp, MAKEWPARAM(6002, 1));
  EXPECT_FALSE(WinTranslateAccelerator(form, acc, VK_F1, false, false, false));
  EXPECT_TRUE(WinTranslateAccelerator(form, acc, VK_F1, true, false, false));
  EXPECT_TRUE(WinDestroyAcceleratorTable(acc));
  // A destroyed table translates nothing, even a key it used to match.
  EXPECT_FALSE(WinTranslateAccelerator(form, acc, VK_F9, false, false, false));
}

// Every call of OnTick, as (window, timer id), cleared by the test that uses it.
std::vector<std::pair<Hwnd, std::uintptr_t>> gTicks;
void OnTick(Hwnd h, unsigned msg, std::uintptr_t id, std::uint32_t) {
  EXPECT_EQ(msg, WM_TIMER);
  gTicks.emplace_back(h, id);
}

TEST_F(WindowSystem, TimersTickAsMessagesOrCallbacksAndEndWithTheirWindow) {
  gTicks.clear();
  Hwnd form = Top();
  // A window timer keeps the id it was given. WinFireTimer delivers a tick at once, without
  // waiting 500 ms, as WM_TIMER with the id in wParam.
  EXPECT_EQ(WinSetTimer(form, 7, 500, nullptr), 7u);
  EXPECT_TRUE(WinFireTimer(form, 7));
  EXPECT_EQ(Last(form, WM_TIMER)->wp, 7u);
  // A timer with no window and a callback gets a nonzero id chosen for it. Its ticks call OnTick
  // with window 0 and that id instead of sending a message.
  unsigned thread = WinSetTimer(0, 0, 200, OnTick);
  EXPECT_NE(thread, 0u);
  EXPECT_TRUE(WinFireTimer(0, thread));
  ASSERT_EQ(gTicks.size(), 1u);
  EXPECT_EQ(gTicks[0], std::make_pair(Hwnd(0), std::uintptr_t(thread)));
  EXPECT_TRUE(WinKillTimer(0, thread));
  EXPECT_FALSE(WinFireTimer(0, thread));
  // Destroying the window ends its timers, and a timer cannot be set on a dead handle (0
  // returned).
  WinDestroyWindow(form);
  EXPECT_FALSE(WinFireTimer(form, 7));
  EXPECT_EQ(WinSetTimer(form, 8, 10, nullptr), 0u);
}

TEST_F(WindowSystem, PostedMessagesArriveLaterIfTheWindowLives) {
  Hwnd a = Top(), b = Top();
  EXPECT_TRUE(WinPostMessage(a, WM_USER + 5, 1, 2));
  EXPECT_TRUE(WinPostMessage(b, WM_USER + 5, 3, 4));
  WinDestroyWindow(b);
  // Posting only queues. Nothing arrives until the event loop runs, and a message for a window
  // destroyed meanwhile is dropped.
  EXPECT_EQ(Count(a, WM_USER + 5), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Count(a, WM_USER + 5), 1);
  EXPECT_EQ(Count(b, WM_USER + 5), 0);
}

TEST_F(WindowSystem, QuitEndsTheInnermostLoopOnly) {
  Hwnd outer = Top(), inner = Top();
  bool innerEndedByQuit = false;
  // Runs inside the outer loop started below. It queues the quit, then runs an inner loop that the
  // quit ends (true) while inner still exists. Destroying outer afterwards ends the outer loop
  // with false.
  QMetaObject::invokeMethod(
      qApp, [&]() {
        QMetaObject::invokeMethod(
            qApp, [&]() { WinPostQuitMessage(5); }, Qt::QueuedConnection);
        innerEndedByQuit = WinRunLoopWhileWindow(inner);
        EXPECT_TRUE(IsWindow(inner));
        WinDestroyWindow(outer);   // ends the outer loop
      },
      Qt::QueuedConnection);
  EXPECT_FALSE(WinRunLoopWhileWindow(outer));
  EXPECT_TRUE(innerEndedByQuit);
  // The code given to WinPostQuitMessage is kept after the loop it ended.
  EXPECT_EQ(WinQuitCode(), 5);
}

TEST_F(WindowSystem, MdiChildrenInTheFrameClient) {
  Hwnd frame = WinCreateWindow(0, "FORM_WS_FRAME", "Kelvora", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, 0);
  made.push_back(frame);
  // An MDICLIENT child of the frame gets an MDI area; its size is left at 0 here and set by the
  // frame's WM_SIZE.
  Hwnd client = WinCreateWindow(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                                1000, 0);
  ASSERT_NE(WinMdiArea(client), nullptr);
  EXPECT_EQ(WinGetParent(client), frame);
  WinShowWindow(frame, SW_SHOWMAXIMIZED);
  // The frame's default size handling fills its client area with the MDI client.
  WinSendMessage(frame, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(WinGetWindowRect(client).width(), WinGetClientRect(frame).right);
  // WS_EX_MDICHILD with the MDI client as parent makes the form a sub-window in the area. The
  // control id 55 still answers WinGetDlgCtrlID.
  Hwnd child = WinCreateWindow(WS_EX_MDICHILD, "FORM_WS_TOP", "Data Siswa", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                               client, 55, 0);
  ASSERT_EQ(WinKindOf(child), WIN_MDI_CHILD);
  EXPECT_EQ(WinGetDlgCtrlID(child), 55);
  EXPECT_EQ(WinGetParent(child), client);
  EXPECT_EQ(WinGetClientRect(child).right, WinClientWidget(child)->width());
  WinShowWindow(child, SW_SHOWMAXIMIZED);
  // Events are processed so the maximize and the activation reach the child's procedure before the
  // checks.
  QCoreApplication::processEvents();
  EXPECT_TRUE(WinIsZoomed(child));
  EXPECT_EQ(WinMdiActiveChild(client), child);
  const Msg* size = Last(child, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wp, static_cast<WParam>(SIZE_MAXIMIZED));
  EXPECT_EQ(Last(child, WM_ACTIVATE)->wp, static_cast<WParam>(WA_ACTIVE));
  // The sub-window's close button asks the form.
  WinWidget(child)->close();
  EXPECT_FALSE(IsWindow(child));
  // The frame takes its MDI children with it.
  Hwnd second = WinCreateWindow(WS_EX_MDICHILD, "FORM_WS_TOP", "Two", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, client, 56,
                                0);
  // Only the destroys of the frame's teardown are kept, so Count sees second's single WM_DESTROY.
  gLog.clear();
  WinDestroyWindow(frame);
  EXPECT_EQ(Count(second, WM_DESTROY), 1);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_FALSE(IsWindow(client));
}

TEST_F(WindowSystem, EnableShowAndFocus) {
  Hwnd form = Top();
  auto* e = new QLineEdit(WinClientWidget(form));
  Hwnd edit = WinHandle(e);
  // WinEnableWindow returns whether the window was disabled before: false when disabling an
  // enabled form, true when re-enabling it. Disabling the form disables its child as well.
  EXPECT_FALSE(WinEnableWindow(form, false));
  EXPECT_FALSE(WinIsWindowEnabled(form));
  EXPECT_FALSE(WinIsWindowEnabled(edit));
  EXPECT_TRUE(WinEnableWindow(form, true));
  // WinShowWindow likewise returns the previous visibility: false when showing a hidden form, true
  // when hiding a shown one.
  EXPECT_FALSE(WinShowWindow(form, SW_SHOWNORMAL));
  EXPECT_TRUE(WinIsWindowVisible(form));
  // The shown window is made ready before the focus is set, so WinGetFocus can report the edit.
  QCoreApplication::processEvents();
  WinSetFocus(edit);
  EXPECT_EQ(WinGetFocus(), edit);
  EXPECT_TRUE(WinShowWindow(form, SW_HIDE));
  EXPECT_FALSE(WinIsWindowVisible(form));
}

// True only if all four edges match.
bool SameRect(const WinRect& r, int left, int top, int right, int bottom) {
  return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}
// The left button pressed at a point of the screen, the pointer moved to another and let go there.
void DragOnScreen(QWidget* window, QPoint from, QPoint to) {
  QWindow* w = window->windowHandle();
  QTest::mousePress(w, Qt::LeftButton, {}, from - window->geometry().topLeft());
  QTest::mouseMove(w, to - window->geometry().topLeft());
  QTest::mouseRelease(w, Qt::LeftButton, {}, to - window->geometry().topLeft());
  QCoreApplication::processEvents();
}

// A form whose styles give no caption gets no title bar from the desktop (an undecorated window, still a dialog of
// its owner). The sizing border its styles ask for is drawn around its client area, which keeps the size and place
// it was given, and a drag of that border resizes the window as the operator drags it.
TEST_F(WindowSystem, AFormWithoutCaptionHasASizingBorderOfItsOwn) {
  Hwnd owner = Top();
  Hwnd form = WinCreateWindow(WS_EX_CONTROLPARENT, "FORM_WS_TOP", "Form4", WS_POPUP | WS_THICKFRAME | WS_SYSMENU, 40,
                              50, 300, 200, owner, 0, 0);
  made.push_back(form);
  QWidget* window = WinWidget(form);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->windowType(), Qt::Dialog);
  EXPECT_FALSE(WinWidget(owner)->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(SameRect(WinGetClientRect(form), 0, 0, 300, 200));
  // The client area keeps its place at (40, 50) and its size of 300 by 200. A 4-pixel sizing
  // border around it gives 40 - 4 = 36 and 40 + 300 + 4 = 344 across, and 46 and 254 down.
  EXPECT_TRUE(SameRect(WinGetWindowRect(form), 36, 46, 344, 254));
  EXPECT_EQ(WinClientWidget(form)->mapToGlobal(QPoint(0, 0)), QPoint(40, 50));
  WinShowWindow(owner, SW_SHOWNORMAL);
  WinShowWindow(form, SW_SHOWNORMAL);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->windowHandle()->transientParent(), WinWidget(owner)->windowHandle());

  // The bottom right corner, 40 to the right and 30 down.
  DragOnScreen(window, QPoint(342, 252), QPoint(382, 282));
  EXPECT_TRUE(SameRect(WinGetWindowRect(form), 36, 46, 384, 284));
  EXPECT_TRUE(SameRect(WinGetClientRect(form), 0, 0, 340, 230));
  ASSERT_NE(Last(form, WM_SIZE), nullptr);
  EXPECT_EQ(Last(form, WM_SIZE)->lp, MAKELPARAM(340, 230));
  // The left edge, 20 to the left: the window grows that way.
  DragOnScreen(window, QPoint(37, 150), QPoint(17, 150));
  EXPECT_TRUE(SameRect(WinGetWindowRect(form), 16, 46, 384, 284));
  EXPECT_EQ(Last(form, WM_SIZE)->lp, MAKELPARAM(360, 230));
  // Inside the border the client area has the mouse: a drag there resizes nothing.
  DragOnScreen(window, QPoint(45, 150), QPoint(25, 150));
  EXPECT_TRUE(SameRect(WinGetWindowRect(form), 16, 46, 384, 284));
}

// Styles changed later change the frame at once, as the window system redraws a window's frame for new styles: the
// caption taken away takes the desktop's title bar with it and leaves the border the styles give (a dialog frame,
// not for sizing); given back, the title bar is there again. The client area stays where it is, at its size.
TEST_F(WindowSystem, ChangedStylesChangeTheFrame) {
  Hwnd form = Top();
  WinShowWindow(form, SW_SHOWNORMAL);
  QCoreApplication::processEvents();
  QWidget* window = WinWidget(form);
  const QPoint client = WinClientWidget(form)->mapToGlobal(QPoint(0, 0));
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);

  WinSetStyle(form, WS_POPUP | WS_DLGFRAME | WS_SYSMENU);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(WinIsWindowVisible(form));
  EXPECT_EQ(WinClientWidget(form)->mapToGlobal(QPoint(0, 0)), client);
  EXPECT_TRUE(SameRect(WinGetClientRect(form), 0, 0, 300, 200));
  const WinRect framed = WinGetWindowRect(form);
  // The dialog frame is 3 pixels on each side of the 300 by 200 client area.
  EXPECT_TRUE(SameRect(framed, client.x() - 3, client.y() - 3, client.x() + 303, client.y() + 203));
  // A drag on the dialog frame leaves the rectangle unchanged, because WS_DLGFRAME gives no sizing
  // border.
  DragOnScreen(window, QPoint(framed.left + 1, client.y() + 100), QPoint(framed.left - 29, client.y() + 100));
  EXPECT_TRUE(SameRect(WinGetWindowRect(form), framed.left, framed.top, framed.right, framed.bottom));

  WinSetStyle(form, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(WinIsWindowVisible(form));
  EXPECT_EQ(WinClientWidget(form)->mapToGlobal(QPoint(0, 0)), client);
  EXPECT_TRUE(SameRect(WinGetClientRect(form), 0, 0, 300, 200));
}

}  // namespace
