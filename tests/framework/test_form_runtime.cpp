// The form runtime: modal and modeless showing, owners, closing, Esc and Tab in the loop, resize rules, the control
// subclass behaviour and the clean-up on destruction.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <source_location>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/globals.h"
#include "framework/window_system.h"
#include "platform/seams.h"
#include "support/fixtures.h"
#include "support/operator.h"

using fintest::KeysOf;

namespace {

struct Msg {
  Hwnd h;
  unsigned msg;
  WParam wp;
  LParam lp;
};
std::vector<Msg> gLog;        // messages that reached the test forms
std::vector<Msg> gCtlLog;     // messages that reached the test controls' subclass procedure
std::function<bool(Hwnd, unsigned, WParam, LParam, LResult*)> gHandler;     // a test's own form handling
std::function<bool(Hwnd, unsigned, WParam, LParam, LResult*)> gCtlHandler;  // a test's own control handling
std::function<void(Hwnd)> gCreateControls;
std::map<std::string, FrmForm*> gByClass;

LResult TestWndProc(Hwnd h, unsigned msg, WParam wp, LParam lp) {
  gLog.push_back({h, msg, wp, lp});
  LResult r = 0;
  if (gHandler && gHandler(h, msg, wp, lp, &r)) return r;
  FrmForm* f = gByClass[WinGetClassName(h)];
  if (f && FrmFormMessage(*f, h, msg, wp, lp, &r)) return r;
  return WinDefWindowProc(h, msg, wp, lp);
}
LResult TestCtlProc(Hwnd h, unsigned msg, WParam wp, LParam lp) {
  gCtlLog.push_back({h, msg, wp, lp});
  LResult r = 0;
  if (gCtlHandler && gCtlHandler(h, msg, wp, lp, &r)) return r;
  return FrmControlMessage(h, msg, wp, lp);
}
void TestCreateControls(Hwnd form) {
  if (gCreateControls) gCreateControls(form);
}

Hwnd gTopWin = 0, gModalWin = 0, gInnerWin = 0, gFrameWin = 0, gMdiWin = 0;
int gMdiId = 1234;
FrmForm gTop = {.name = "TTOP", .wndProc = TestWndProc, .window = &gTopWin, .createControls = TestCreateControls,
                .caption = "Top", .style = WS_OVERLAPPEDWINDOW, .width = 300, .height = 200};
FrmForm gModal = {.name = "TMODAL", .wndProc = TestWndProc, .window = &gModalWin,
                  .createControls = TestCreateControls, .caption = "Modal", .style = WS_OVERLAPPEDWINDOW,
                  .width = 200, .height = 100};
FrmForm gInner = {.name = "TINNER", .wndProc = TestWndProc, .window = &gInnerWin,
                  .createControls = TestCreateControls, .caption = "Inner", .style = WS_OVERLAPPEDWINDOW,
                  .width = 150, .height = 80};
FrmForm gFrame = {.name = "TFRAME", .wndProc = TestWndProc, .window = &gFrameWin, .caption = "Frame",
                  .style = WS_OVERLAPPEDWINDOW, .width = 600, .height = 400, .kind = FRM_MDIFRAME};
FrmForm gMdi = {.name = "TMDI", .wndProc = TestWndProc, .window = &gMdiWin, .createControls = TestCreateControls,
                .caption = "List", .style = WS_OVERLAPPEDWINDOW | WS_CHILD, .width = 300, .height = 200,
                .x = 0, .y = 0, .kind = FRM_MDICHILD, .mdiId = &gMdiId};
// An MDI child without a Close command, as the welcome window.
Hwnd gFixedWin = 0;
FrmForm gFixed = {.name = "TFIXED", .wndProc = TestWndProc, .window = &gFixedWin, .caption = "Tetap",
                  .style = WS_CHILD, .width = 300, .height = 200, .x = 0, .y = 0, .kind = FRM_MDICHILD,
                  .mdiId = &gMdiId, .classStyle = CS_DBLCLKS | CS_NOCLOSE};

void ProcessEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void Activate(Hwnd form) {
  QWidget* w = WinWidget(form)->window();
  w->show();
  QApplication::setActiveWindow(w);
  QCoreApplication::processEvents();
}

// A widget of ours made a control of `form`: handle, id, record and the test subclass procedure.
Hwnd AddControl(Hwnd form, QWidget* w, int id, QRect r, const std::string& rule = "", int selectAll = 0) {
  w->setParent(WinClientWidget(form));
  w->setGeometry(r);
  w->show();
  Hwnd h = WinHandle(w);
  WinInfoOf(h)->id = id;
  WindowData* d = FrmInitControl(h, 1, 0, std::string(), 0, 0, 0, 0, 0, 0, -1, TestCtlProc, rule, 0);
  d->selectAllOnFocus = selectAll;
  return h;
}

// The ways a modal form is closed: by its own code, by its close box, by the system menu's Close.
const std::function<void(Hwnd)> kClosers[] = {
    [](Hwnd form) { FrmClose(form, 0); },
    [](Hwnd form) { WinWidget(form)->close(); },
    [](Hwnd form) { WinSendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0); },
};

int Count(const std::vector<Msg>& log, Hwnd h, unsigned msg) {
  int n = 0;
  for (const Msg& m : log)
    if (m.h == h && m.msg == msg) ++n;
  return n;
}
const Msg* Last(const std::vector<Msg>& log, Hwnd h, unsigned msg) {
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->h == h && it->msg == msg) return &*it;
  return nullptr;
}

class FormRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FrmForm* f : {&gTop, &gModal, &gInner, &gFrame, &gMdi, &gFixed}) gByClass[FrmClassName(*f)] = f;
    gLog.clear();
    gCtlLog.clear();
    gHandler = nullptr;
    gCtlHandler = nullptr;
    gCreateControls = nullptr;
    gFormResult = 0;
  }
  void TearDown() override {
    FrmSetModalHook({});
    gHandler = nullptr;
    gCtlHandler = nullptr;
    for (Hwnd* w : {&gInnerWin, &gModalWin, &gMdiWin, &gFixedWin, &gTopWin, &gFrameWin})
      if (IsWindow(*w)) WinDestroyWindow(*w);
    ProcessEvents();
    EXPECT_EQ(gTopWin, 0);
    EXPECT_EQ(gFrameWin, 0);
    gFormResult = 0;
  }
  // A frame with an MDI client (a QMdiArea of ours) filling it.
  Hwnd MakeFrame() {
    Hwnd frame = FrmCreateForm(gFrame, 0, 0);
    auto* area = new QMdiArea(WinClientWidget(frame));
    Hwnd client = WinHandle(area);
    WinInfoOf(client)->id = 1000;
    WinWatchWindow(client);
    WinShowWindow(frame, SW_SHOWMAXIMIZED);
    area->setGeometry(WinClientWidget(frame)->rect());
    area->show();
    mdiClient = client;
    return frame;
  }
  Hwnd mdiClient = 0;
};

// ---------------------------------------------------------------------------------------------------------------
TEST_F(FormRuntime, ModalFormDisablesOwnerAndReturnsResultOnce) {
  std::intptr_t top = FrmShowForm(gTop, 0, 0, 77);
  ASSERT_EQ(top, gTopWin);
  EXPECT_EQ(gFormResult, 77);   // the Show routine set it; a modeless show leaves it
  bool ownerDisabledDuringLoop = false;
  FrmSetModalHook([&](Hwnd form) {
    ASSERT_EQ(form, gModalWin);
    ownerDisabledDuringLoop = !WinIsWindowEnabled(gTopWin);
    EXPECT_EQ(FrmDataOf(form)->owner, gTopWin);
    EXPECT_EQ(FrmDataOf(form)->isModal, 1);
    FrmClose(form, 42);
  });
  std::intptr_t r = FrmShowForm(gModal, gTopWin, 1, 5);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(gFormResult, 0);
  EXPECT_TRUE(ownerDisabledDuringLoop);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
  EXPECT_EQ(gModalWin, 0);
}

TEST_F(FormRuntime, NestedModalFormsEachDisableTheirOwner) {
  FrmShowForm(gTop, 0, 0, 0);
  std::vector<std::string> steps;
  std::intptr_t innerResult = -1;
  FrmSetModalHook([&](Hwnd form) {
    if (form == gModalWin) {
      steps.push_back("outer");
      EXPECT_FALSE(WinIsWindowEnabled(gTopWin));
      innerResult = FrmShowForm(gInner, gModalWin, 1, 0);
      EXPECT_TRUE(WinIsWindowEnabled(gModalWin));   // given back when the inner form closed
      EXPECT_FALSE(WinIsWindowEnabled(gTopWin));    // still held by the outer form
      FrmClose(gModalWin, 9);
    } else if (form == gInnerWin) {
      steps.push_back("inner");
      EXPECT_FALSE(WinIsWindowEnabled(gModalWin));
      EXPECT_FALSE(WinIsWindowEnabled(gTopWin));
      EXPECT_EQ(FrmDataOf(form)->owner, gModalWin);
      FrmClose(form, 7);
    }
  });
  std::intptr_t r = FrmShowForm(gModal, gTopWin, 1, 0);
  EXPECT_EQ(innerResult, 7);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(gFormResult, 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
}

TEST_F(FormRuntime, ClosingThroughTheWindowGivesTheShowParameterBack) {
  FrmShowForm(gTop, 0, 0, 0);
  Hwnd modal = 0;
  FrmSetModalHook([&](Hwnd form) {
    modal = form;
    EXPECT_FALSE(WinIsWindowEnabled(gTopWin));
    WinWidget(form)->close();   // the close box: WM_CLOSE, owner given back, form destroyed
  });
  std::intptr_t r = FrmShowForm(gModal, gTopWin, 1, 11);
  EXPECT_EQ(r, 11);
  EXPECT_EQ(gFormResult, 0);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
  EXPECT_FALSE(IsWindow(modal));
  EXPECT_EQ(gModalWin, 0);
  EXPECT_EQ(Count(gLog, modal, WM_CLOSE), 1);
}

TEST_F(FormRuntime, SystemCloseCommandClosesTheForm) {
  FrmShowForm(gTop, 0, 0, 0);
  Hwnd modal = 0;
  FrmSetModalHook([&](Hwnd form) {
    modal = form;
    WinSendMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  FrmShowForm(gModal, gTopWin, 1, 0);
  EXPECT_EQ(Count(gLog, modal, WM_CLOSE), 1);
  EXPECT_EQ(Count(gLog, modal, WM_DESTROY), 1);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
}

// A window greyed under a modal form is not closed from the desktop: its close box (a top-level window's close
// request as the window system delivers it, an MDI child's own close) closes nothing, and the modal form in front
// (the innermost) takes the keys. The program's own closes still close; with nothing open over it the window closes.
TEST_F(FormRuntime, AWindowGreyedUnderAModalFormIsNotClosedFromTheDesktop) {
  MakeFrame();
  const Hwnd child = FrmShowForm(gMdi, mdiClient, 0, 0);
  FrmShowForm(gTop, 0, 0, 0);
  fintest::WindowElsewhere elsewhere;   // has the keys when the close box is clicked
  auto tryEach = [&](const std::vector<Hwnd>& greyed, Hwnd modal) {
    for (Hwnd h : greyed) {
      SCOPED_TRACE(WinGetClassName(h));
      ASSERT_FALSE(WinIsWindowEnabled(h));
      elsewhere.TakeTheKeys();
      gLog.clear();
      fintest::CloseFromTheDesktop(h);
      ProcessEvents();
      EXPECT_TRUE(IsWindow(h));
      EXPECT_EQ(Count(gLog, h, WM_CLOSE), 0);
      EXPECT_TRUE(IsWindow(modal));
      EXPECT_EQ(QApplication::activeWindow(), WinWidget(modal)) << "the modal form did not take the keys";
    }
  };
  struct Opened {
    const char* what;
    Hwnd from;
    std::vector<Hwnd> greyed;
  };
  const Opened opened[] = {{"over a top-level form", gTopWin, {gTopWin}},
                           {"over the frame", gFrameWin, {gFrameWin, child}},
                           {"over an MDI child", child, {child}}};
  for (const Opened& o : opened) {
    SCOPED_TRACE(o.what);
    bool ran = false;
    FrmSetModalHook([&](Hwnd modal) {
      ran = true;
      tryEach(o.greyed, modal);
      FrmClose(modal, 0);
    });
    FrmShowForm(gModal, o.from, 1, 0);
    EXPECT_TRUE(ran);
    ASSERT_TRUE(IsWindow(child));
    ASSERT_TRUE(IsWindow(gTopWin));
  }
  // A form over a form: the top-level form and the form over it each close nothing, the innermost takes the keys.
  FrmSetModalHook([&](Hwnd modal) {
    FrmSetModalHook([&](Hwnd inner) {
      tryEach({gTopWin, modal}, inner);
      FrmClose(inner, 0);
    });
    FrmShowForm(gInner, modal, 1, 0);
    FrmClose(modal, 0);
  });
  FrmShowForm(gModal, gTopWin, 1, 0);
  EXPECT_EQ(gInnerWin, 0);
  // Nothing open over them: the close box closes.
  fintest::CloseFromTheDesktop(child);
  fintest::CloseFromTheDesktop(gTopWin);
  ProcessEvents();
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(gTopWin, 0);
  fintest::CloseFromTheDesktop(gFrameWin);
  ProcessEvents();
  EXPECT_EQ(gFrameWin, 0);
}

TEST_F(FormRuntime, FormClosedFromInsideItsOwnHandler) {
  FrmShowForm(gTop, 0, 0, 0);
  bool afterClose = false;
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult* r) {
    if (h == gModalWin && msg == WM_COMMAND && LOWORD(wp) == 500) {
      FrmClose(h, 3);
      // The clean-up ran at once; the widget is still there until the loop deletes it.
      afterClose = !IsWindow(h) && gModalWin == 0;
      *r = 1;
      return true;
    }
    return false;
  };
  FrmSetModalHook([&](Hwnd form) { WinSendMessage(form, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0); });
  EXPECT_EQ(FrmShowForm(gModal, gTopWin, 1, 0), 3);
  EXPECT_TRUE(afterClose);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
}

TEST_F(FormRuntime, DestroyingAModalFormOtherwiseStillGivesTheOwnerBack) {
  FrmShowForm(gTop, 0, 0, 0);
  FrmSetModalHook([&](Hwnd form) { WinDestroyWindow(form); });
  FrmShowForm(gModal, gTopWin, 1, 0);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
}

TEST_F(FormRuntime, ShowWithoutRecordOrWindowDoesNothing) {
  QWidget plain;
  Hwnd h = WinHandle(&plain);
  EXPECT_EQ(FrmShow(1, h, 0, SW_SHOW, 0), 0);
  EXPECT_FALSE(plain.isVisible());
  gFormResult = 12;
  FrmClose(h + 4000, 99);   // no such window: nothing, not even the result
  EXPECT_EQ(gFormResult, 12);
}

TEST_F(FormRuntime, MdiChildShownModalReturnsItsWindowAtOnce) {
  MakeFrame();
  bool hookRan = false;
  FrmSetModalHook([&](Hwnd) { hookRan = true; });
  std::intptr_t r = FrmShowForm(gMdi, mdiClient, 1, 5);
  ASSERT_NE(r, 0);
  EXPECT_EQ(r, gMdiWin);
  ProcessEvents();
  EXPECT_FALSE(hookRan);
  EXPECT_TRUE(WinIsWindowEnabled(gFrameWin));
  EXPECT_EQ(WinGetParent(gMdiWin), mdiClient);
  EXPECT_EQ(WinGetParent(mdiClient), gFrameWin);
  EXPECT_TRUE(WinGetExStyle(gMdiWin) & WS_EX_MDICHILD);
  EXPECT_EQ(WinGetDlgCtrlID(gMdiWin), 1234);
  EXPECT_TRUE(WinIsZoomed(gMdiWin));
  EXPECT_EQ(FrmGetFormOf(gMdiWin), gMdiWin);
  EXPECT_EQ(WinMdiActiveChild(mdiClient), gMdiWin);
  EXPECT_EQ(gActiveForm, gMdiWin);
  EXPECT_EQ(FrmDataOf(gMdiWin)->isModal, 0);
}

TEST_F(FormRuntime, OwnerWalkStopsAtTheFrameOrAtTheMdiChildOfAControl) {
  MakeFrame();
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    if (WinGetClassName(form) == FrmClassName(gMdi)) edit = AddControl(form, new QLineEdit, 10, {5, 5, 100, 20});
  };
  FrmShowForm(gMdi, mdiClient, 0, 0);
  ASSERT_TRUE(IsWindow(edit));
  struct Case {
    Hwnd parent;
    Hwnd expectedOwner;
  };
  for (Case c : {Case{edit, gMdiWin}, Case{gMdiWin, gFrameWin}, Case{mdiClient, gFrameWin}}) {
    Hwnd seenOwner = 0;
    bool disabled = false, frameEnabled = true;
    FrmSetModalHook([&](Hwnd form) {
      seenOwner = FrmDataOf(form)->owner;
      disabled = !WinIsWindowEnabled(seenOwner);
      frameEnabled = WinIsWindowEnabled(gFrameWin);
      FrmClose(form, 1);
    });
    EXPECT_EQ(FrmShowForm(gModal, c.parent, 1, 0), 1);
    EXPECT_EQ(seenOwner, c.expectedOwner);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(frameEnabled, c.expectedOwner != gFrameWin);
    EXPECT_TRUE(WinIsWindowEnabled(c.expectedOwner));   // exactly that window is given back
    EXPECT_TRUE(WinIsWindowEnabled(gMdiWin));
  }
}

TEST_F(FormRuntime, FormOfTopLevelWindowAndOfItsControls) {
  QLineEdit* inner = nullptr;
  Hwnd edit = 0, nested = 0;
  gCreateControls = [&](Hwnd form) {
    auto* box = new QWidget;
    edit = AddControl(form, box, 10, {0, 0, 100, 50});
    inner = new QLineEdit(box);
    nested = WinHandle(inner);
  };
  FrmShowForm(gTop, 0, 0, 0);
  EXPECT_EQ(FrmGetFormOf(gTopWin), gTopWin);
  EXPECT_EQ(FrmGetFormOf(edit), gTopWin);
  EXPECT_EQ(FrmGetFormOf(nested), gTopWin);
  EXPECT_EQ(WinGetParent(nested), edit);
  EXPECT_EQ(WinGetParent(edit), gTopWin);
  EXPECT_EQ(FrmGetFormOf(0), 0);
  QWidget loose;
  EXPECT_EQ(FrmGetFormOf(WinHandle(&loose)), WinHandle(&loose));
}

// ---------------------------------------------------------------------------------------------------------------
// Keys in the loop.
// ---------------------------------------------------------------------------------------------------------------
TEST_F(FormRuntime, EscInAnEditReachesTheFormAsCancelCommand) {
  Hwnd memo = 0, line = 0;
  gCreateControls = [&](Hwnd form) {
    memo = AddControl(form, new QPlainTextEdit, 20, {5, 5, 150, 60});
    line = AddControl(form, new QLineEdit, 21, {5, 70, 150, 20});
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  for (Hwnd target : {memo, line}) {
    gLog.clear();
    gCtlLog.clear();
    WinSetFocus(target);
    QTest::keyClick(WinWidget(target), Qt::Key_Escape);
    const Msg* m = Last(gLog, gTopWin, WM_COMMAND);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wp, static_cast<WParam>(IDCANCEL));
    EXPECT_EQ(m->lp, 0);
    EXPECT_EQ(Count(gCtlLog, target, WM_KEYDOWN), 0);   // the control never saw the key
  }
  EXPECT_TRUE(static_cast<QPlainTextEdit*>(WinWidget(memo))->toPlainText().isEmpty());
}

TEST_F(FormRuntime, EscNamesTheCancelButtonWhenTheFormHasOne) {
  Hwnd memo = 0, line = 0, cancel = 0;
  gCreateControls = [&](Hwnd form) {
    memo = AddControl(form, new QPlainTextEdit, 1000, {5, 5, 150, 60});
    line = AddControl(form, new QLineEdit, 1001, {5, 70, 150, 20});
    cancel = AddControl(form, new QPushButton("Batal"), IDCANCEL, {5, 95, 60, 20});
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  struct Case {
    Hwnd from;
    LParam named;
  };
  for (Case c : {Case{line, static_cast<LParam>(cancel)}, Case{memo, 0}}) {
    gLog.clear();
    WinSetFocus(c.from);
    QTest::keyClick(WinWidget(c.from), Qt::Key_Escape);
    const Msg* m = Last(gLog, gTopWin, WM_COMMAND);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->wp, static_cast<WParam>(IDCANCEL));
    EXPECT_EQ(m->lp, c.named);
  }
}

TEST_F(FormRuntime, TabInAMultiLineEditMovesTheFocus) {
  Hwnd first = 0, memo = 0, last = 0;
  gCreateControls = [&](Hwnd form) {
    first = AddControl(form, new QLineEdit, 30, {5, 5, 150, 20});
    memo = AddControl(form, new QPlainTextEdit, 31, {5, 30, 150, 60});
    last = AddControl(form, new QLineEdit, 32, {5, 95, 150, 20});
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  auto* m = static_cast<QPlainTextEdit*>(WinWidget(memo));
  WinSetFocus(memo);
  ASSERT_EQ(WinGetFocus(), memo);
  QTest::keyClick(m, Qt::Key_Tab);
  EXPECT_EQ(WinGetFocus(), last);
  WinSetFocus(memo);
  QTest::keyClick(m, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(WinGetFocus(), first);
  EXPECT_TRUE(m->toPlainText().isEmpty());
  // A single-line edit keeps the usual behaviour.
  QTest::keyClick(WinWidget(first), Qt::Key_Tab);
  EXPECT_EQ(WinGetFocus(), memo);
}

TEST_F(FormRuntime, AcceleratorsOfTheFormBecomeCommands) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) { edit = AddControl(form, new QLineEdit, 40, {5, 5, 150, 20}); };
  FrmShowForm(gTop, 0, 0, 0);
  WinAccel table[] = {{FVIRTKEY, VK_F8, 6001}, {FVIRTKEY | FCONTROL, 'S', 6002}};
  FrmDataOf(gTopWin)->accel = WinCreateAcceleratorTable(table, 2);
  Activate(gTopWin);
  WinSetFocus(edit);
  QTest::keyClick(WinWidget(edit), Qt::Key_F8);
  const Msg* m = Last(gLog, gTopWin, WM_COMMAND);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->wp, MAKEWPARAM(6001, 1));
  EXPECT_EQ(m->lp, 0);
  QTest::keyClick(WinWidget(edit), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Last(gLog, gTopWin, WM_COMMAND)->wp, MAKEWPARAM(6002, 1));
  QTest::keyClick(WinWidget(edit), Qt::Key_S);   // without Ctrl: typed
  EXPECT_EQ(static_cast<QLineEdit*>(WinWidget(edit))->text(), "s");
}

// ---------------------------------------------------------------------------------------------------------------
// Keys.
// ---------------------------------------------------------------------------------------------------------------

// Runs `drive` from inside the loop of the next window that runs one (a box, a dialog), once it is shown. A window
// that `drive` left up and nothing answers within 10 s fails the test where `drive` was given, and is closed: its loop
// ends, and so does the case.
void InNextLoop(std::function<void(QWidget*)> drive, std::source_location where = std::source_location::current()) {
  QMetaObject::invokeMethod(
      qApp,
      [drive, where] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no window runs a loop";
        drive(modal);
        if (!modal || !modal->isVisible()) return;
        QTimer::singleShot(10000, modal, [modal, where] {
          if (!modal->isVisible()) return;
          ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
              << "nothing answered the window \"" << modal->windowTitle().toStdString() << "\" in 10 s";
          if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->done(QDialog::Rejected);
          else if (const Hwnd form = WinFormOfWindow(modal)) FrmClose(form, 0);
          else modal->close();
        });
      },
      Qt::QueuedConnection);
}

// A message box or a file dialog opened from a modal form is no form: its keys are its own. The form's accelerator
// does not run, Escape answers the box as its escape button says (a box without one keeps it), Enter its default
// button; the form under it hears of none of them and stays open.
TEST_F(FormRuntime, AKeyInABoxOrADialogIsThatWindowsAlone) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    if (form == gModalWin) edit = AddControl(form, new QLineEdit, 41, {5, 5, 150, 20});
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  struct Case {
    const char* what;
    int style;
    Qt::Key key;
    int answer;   // 0: the key leaves the box open
  };
  const Case cases[] = {
      {"OK box, Escape", MB_OK, Qt::Key_Escape, IDOK},
      {"OK/Cancel box, Escape", MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
      {"Yes/No/Cancel box, Escape", MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL},
      {"Yes/No box, Escape", MB_YESNO, Qt::Key_Escape, 0},
      {"Abort/Retry/Ignore box, Escape", MB_ABORTRETRYIGNORE, Qt::Key_Escape, 0},
      {"Yes/No box, Enter", MB_YESNO, Qt::Key_Return, IDYES},
      {"Yes/No box, No the default, Enter", MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
  };
  FrmSetModalHook([&](Hwnd modal) {
    WinAccel table[] = {{FVIRTKEY, VK_F8, 6001}};
    FrmDataOf(modal)->accel = WinCreateAcceleratorTable(table, 1);
    WinSetFocus(edit);
    auto boxes = platform::MakeRealMessageBoxes();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      gLog.clear();
      bool looked = false;
      InNextLoop([&](QWidget* box) {
        looked = true;
        QTest::keyClick(KeysOf(box), Qt::Key_F8);
        QTest::keyClick(KeysOf(box), c.key);
        if (!c.answer) {
          EXPECT_TRUE(box->isVisible()) << "the key answered a box that has no button for it";
          QTest::keyClick(KeysOf(box), Qt::Key_Return);   // its default button, the first
        }
        if (box->isVisible()) {
          ADD_FAILURE() << "the key left the box open";
          static_cast<QMessageBox*>(box)->buttons().first()->click();
        }
      });
      const int answer = boxes->Show("Belum ada item pembayaran, tidak ada yang disimpan..", "Info", c.style,
                                     WinWidget(modal));
      EXPECT_TRUE(looked);
      EXPECT_EQ(answer, c.answer ? c.answer : (c.style & 0xF) == MB_YESNO ? IDYES : IDABORT);
      EXPECT_EQ(Count(gLog, modal, WM_COMMAND), 0) << "the form under the box ran a command";
      ASSERT_TRUE(IsWindow(modal));
    }
    // A file dialog of the form likewise: Escape cancels it, the accelerator stays the form's.
    gLog.clear();
    fintest::TempDir folder;
    bool looked = false;
    InNextLoop([&](QWidget* dialog) {
      looked = true;
      EXPECT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
      QTest::keyClick(KeysOf(dialog), Qt::Key_F8);
      QTest::keyClick(KeysOf(dialog), Qt::Key_Escape);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "Escape left the file dialog open";
        static_cast<QFileDialog*>(dialog)->reject();
      }
    });
    platform::FileDialogRequest r;
    r.folder = folder.str();
    r.filter = "Gambar (*.bmp)|*.bmp";
    r.owner = WinWidget(modal);
    EXPECT_EQ(platform::MakeRealFileDialogs()->Ask(r), std::nullopt);
    EXPECT_TRUE(looked);
    EXPECT_EQ(Count(gLog, modal, WM_COMMAND), 0);
    ASSERT_TRUE(IsWindow(modal));
    // The form's own keys are the form's again.
    QTest::keyClick(WinWidget(edit), Qt::Key_F8);
    EXPECT_EQ(Count(gLog, modal, WM_COMMAND), 1);
    FrmClose(modal, 0);
  });
  FrmShowForm(gModal, gTopWin, 1, 0);
  EXPECT_EQ(gModalWin, 0);
}

// A control greyed while it has the keys keeps them and hears nothing. A button that greys itself when pressed
// (by Enter or by a click) hands the keys to no other command: the next Enter presses nothing and a typed key goes
// nowhere; Tab and Shift+Tab go on from its place; a click elsewhere takes the keys; enabled again, it has them. An
// edit greyed under the keys alike. No focus message goes to it or to the next control meanwhile, and after a modal
// form the keys come back to it, greyed.
// Three commands between two fields on the top form, as the billing editor has them; the first (71) is the one
// whose command greys it.
struct CommandRow {
  Hwnd before = 0, create = 0, remove = 0, after = 0;
};
void AddCommandRowOnShow(CommandRow& row) {
  gCreateControls = [&row](Hwnd form) {
    if (form != gTopWin) return;
    row.before = AddControl(form, new QLineEdit, 70, {5, 5, 150, 20});
    auto button = [&](const char* text, int id, int y) {
      return FrmAddControl(form, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, y, 120, 24, id, TestCtlProc,
                           "", "", {}, 0);
    };
    row.create = button("Buat Detail Account", 71, 30);
    row.remove = button("Hapus Detail Account", 72, 56);
    button("Update Data", 73, 82);
    row.after = AddControl(form, new QLineEdit, 74, {5, 110, 150, 20});
  };
}
// A key pressed and let go where the keys are, and the events handled.
void KeyWhereTheKeysAre(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the keys";
  QTest::keyClick(focus, k, mods);
  ProcessEvents();
}

TEST_F(FormRuntime, AControlGreyedWhileItHasTheKeysKeepsThem) {
  CommandRow row;
  AddCommandRowOnShow(row);
  const Hwnd &before = row.before, &create = row.create, &remove = row.remove, &after = row.after;
  std::map<int, int> pressed;
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    if (h != gTopWin || msg != WM_COMMAND) return false;
    ++pressed[LOWORD(wp)];
    if (LOWORD(wp) == 71) WinEnableWindow(create, false);   // the command greys its own button
    return false;
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  auto text = [](Hwnd edit) { return static_cast<QLineEdit*>(WinWidget(edit))->text().toStdString(); };
  const std::function<void()> presses[] = {
      [] { KeyWhereTheKeysAre(Qt::Key_Return); },
      [&] { QTest::mouseClick(WinWidget(create), Qt::LeftButton); },
  };
  for (const auto& press : presses) {
    WinEnableWindow(create, true);
    WinSetFocus(create);
    pressed.clear();
    gCtlLog.clear();
    press();
    ProcessEvents();
    ASSERT_EQ(pressed[71], 1);
    ASSERT_FALSE(WinIsWindowEnabled(create));
    EXPECT_EQ(WinGetFocus(), create) << "the keys left the greyed button";
    EXPECT_EQ(Count(gCtlLog, create, WM_KILLFOCUS), 0);
    EXPECT_EQ(Count(gCtlLog, remove, WM_SETFOCUS), 0);
    KeyWhereTheKeysAre(Qt::Key_Return);
    KeyWhereTheKeysAre(Qt::Key_Return);
    KeyWhereTheKeysAre(Qt::Key_Space);
    KeyWhereTheKeysAre(Qt::Key_X);
    EXPECT_EQ(pressed, (std::map<int, int>{{71, 1}})) << "an Enter on the greyed button pressed another command";
    EXPECT_EQ(text(before) + text(after), "");
    EXPECT_EQ(WinGetFocus(), create);
    // Tab goes on from its place, to the next command: that one is pressed by Enter, as ever.
    KeyWhereTheKeysAre(Qt::Key_Tab);
    EXPECT_EQ(WinGetFocus(), remove);
    EXPECT_EQ(Count(gCtlLog, remove, WM_SETFOCUS), 1);
  }
  // Shift+Tab goes back from its place.
  WinEnableWindow(create, true);
  WinSetFocus(create);
  WinEnableWindow(create, false);
  KeyWhereTheKeysAre(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(WinGetFocus(), before);
  // Enabled again while it has the keys, it has them: Enter presses it.
  WinEnableWindow(create, true);
  WinSetFocus(create);
  WinEnableWindow(create, false);
  pressed.clear();
  WinEnableWindow(create, true);
  EXPECT_EQ(QApplication::focusWidget(), WinWidget(create));
  KeyWhereTheKeysAre(Qt::Key_Return);
  EXPECT_EQ(pressed, (std::map<int, int>{{71, 1}}));
  // A click elsewhere takes the keys from it.
  QTest::mouseClick(WinWidget(after), Qt::LeftButton);
  ProcessEvents();
  EXPECT_EQ(WinGetFocus(), after);
  // A modal form over it: the keys come back to it, greyed, and Enter presses nothing.
  WinEnableWindow(create, true);
  WinSetFocus(create);
  WinEnableWindow(create, false);
  FrmSetModalHook([](Hwnd modal) { FrmClose(modal, 0); });
  FrmShowForm(gModal, gTopWin, 1, 0);
  ProcessEvents();
  EXPECT_EQ(WinGetFocus(), create);
  pressed.clear();
  KeyWhereTheKeysAre(Qt::Key_Return);
  EXPECT_TRUE(pressed.empty());
  // An edit greyed while it has the keys: typed keys go nowhere, Tab goes on to the next control that takes them (the
  // greyed button is passed over).
  WinSetFocus(before);
  WinEnableWindow(before, false);
  KeyWhereTheKeysAre(Qt::Key_A);
  KeyWhereTheKeysAre(Qt::Key_B);
  EXPECT_EQ(WinGetFocus(), before);
  EXPECT_EQ(text(before) + text(after), "");
  KeyWhereTheKeysAre(Qt::Key_Tab);
  EXPECT_EQ(WinGetFocus(), remove);
  // The keys given to a greyed control go to it all the same, and Enter there presses nothing.
  WinSetFocus(create);
  EXPECT_EQ(WinGetFocus(), create);
  pressed.clear();
  KeyWhereTheKeysAre(Qt::Key_Return);
  EXPECT_TRUE(pressed.empty());
  gHandler = nullptr;
}

// A greyed control keeps the keys whatever order the calls of one handler come in: its command greys it, then
// enables and greys it again, or gives the keys to another control and back, or both. Once the events are handled
// (a keeper that had the keys a moment is gone by then) the control has the keys: Enter presses nothing and Tab goes
// on from its place.
TEST_F(FormRuntime, AGreyedControlKeepsTheKeysInAnyOrderOfCallsWithinOneHandler) {
  CommandRow row;
  AddCommandRowOnShow(row);
  struct Case {
    const char* what;
    std::function<void()> calls;   // after the command greyed its button
  };
  const Case cases[] = {
      {"enabled and greyed again",
       [&] {
         WinEnableWindow(row.create, true);
         WinEnableWindow(row.create, false);
       }},
      {"the keys to another control and back",
       [&] {
         WinSetFocus(row.after);
         WinSetFocus(row.create);
       }},
      {"the keys away, enabled, back and greyed",
       [&] {
         WinSetFocus(row.before);
         WinEnableWindow(row.create, true);
         WinSetFocus(row.create);
         WinEnableWindow(row.create, false);
       }},
      {"both, twice",
       [&] {
         for (int i = 0; i < 2; ++i) {
           WinEnableWindow(row.create, true);
           WinEnableWindow(row.create, false);
           WinSetFocus(row.remove);
           WinSetFocus(row.create);
         }
       }},
  };
  std::map<int, int> pressed;
  const Case* now = nullptr;
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    if (h != gTopWin || msg != WM_COMMAND) return false;
    ++pressed[LOWORD(wp)];
    if (LOWORD(wp) == 71 && now) {
      WinEnableWindow(row.create, false);
      now->calls();
    }
    return false;
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now = &c;
    WinEnableWindow(row.create, true);
    WinSetFocus(row.create);
    pressed.clear();
    KeyWhereTheKeysAre(Qt::Key_Return);
    ASSERT_EQ(pressed, (std::map<int, int>{{71, 1}}));
    ASSERT_FALSE(WinIsWindowEnabled(row.create));
    EXPECT_NE(QApplication::focusWidget(), nullptr) << "no widget of the window has the keys";
    EXPECT_EQ(WinGetFocus(), row.create);
    KeyWhereTheKeysAre(Qt::Key_Return);
    EXPECT_EQ(pressed, (std::map<int, int>{{71, 1}})) << "an Enter on the greyed button pressed a command";
    KeyWhereTheKeysAre(Qt::Key_Tab);
    EXPECT_EQ(WinGetFocus(), row.remove) << "Tab did not go on from the greyed button's place";
  }
  gHandler = nullptr;
}

// A control destroyed while it is greyed with the keys: its keeper holds them until they move on to another control of
// the window, and then goes; the window keeps no widget of the control.
TEST_F(FormRuntime, AGreyedControlDestroyedWithTheKeysLeavesNothingInItsWindowOnceTheKeysMoveOn) {
  CommandRow row;
  AddCommandRowOnShow(row);
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  QWidget* client = WinClientWidget(gTopWin);
  const auto widgets = [&] { return client->findChildren<QWidget*>().size(); };
  WinSetFocus(row.create);
  ProcessEvents();
  const auto before = widgets();
  WinEnableWindow(row.create, false);
  ASSERT_EQ(WinGetFocus(), row.create);
  WinDestroyWindow(row.create);
  ProcessEvents();
  WinSetFocus(row.after);
  ProcessEvents();
  EXPECT_EQ(WinGetFocus(), row.after);
  EXPECT_EQ(widgets(), before - 1) << "a widget of the destroyed control stayed in its window";
  KeyWhereTheKeysAre(Qt::Key_A);
  EXPECT_EQ(static_cast<QLineEdit*>(WinWidget(row.after))->text(), "a");
}

// A control hears of a key's release (WM_KEYUP) only when the key went down in it, once: not after a press in another
// control, in a box that the press answered, or on a button whose click opened the window the release lands in; and
// not a release alone whose press went to another program, after the key came up wherever it came up, or after the
// program lost the keyboard while the key was down.
TEST_F(FormRuntime, AKeysReleaseReachesOnlyTheControlItWentDownIn) {
  Hwnd first = 0, second = 0, button = 0, inModal = 0;
  gCreateControls = [&](Hwnd form) {
    if (form == gTopWin) {
      first = AddControl(form, new QLineEdit, 71, {5, 5, 150, 20});
      second = AddControl(form, new QLineEdit, 72, {5, 30, 150, 20});
      button = FrmAddControl(form, "Button", "Cari", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, 55, 60, 24, 73,
                             TestCtlProc, "", "", {}, 0);
    } else if (form == gModalWin) {
      inModal = AddControl(form, new QLineEdit, 74, {5, 5, 150, 20});
    }
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  auto ups = [&](Hwnd h) { return Count(gCtlLog, h, WM_KEYUP); };
  // Down and up in the same control: heard, once.
  WinSetFocus(first);
  QTest::keyClick(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), 1);
  // Then a release alone in the same control (its press went to another program): the key came up already, and went
  // down nowhere since.
  QTest::keyRelease(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), 1);
  // Down in the first, up in the second (the focus moved between): neither hears the release; nor does the first
  // hear a release alone after it.
  QTest::keyPress(WinWidget(first), Qt::Key_Return);
  WinSetFocus(second);
  QTest::keyRelease(WinWidget(second), Qt::Key_Return);
  EXPECT_EQ(ups(first), 1);
  EXPECT_EQ(ups(second), 0);
  WinSetFocus(first);
  QTest::keyRelease(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), 1);
  // A release of a key that never went down in the program: not heard.
  QTest::keyRelease(WinWidget(first), Qt::Key_F5);
  EXPECT_EQ(ups(first), 1);
  // Down in the first, and the program loses the keyboard while it is down (its release goes to the program that has
  // the keyboard then): a release in the first once the keys are back is not heard. The first's own next Enter is.
  QTest::keyPress(WinWidget(first), Qt::Key_Return);
  QEvent lost(QEvent::ApplicationDeactivate);   // as the desktop tells the program (offscreen has no other program)
  QCoreApplication::sendEvent(qApp, &lost);
  Activate(gTopWin);
  WinSetFocus(first);
  QTest::keyRelease(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), 1);
  QTest::keyClick(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), 2);
  WinSetFocus(second);
  // Held down in the first, its repeats coming to the second once the focus moved there: the key still went down in
  // the first.
  QTest::keyPress(WinWidget(first), Qt::Key_Return);
  WinSetFocus(second);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
  QApplication::sendEvent(WinWidget(second), &repeat);
  QTest::keyRelease(WinWidget(second), Qt::Key_Return);
  EXPECT_EQ(ups(second), 0);
  EXPECT_EQ(ups(first), 2);
  QTest::keyClick(WinWidget(second), Qt::Key_Return);
  EXPECT_EQ(ups(second), 1);
  // Held down and let go in the same control, its repeats coming there: the release is heard once.
  QTest::keyPress(WinWidget(second), Qt::Key_Return);
  for (int i = 0; i < 3; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(WinWidget(second), &up);
    QApplication::sendEvent(WinWidget(second), &down);
  }
  QTest::keyRelease(WinWidget(second), Qt::Key_Return);
  EXPECT_EQ(ups(second), 2);
  // Held down in another program, its repeats coming to the first once the keys are back there (the keyboard says
  // the key is down as the window gets the keys): the repeats reach no control and the release is not heard. The
  // hand's own press and release, a moment apart, are.
  WinSetFocus(first);
  const int heardBefore = ups(first), downsBefore = Count(gCtlLog, first, WM_KEYDOWN);
  WinKeyboardKeysDown({fintest::kEnterCode});
  for (quint64 t : {5000, 5033, 5066}) fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, t);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyRelease, 5100);
  EXPECT_EQ(ups(first), heardBefore);
  EXPECT_EQ(Count(gCtlLog, first, WM_KEYDOWN), downsBefore);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, 6000);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyRelease, 6100);
  EXPECT_EQ(ups(first), heardBefore + 1);
  // Let go at another program while the keys were away (the keyboard says nothing is down as they come back): the
  // next press is a press, its release heard.
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, 7000);
  QEvent away(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &away);
  WinKeyboardKeysDown({});
  Activate(gTopWin);
  WinSetFocus(first);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, 9000);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyRelease, 9100);
  EXPECT_EQ(ups(first), heardBefore + 2);
  // Down in the first; the keys go away and come back twice, too quickly for the program to hear that it lost them,
  // and meanwhile the key came up and went down again elsewhere (as the keymap says each time the keys come back):
  // the release is that other hold's, not heard. The next press and release are.
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, 9500);
  WinKeyboardKeysDown({});
  WinKeyboardKeysDown({fintest::kEnterCode});
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyRelease, 9900);
  EXPECT_EQ(ups(first), heardBefore + 2) << "the release of a hold that went down elsewhere was heard";
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyPress, 9950);
  fintest::EnterAsTheKeyboardSaysIt(WinWidget(first), QEvent::KeyRelease, 9990);
  EXPECT_EQ(ups(first), heardBefore + 3);

  // The release of Enter in the first asks a question; Enter answers the box on its press, and its release comes to
  // the first control again: no second question.
  int questions = 0;
  gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    if (h != first || msg != WM_KEYUP || wp != static_cast<WParam>(VK_RETURN)) return false;
    ++questions;
    InNextLoop([](QWidget* box) { QTest::keyPress(KeysOf(box), Qt::Key_Return); });
    EXPECT_EQ(platform::MakeRealMessageBoxes()->Show("Simpan Transaksi ?", "Info", MB_YESNO, WinWidget(gTopWin)),
              IDYES);
    return false;
  };
  WinSetFocus(first);
  QTest::keyClick(WinWidget(first), Qt::Key_Return);
  ASSERT_EQ(questions, 1);
  QTest::keyRelease(WinWidget(first), Qt::Key_Return);   // the box's Enter let go, back in the first control
  EXPECT_EQ(questions, 1);
  gCtlHandler = nullptr;

  // A button pressed with Enter (the message loop clicks it and keeps the key) puts the focus into a field where
  // Enter went down before: the release there is not heard.
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    if (h == gTopWin && msg == WM_COMMAND && LOWORD(wp) == 73) WinSetFocus(first);
    return false;
  };
  QTest::keyClick(WinWidget(first), Qt::Key_Return);
  const int before = ups(first);
  WinSetFocus(button);
  QTest::keyPress(WinWidget(button), Qt::Key_Return);
  ASSERT_EQ(WinGetFocus(), first);
  QTest::keyRelease(WinWidget(first), Qt::Key_Return);
  EXPECT_EQ(ups(first), before);

  // A button pressed with Enter opens a modal form on the press; the release lands in the form's field: not heard
  // there. The field's own Enter is.
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    if (h == gTopWin && msg == WM_COMMAND && LOWORD(wp) == 73) FrmShowForm(gModal, gTopWin, 1, 0);
    return false;
  };
  FrmSetModalHook([&](Hwnd modal) {
    WinSetFocus(inModal);
    QTest::keyRelease(WinWidget(inModal), Qt::Key_Return);
    EXPECT_EQ(ups(inModal), 0);
    QTest::keyClick(WinWidget(inModal), Qt::Key_Return);
    EXPECT_EQ(ups(inModal), 1);
    FrmClose(modal, 0);
  });
  WinSetFocus(button);
  QTest::keyPress(WinWidget(button), Qt::Key_Return);
  EXPECT_EQ(gModalWin, 0);
  EXPECT_EQ(ups(inModal), 1);
}

// The keyboard comes back to the control the operator left when a modal form goes, however it goes and whichever
// window it was opened from: an MDI child, a control of it, the main menu, a top-level form, a form over a form.
// The control is its form's last focus again. A control the closing code gives the focus to keeps it.
TEST_F(FormRuntime, TheKeyboardComesBackToTheControlItWasTakenFromAfterAModalForm) {
  MakeFrame();
  Hwnd childFirst = 0, childLeft = 0, topFirst = 0, topLeft = 0, modalFirst = 0, modalLeft = 0;
  gCreateControls = [&](Hwnd form) {
    // Each window's first tab stop, and the control the operator is in.
    Hwnd& f = form == gTopWin ? topFirst : form == gModalWin ? modalFirst : childFirst;
    Hwnd& l = form == gTopWin ? topLeft : form == gModalWin ? modalLeft : childLeft;
    if (form == gInnerWin) return;
    f = AddControl(form, new QLineEdit, 81, {5, 5, 100, 20});
    l = AddControl(form, new QLineEdit, 82, {5, 30, 100, 20});
  };
  const Hwnd child = FrmShowForm(gMdi, mdiClient, 0, 0);
  FrmShowForm(gTop, 0, 0, 0);
  ASSERT_TRUE(IsWindow(childLeft));
  ASSERT_TRUE(IsWindow(topLeft));
  struct From {
    const char* what;
    Hwnd window, parent, left;
  };
  const From froms[] = {{"the list window", gFrameWin, child, childLeft},
                        {"a control of it", gFrameWin, childLeft, childLeft},
                        {"the main menu", gFrameWin, mdiClient, childLeft},
                        {"a top-level form", gTopWin, gTopWin, topLeft}};
  for (const auto& close : kClosers) {
    for (const From& from : froms) {
      SCOPED_TRACE(from.what);
      Activate(from.window);
      WinSetFocus(from.left);
      ASSERT_EQ(WinGetFocus(), from.left);
      FrmSetModalHook([&](Hwnd form) { close(form); });
      FrmShowForm(gModal, from.parent, 1, 0);
      ProcessEvents();
      EXPECT_EQ(WinGetFocus(), from.left);
      EXPECT_EQ(FrmDataOf(FrmGetFormOf(WinGetParent(from.left)))->lastFocus, from.left);
    }
  }
  // A form over a form: each gives the keyboard back to the control under it.
  Activate(gTopWin);
  WinSetFocus(topLeft);
  FrmSetModalHook([&](Hwnd modal) {
    WinSetFocus(modalLeft);
    FrmSetModalHook([](Hwnd inner) { FrmClose(inner, 0); });
    FrmShowForm(gInner, modalLeft, 1, 0);
    ProcessEvents();
    EXPECT_EQ(WinGetFocus(), modalLeft);
    FrmClose(modal, 0);
  });
  FrmShowForm(gModal, topLeft, 1, 0);
  ProcessEvents();
  EXPECT_EQ(WinGetFocus(), topLeft);
  // The closing code puts the keyboard elsewhere on purpose: there it stays.
  FrmSetModalHook([&](Hwnd modal) {
    FrmClose(modal, 0);
    WinSetFocus(topFirst);
  });
  FrmShowForm(gModal, gTopWin, 1, 0);
  ProcessEvents();
  EXPECT_EQ(WinGetFocus(), topFirst);
}

// A key held down is one press, as the keyboard says: the X server repeats a held key as presses alone and lets it
// come up once. The control hears one release, the one that ends the hold, and WM_KEYDOWN marks every press after
// the first as a repeat (bit 30), however long the desktop waits before it repeats a key and whatever Qt's repeat
// flag says. Events the keyboard said nothing of have Qt's word.
// A field of the top form, shown with the keys, and what its control heard of keys.
struct KeyedField {
  Hwnd field = 0;
  KeyedField() {
    gCreateControls = [this](Hwnd form) {
      if (form == gTopWin) field = AddControl(form, new QLineEdit, 71, {5, 5, 150, 20});
    };
    FrmShowForm(gTop, 0, 0, 0);
    Activate(gTopWin);
    WinSetFocus(field);
  }
  QWidget* widget() const { return WinWidget(field); }
  int ups() const { return Count(gCtlLog, field, WM_KEYUP); }
  // Each WM_KEYDOWN it heard: whether it marked a repeat.
  std::vector<bool> downs() const {
    std::vector<bool> repeats;
    for (const Msg& m : gCtlLog)
      if (m.h == field && m.msg == WM_KEYDOWN) repeats.push_back((m.lp >> 30) & 1);
    return repeats;
  }
};

TEST_F(FormRuntime, AHeldKeyIsOnePress) {
  const KeyedField f;
  const Hwnd field = f.field;
  QWidget* to = f.widget();
  using fintest::EnterAsTheKeyboardSaysIt;
  const std::vector<bool> oneHold{false, true, true, true, true, true, true};
  struct Round {
    const char* name;
    quint64 firstRepeat;   // after the press, in milliseconds: the desktop's repeat delay
    bool marked;           // Qt marks the repeats
  } rounds[] = {{"the desktop's own delay", 660, false},
                {"a clerk's long delay", 3000, false},
                {"Qt marks the repeats all the same", 660, true}};
  quint64 t = 10000;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.name);
    gCtlLog.clear();
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t);
    for (int i = 0; i < 6; ++i) EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t + r.firstRepeat + 33 * i, r.marked);
    EXPECT_EQ(f.ups(), 0) << "a release heard while the key was held";
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + r.firstRepeat + 500);
    EXPECT_EQ(f.ups(), 1);
    EXPECT_EQ(f.downs(), oneHold);
    t += 10000;
  }
  // Keys typed fast: a double letter's release and next press share a moment, and Qt marks the two as a repeat. Each
  // press is a press, each release heard.
  gCtlLog.clear();
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t);
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + 4, true);
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t + 4, true);
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + 9);
  EXPECT_EQ(f.ups(), 2);
  EXPECT_EQ(f.downs(), (std::vector<bool>{false, false}));
  t += 10000;
  // A quick press whose release Qt hands to no window (one greyed under a box the press opened): the key came up all
  // the same, and the next press, however soon, is a press whose release is heard.
  for (quint64 gap : {12, 3000}) {
    SCOPED_TRACE(gap);
    gCtlLog.clear();
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t);
    EnterAsTheKeyboardSaysIt(nullptr, QEvent::KeyRelease, t + gap);
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t + gap + 300);
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + gap + 400);
    EXPECT_EQ(f.downs(), (std::vector<bool>{false, false}));
    EXPECT_EQ(f.ups(), 1);
    EXPECT_EQ(WinKeyboardEventsWaiting(fintest::kEnterCode), 0u) << "the release Qt never handed on still waits";
    t += 10000;
  }
  // Events the keyboard said nothing of (made by the program, or another platform): Qt's word. A marked release and
  // press keep the key down; the release that ends the hold is heard.
  gCtlLog.clear();
  fintest::SendEnterAsTheDesktop(to, QEvent::KeyPress, t);
  for (int i = 1; i <= 3; ++i) {
    fintest::SendEnterAsTheDesktop(to, QEvent::KeyRelease, t + 33 * i, true);
    fintest::SendEnterAsTheDesktop(to, QEvent::KeyPress, t + 33 * i, true);
  }
  EXPECT_EQ(f.ups(), 0) << "a release Qt marks as a held key's was heard while the key was held";
  fintest::SendEnterAsTheDesktop(to, QEvent::KeyRelease, t + 500);
  EXPECT_EQ(f.ups(), 1);
  EXPECT_EQ(f.downs(), (std::vector<bool>{false, true, true, true}));
  t += 10000;

  // A box comes up on the press (its loop runs inside the press). The repeats reach the box and answer nothing; the
  // release comes while the box is up (to the box, or Qt hands it to no window); the box's first press answers it
  // (Yes, its default button). The answer's release, back in the field, is no release of the field's.
  for (bool releaseReachesTheBox : {true, false}) {
    SCOPED_TRACE(releaseReachesTheBox ? "the release reaches the box" : "the release reaches no window");
    gCtlLog.clear();
    int boxes = 0;
    bool stillUp = false;
    gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam lp, LResult*) {
      if (h != field || msg != WM_KEYDOWN || wp != static_cast<WParam>(VK_RETURN) || ((lp >> 30) & 1)) return false;
      ++boxes;
      InNextLoop([&](QWidget* box) {
        for (int i = 0; i < 6; ++i) EnterAsTheKeyboardSaysIt(KeysOf(box), QEvent::KeyPress, t + 660 + 33 * i);
        EnterAsTheKeyboardSaysIt(releaseReachesTheBox ? KeysOf(box) : nullptr, QEvent::KeyRelease, t + 900);
        stillUp = box->isVisible();
        EnterAsTheKeyboardSaysIt(KeysOf(box), QEvent::KeyPress, t + 1200);
      });
      EXPECT_EQ(platform::MakeRealMessageBoxes()->Show("Simpan Transaksi ?", "Info", MB_YESNO, WinWidget(gTopWin)),
                IDYES);
      return false;
    };
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t);
    gCtlHandler = nullptr;
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(stillUp) << "the repeats of the key that opened the box answered it";
    EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + 1300);
    EXPECT_EQ(f.ups(), 0);
    EXPECT_EQ(f.downs(), (std::vector<bool>{false}));
    t += 10000;
  }
}

// A new press of a key is a new hold, however the key's last hold ended: its release heard in the field, handed by Qt
// to no window (one greyed under a box), or the key let go at another program while the keys were away too briefly
// for Qt to say the program lost them (the keyboard says the key is up as they come back). The key held in the same
// field then (a press, three repeats, the release) is heard as a press, repeats and one release: a letter typed five
// times in all, BackSpace deleting five letters, Enter (whose WM_KEYDOWN the control keeps: the press goes no
// further) pressed twice and repeated three times.
TEST_F(FormRuntime, ANewPressOfAKeyIsANewHoldHoweverItsLastHoldEnded) {
  const KeyedField f;
  QWidget* to = f.widget();
  auto* edit = qobject_cast<QLineEdit*>(to);
  ASSERT_NE(edit, nullptr);
  using fintest::KeyAsTheKeyboardSaysIt;
  gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam, LResult*) {
    return h == f.field && msg == WM_KEYDOWN && wp == static_cast<WParam>(VK_RETURN);
  };
  const struct {
    const char* name;
    fintest::DesktopKey key;
    const char* before;
    const char* after;
  } keys[] = {{"a letter", fintest::kLetterAKey, "", "aaaaa"},
              {"BackSpace", fintest::kBackSpaceKey, "abcdefgh", "abc"},
              {"Enter", fintest::kEnterKey, "", ""}};
  enum class Ended { kHeard, kToNoWindow, kAtAnotherProgram };
  const struct {
    const char* name;
    Ended how;
  } endings[] = {{"its release heard in the field", Ended::kHeard},
                 {"its release handed to no window", Ended::kToNoWindow},
                 {"let go at another program, the keys away and back", Ended::kAtAnotherProgram}};
  quint64 t = 300000;
  for (const auto& k : keys) {
    for (const auto& e : endings) {
      SCOPED_TRACE(std::string(k.name) + ", " + e.name);
      edit->setText(QString::fromLatin1(k.before));
      gCtlLog.clear();
      KeyAsTheKeyboardSaysIt(k.key, to, QEvent::KeyPress, t);
      if (e.how == Ended::kHeard) KeyAsTheKeyboardSaysIt(k.key, to, QEvent::KeyRelease, t + 80);
      if (e.how == Ended::kToNoWindow) KeyAsTheKeyboardSaysIt(k.key, nullptr, QEvent::KeyRelease, t + 80);
      if (e.how == Ended::kAtAnotherProgram) WinKeyboardKeysDown({});   // its release went to the other program
      KeyAsTheKeyboardSaysIt(k.key, to, QEvent::KeyPress, t + 300);
      for (int i = 0; i < 3; ++i) KeyAsTheKeyboardSaysIt(k.key, to, QEvent::KeyPress, t + 960 + 33 * i);
      EXPECT_EQ(f.ups(), e.how == Ended::kHeard ? 1 : 0) << "a release heard while the key was held";
      KeyAsTheKeyboardSaysIt(k.key, to, QEvent::KeyRelease, t + 1200);
      EXPECT_EQ(f.downs(), (std::vector<bool>{false, false, true, true, true}));
      EXPECT_EQ(f.ups(), e.how == Ended::kHeard ? 2 : 1);
      EXPECT_EQ(edit->text().toStdString(), k.after);
      EXPECT_EQ(WinKeyboardEventsWaiting(k.key.code), 0u);
      t += 10000;
    }
  }
  gCtlHandler = nullptr;
}

// A repeat opens a box (its WM_KEYDOWN runs the box's loop), and the key is still held when the clerk has closed the
// box with the mouse: the repeats that came meanwhile reached the box and answered nothing, and the field hears the
// repeats after the box as repeats of its hold, and the release.
TEST_F(FormRuntime, AKeyStillHeldAfterTheBoxARepeatOpenedGoesOnRepeatingInItsField) {
  const KeyedField f;
  QWidget* to = f.widget();
  using fintest::EnterAsTheKeyboardSaysIt;
  quint64 t = 700000;
  int boxes = 0;
  bool answeredByAKey = false;
  gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam lp, LResult*) {
    if (h != f.field || msg != WM_KEYDOWN || wp != static_cast<WParam>(VK_RETURN) || !((lp >> 30) & 1) || boxes)
      return false;
    ++boxes;
    InNextLoop([&](QWidget* box) {
      for (int i = 1; i <= 3; ++i) EnterAsTheKeyboardSaysIt(KeysOf(box), QEvent::KeyPress, t + 660 + 33 * i);
      answeredByAKey = !box->isVisible();
      if (box->isVisible()) static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(platform::MakeRealMessageBoxes()->Show("Simpan Transaksi ?", "Info", MB_YESNO, WinWidget(gTopWin)),
              answeredByAKey ? IDYES : IDNO);
    return false;
  };
  gCtlLog.clear();
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t);
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t + 660);   // opens the box
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(answeredByAKey) << "a repeat of the key that opened the box answered it";
  for (int i = 4; i <= 5; ++i) EnterAsTheKeyboardSaysIt(to, QEvent::KeyPress, t + 660 + 33 * i);
  EnterAsTheKeyboardSaysIt(to, QEvent::KeyRelease, t + 1000);
  gCtlHandler = nullptr;
  EXPECT_EQ(f.downs(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(f.ups(), 1);
  EXPECT_EQ(WinKeyboardEventsWaiting(fintest::kEnterCode), 0u);
}

// A held key's repeats that pile up while the program is busy (the X server goes on repeating the key, and Qt hands
// the events on only when the program is back) stay one hold, however many they are: every press after the first is
// a repeat, the release that ends the hold is heard once, and all the repeats wait for Qt's events as one, for a key
// held an hour as for one held a moment. A box that came up on the press is answered by none of them.
TEST_F(FormRuntime, AHeldKeysRepeatsPiledUpWhileTheProgramIsBusyStayOneHold) {
  const KeyedField f;
  using fintest::EnterAsTheKeyboardSaysIt;
  using fintest::kEnterCode;
  quint64 t = 50000;
  struct Busy {
    const char* what;
    int repeats;
    quint64 every;   // milliseconds between repeats
  } busies[] = {{"6 s at a repeat every 12 ms", 500, 12},
                {"14 s at the desktop's own rate", 350, 40},
                {"an hour at 30 repeats a second", 108000, 33}};
  for (const Busy& b : busies) {
    SCOPED_TRACE(b.what);
    gCtlLog.clear();
    EnterAsTheKeyboardSaysIt(f.widget(), QEvent::KeyPress, t);
    const quint64 first = t + 660;
    for (int i = 0; i < b.repeats; ++i) WinKeyboardPressed(kEnterCode, first + b.every * i);
    EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 1u) << "the repeats wait one by one";
    const quint64 up = first + b.every * b.repeats;
    WinKeyboardReleased(kEnterCode, up);
    // The program is back: Qt hands every event on.
    for (int i = 0; i < b.repeats; ++i)
      fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyPress, first + b.every * i);
    fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyRelease, up);
    EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 0u);
    const std::vector<bool> downs = f.downs();
    EXPECT_EQ(downs.size(), static_cast<std::size_t>(b.repeats) + 1) << "the control heard a press of its own";
    EXPECT_TRUE(!downs.empty() && !downs.front());
    EXPECT_EQ(std::count(downs.begin(), downs.end(), true), b.repeats) << "a repeat was taken for a press";
    EXPECT_EQ(f.ups(), 1);
    t = up + 10000;
  }

  // A box comes up on the press, and the program is busy 6 s under it while the key is held (a repeat every 12 ms)
  // and let go; the clerk answers No with the mouse. Then Qt hands the repeats and the release on to the box: none
  // answers it.
  gCtlLog.clear();
  int boxes = 0;
  bool answeredByAKey = false;
  gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam lp, LResult*) {
    if (h != f.field || msg != WM_KEYDOWN || wp != static_cast<WParam>(VK_RETURN) || ((lp >> 30) & 1)) return false;
    ++boxes;
    InNextLoop([&](QWidget* box) {
      for (int i = 0; i < 500; ++i) WinKeyboardPressed(kEnterCode, t + 660 + 12 * i);
      WinKeyboardReleased(kEnterCode, t + 6700);
      for (int i = 0; i < 500 && box->isVisible(); ++i)
        fintest::SendEnterAsTheDesktop(KeysOf(box), QEvent::KeyPress, t + 660 + 12 * i);
      if (box->isVisible()) fintest::SendEnterAsTheDesktop(KeysOf(box), QEvent::KeyRelease, t + 6700);
      answeredByAKey = !box->isVisible();
      if (box->isVisible()) static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(platform::MakeRealMessageBoxes()->Show("Simpan Transaksi ?", "Info", MB_YESNO, WinWidget(gTopWin)),
              answeredByAKey ? IDYES : IDNO);
    return false;
  };
  EnterAsTheKeyboardSaysIt(f.widget(), QEvent::KeyPress, t);
  gCtlHandler = nullptr;
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(answeredByAKey) << "a repeat of the key that opened the box answered it";
  EXPECT_EQ(f.downs(), (std::vector<bool>{false}));
  EXPECT_EQ(f.ups(), 0);
  EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 0u);
}

// A key tapped many times while the program is busy (the X server tells of every press and release, and Qt hands them
// on only when the program is back): every tap arrives as a press and a release of its own, however many pile up.
TEST_F(FormRuntime, EveryTapOfAKeyPiledUpWhileTheProgramIsBusyArrives) {
  const KeyedField f;
  using fintest::kEnterCode;
  const std::uint32_t t = 900000;
  constexpr int kTaps = 600;
  for (int i = 0; i < kTaps; ++i) {
    WinKeyboardPressed(kEnterCode, t + 20 * i);
    WinKeyboardReleased(kEnterCode, t + 20 * i + 10);
  }
  for (int i = 0; i < kTaps; ++i) {
    fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyPress, t + 20 * i);
    fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyRelease, t + 20 * i + 10);
  }
  const std::vector<bool> downs = f.downs();
  EXPECT_EQ(downs.size(), static_cast<std::size_t>(kTaps)) << "a tap was lost, or a release taken for a press";
  EXPECT_EQ(std::count(downs.begin(), downs.end(), true), 0) << "a tap was taken for a repeat";
  EXPECT_EQ(f.ups(), kTaps);
  EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 0u);
}

// The X server's clock is 32 bits of milliseconds and comes round to 0 every 49.7 days. A key held while it comes
// round is one hold, as at any other moment: Enter pressed 924 ms before the turn, 20 repeats 33 ms apart from 660 ms
// on (the ninth at the turn's own moment 0), let go at 1.5 s; the repeats handed on as they come, or piling up while
// the program is busy and handed on after. The same hold 90 s before the turn is the control.
TEST_F(FormRuntime, AKeyHeldWhileTheServersClockComesRoundIsOneHold) {
  const KeyedField f;
  using fintest::EnterAsTheKeyboardSaysIt;
  using fintest::kEnterCode;
  constexpr int kRepeats = 20;
  constexpr std::uint32_t kTurn = 0;
  const struct {
    const char* what;
    std::uint32_t press;
    bool piledUp;
  } holds[] = {{"90 s before the turn, handed on as they come", kTurn - 924 - 90000, false},
               {"90 s before the turn, piled up", kTurn - 924 - 90000, true},
               {"across the turn, handed on as they come", kTurn - 924, false},
               {"across the turn, piled up", kTurn - 924, true}};
  for (const auto& h : holds) {
    SCOPED_TRACE(h.what);
    gCtlLog.clear();
    const auto at = [&](int ms) { return static_cast<std::uint32_t>(h.press + static_cast<std::uint32_t>(ms)); };
    EnterAsTheKeyboardSaysIt(f.widget(), QEvent::KeyPress, at(0));
    if (h.piledUp) {
      for (int i = 0; i < kRepeats; ++i) WinKeyboardPressed(kEnterCode, at(660 + 33 * i));
      WinKeyboardReleased(kEnterCode, at(1500));
      EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 2u) << "the repeats do not wait as one run";
      for (int i = 0; i < kRepeats; ++i) fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyPress, at(660 + 33 * i));
      fintest::SendEnterAsTheDesktop(f.widget(), QEvent::KeyRelease, at(1500));
    } else {
      for (int i = 0; i < kRepeats; ++i) EnterAsTheKeyboardSaysIt(f.widget(), QEvent::KeyPress, at(660 + 33 * i));
      EnterAsTheKeyboardSaysIt(f.widget(), QEvent::KeyRelease, at(1500));
    }
    std::vector<bool> oneHold(kRepeats + 1, true);
    oneHold.front() = false;
    EXPECT_EQ(f.downs(), oneHold) << "a repeat was taken for a press";
    EXPECT_EQ(f.ups(), 1);
    EXPECT_EQ(WinKeyboardEventsWaiting(kEnterCode), 0u);
  }
}

// The program loses the keyboard while a menu bar has it (another window takes the keys, or the program is no longer
// the active one): the bar leaves it as Escape does, and the keys are the control's again on return; F10 puts them
// into the bar again, and Escape gives them back to the control.
TEST_F(FormRuntime, AMenuBarGivesTheKeysBackWhenTheProgramLosesThem) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) { edit = AddControl(form, new QLineEdit, 91, {5, 5, 150, 20}); };
  FrmShowForm(gTop, 0, 0, 0);
  HMenu bar = WinCreateMenu(), file = WinCreatePopupMenu();
  WinAppendMenu(file, MF_STRING, 5001, "Rubah Password");
  WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(file), "File");
  ASSERT_TRUE(WinSetMenu(gTopWin, bar));
  Activate(gTopWin);
  QMenuBar* menuBar = WinWidget(gTopWin)->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  fintest::WindowElsewhere other;
  const std::function<void()> losers[] = {
      [&] { other.TakeTheKeys(); },
      [&] { QApplication::setActiveWindow(nullptr); },
  };
  for (const auto& lose : losers) {
    for (Qt::Key enter : {Qt::Key_F10, Qt::Key_Alt}) {
      WinSetFocus(edit);
      QTest::keyClick(WinWidget(edit), enter);
      ProcessEvents();
      ASSERT_TRUE(fintest::MenuBarHasKeys(gTopWin));
      lose();
      ProcessEvents();
      other.Hide();
      Activate(gTopWin);
      ProcessEvents();
      EXPECT_FALSE(fintest::MenuBarHasKeys(gTopWin));
      EXPECT_EQ(WinGetFocus(), edit) << "the keys did not come back to the control";
      QTest::keyClick(WinWidget(edit), Qt::Key_F10);
      ProcessEvents();
      EXPECT_TRUE(fintest::MenuBarHasKeys(gTopWin)) << "F10 did not reach the bar on return";
      EXPECT_EQ(menuBar->activeAction() ? menuBar->activeAction()->text().toStdString() : "", "File");
      QTest::keyClick(menuBar, Qt::Key_Escape);
      ProcessEvents();
      EXPECT_FALSE(fintest::MenuBarHasKeys(gTopWin));
      EXPECT_EQ(WinGetFocus(), edit);
    }
  }
  EXPECT_EQ(Count(gLog, gTopWin, WM_COMMAND), 0);
  WinSetMenu(gTopWin, 0);
  WinDestroyMenu(bar);
}

// F10, or Alt pressed and let go alone, puts the keyboard into the window's menu bar with its first menu
// highlighted; the arrows move between the menus and open one, Enter chooses an item, Escape leaves the menu and then
// the bar, giving the keys back to the control that had them.
TEST_F(FormRuntime, F10AndALoneAltPutTheKeyboardIntoTheMenuBar) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) { edit = AddControl(form, new QLineEdit, 91, {5, 5, 150, 20}); };
  FrmShowForm(gTop, 0, 0, 0);
  HMenu bar = WinCreateMenu(), file = WinCreatePopupMenu(), data = WinCreatePopupMenu();
  WinAppendMenu(file, MF_STRING, 5001, "Rubah Password");
  WinAppendMenu(data, MF_STRING, 5101, "Data Siswa");
  WinAppendMenu(data, MF_STRING, 5102, "Data Rekening");
  WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(file), "File");
  WinAppendMenu(bar, MF_POPUP, static_cast<std::uintptr_t>(data), "Data");
  ASSERT_TRUE(WinSetMenu(gTopWin, bar));
  WinAccel table[] = {{FVIRTKEY, VK_F8, 6001}};
  FrmDataOf(gTopWin)->accel = WinCreateAcceleratorTable(table, 1);
  Activate(gTopWin);
  QMenuBar* menuBar = WinWidget(gTopWin)->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  // The menu the bar has active, and whether the bar draws it in the highlight colour.
  auto highlighted = [&] {
    QAction* a = menuBar->activeAction();
    if (!a) return std::string();
    const QImage shot = menuBar->grab(menuBar->actionGeometry(a)).toImage();
    const QColor mark = menuBar->palette().color(QPalette::Highlight);
    int marked = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) marked += shot.pixelColor(x, y) == mark;
    return marked > shot.width() * shot.height() / 3 ? a->text().toStdString() : "(not drawn) " + a->text().toStdString();
  };
  for (Qt::Key enter : {Qt::Key_F10, Qt::Key_Alt}) {
    SCOPED_TRACE(enter == Qt::Key_F10 ? "F10" : "Alt");
    WinSetFocus(edit);
    QTest::keyClick(WinWidget(edit), enter);
    ProcessEvents();
    EXPECT_TRUE(fintest::MenuBarHasKeys(gTopWin));
    EXPECT_EQ(highlighted(), "File");
    // A key the bar has no use for is the bar's all the same: the form's accelerator does not run.
    for (Qt::Key other : {Qt::Key_F8, Qt::Key_F10, Qt::Key_F1}) QTest::keyClick(menuBar, other);
    EXPECT_EQ(Count(gLog, gTopWin, WM_COMMAND), 0) << "a key in the bar ran a command of the form";
    EXPECT_TRUE(fintest::MenuBarHasKeys(gTopWin));
    QTest::keyClick(menuBar, Qt::Key_Right);
    EXPECT_EQ(highlighted(), "Data");
    QTest::keyClick(menuBar, Qt::Key_Down);
    ProcessEvents();
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr) << "Down opened no menu";
    QTest::keyClick(open, Qt::Key_Escape);   // out of the menu, still in the bar
    ProcessEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(fintest::MenuBarHasKeys(gTopWin));
    QTest::keyClick(menuBar, Qt::Key_Escape);   // out of the bar
    ProcessEvents();
    EXPECT_FALSE(fintest::MenuBarHasKeys(gTopWin));
    EXPECT_EQ(WinGetFocus(), edit);
    EXPECT_EQ(Count(gLog, gTopWin, WM_COMMAND), 0);
  }
  // Down, Down, Enter: the second item of the menu the bar opened.
  QTest::keyClick(WinWidget(edit), Qt::Key_F10);
  ProcessEvents();
  QTest::keyClick(menuBar, Qt::Key_Right);
  QTest::keyClick(menuBar, Qt::Key_Down);
  ProcessEvents();
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  QTest::keyClick(open, Qt::Key_Down);
  QTest::keyClick(open, Qt::Key_Return);
  ProcessEvents();
  const Msg* m = Last(gLog, gTopWin, WM_COMMAND);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->wp, MAKEWPARAM(5102, 0));
  EXPECT_EQ(WinGetFocus(), edit);
  // A form without a bar: F10 is an ordinary key of the control.
  WinSetMenu(gTopWin, 0);
  WinDestroyMenu(bar);
  gCtlLog.clear();
  QTest::keyClick(WinWidget(edit), Qt::Key_F10);
  EXPECT_EQ(Count(gCtlLog, edit, WM_KEYDOWN), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Control subclass behaviour.
// ---------------------------------------------------------------------------------------------------------------
TEST_F(FormRuntime, FocusSelectsAllOrNothingAndIsRemembered) {
  Hwnd all = 0, none = 0;
  gCreateControls = [&](Hwnd form) {
    all = AddControl(form, new QLineEdit("alpha"), 50, {5, 5, 150, 20}, "", 1);
    none = AddControl(form, new QLineEdit("beta"), 51, {5, 30, 150, 20}, "", 0);
  };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  auto* a = static_cast<QLineEdit*>(WinWidget(all));
  auto* n = static_cast<QLineEdit*>(WinWidget(none));
  WinSetFocus(all);
  EXPECT_EQ(a->selectedText(), "alpha");
  EXPECT_EQ(FrmDataOf(gTopWin)->lastFocus, all);
  QTest::keyClick(a, Qt::Key_Tab);   // Qt selects on tab focus; the record says no
  EXPECT_EQ(WinGetFocus(), none);
  EXPECT_EQ(n->selectedText(), "");
  EXPECT_EQ(FrmDataOf(gTopWin)->lastFocus, none);
  // The form getting the focus hands it to the control that had it last.
  WinSetFocus(all);
  FrmDataOf(gTopWin)->lastFocus = none;
  WinSendMessage(gTopWin, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(WinGetFocus(), none);
}

TEST_F(FormRuntime, ControlSeesMouseAndKeysBeforeQtAndMayKeepThem) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) { edit = AddControl(form, new QLineEdit, 60, {5, 5, 150, 20}); };
  FrmShowForm(gTop, 0, 0, 0);
  Activate(gTopWin);
  WinSetFocus(edit);
  gCtlHandler = [&](Hwnd, unsigned msg, WParam wp, LParam, LResult* r) {
    if (msg == WM_KEYDOWN && wp == 'X') {
      *r = 1;   // handled: the edit never gets it
      return true;
    }
    return false;
  };
  QTest::keyClicks(WinWidget(edit), "axb");
  EXPECT_EQ(static_cast<QLineEdit*>(WinWidget(edit))->text(), "ab");
  EXPECT_EQ(Count(gCtlLog, edit, WM_KEYUP), 3);
  QTest::mouseClick(WinWidget(edit), Qt::LeftButton, {}, QPoint(7, 9));
  const Msg* up = Last(gCtlLog, edit, WM_LBUTTONUP);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(LOWORD(static_cast<WParam>(up->lp)), 7u);
  EXPECT_EQ(HIWORD(static_cast<WParam>(up->lp)), 9u);
}

TEST_F(FormRuntime, DestructionFreesRecordsAndLeavesHandlesGone) {
  Hwnd edit = 0;
  bool controlRecordGone = false, procPutBack = false, formRecordGone = false, globalCleared = false;
  gCreateControls = [&](Hwnd form) { edit = AddControl(form, new QLineEdit, 70, {5, 5, 150, 20}); };
  gCtlHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam lp, LResult* r) {
    if (msg != WM_DESTROY) return false;
    *r = FrmControlMessage(h, msg, wp, lp);
    controlRecordGone = FrmDataOf(h) == nullptr && WinGetProp(h, "FIN_PTR") == 0;
    procPutBack = WinInfoOf(h)->proc == nullptr;
    return true;
  };
  gHandler = [&](Hwnd h, unsigned msg, WParam wp, LParam lp, LResult* r) {
    if (msg != WM_DESTROY) return false;
    FrmFormMessage(gTop, h, msg, wp, lp, r);
    formRecordGone = FrmDataOf(h) == nullptr && WinGetProp(h, "FIN_PTR") == 0;
    globalCleared = gTopWin == 0;
    return true;
  };
  FrmShowForm(gTop, 0, 0, 0);
  Hwnd form = gTopWin;
  ASSERT_NE(FrmDataOf(form), nullptr);
  EXPECT_EQ(FrmDataOf(form)->isForm, 1);
  EXPECT_EQ(FrmDataOf(edit)->hwnd, edit);
  unsigned timer = WinSetTimer(form, 3, 1000, nullptr);
  EXPECT_EQ(timer, 3u);
  FrmClose(form, 0);
  EXPECT_TRUE(controlRecordGone);
  EXPECT_TRUE(procPutBack);
  EXPECT_TRUE(formRecordGone);
  EXPECT_TRUE(globalCleared);
  // Gone at once, before Qt deletes the widgets.
  EXPECT_FALSE(IsWindow(form));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(WinSendMessage(edit, WM_SETFOCUS, 0, 0), 0);
  EXPECT_EQ(WinGetWindowText(form), "");
  EXPECT_EQ(FrmDataOf(edit), nullptr);
  EXPECT_FALSE(WinFireTimer(form, 3));
  ProcessEvents();
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(WinWidget(edit), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Resize rules.
// ---------------------------------------------------------------------------------------------------------------
struct RuleCase {
  const char* rule;
  int own[4];
  int oldW, oldH, w, h;
  bool moves;
  int out[4];
};

TEST(ResizeRules, EdgesFollowTheRule) {
  const RuleCase cases[] = {
      {"FL,FT", {10, 20, 110, 70}, 200, 100, 400, 300, false, {}},
      {"FR,FB,", {10, 20, 110, 70}, 200, 100, 400, 300, false, {}},   // 6 characters: never moves
      {"FL,FT,S", {10, 20, 110, 70}, 200, 100, 400, 300, true, {10, 20, 220, 0}},   // bottom 0
      {"FL,FT,S,S", {10, 20, 110, 70}, 200, 100, 400, 300, true, {10, 20, 220, 210}},
      {"FL,FT,S,FT", {10, 20, 110, 70}, 200, 100, 400, 300, true, {10, 20, 220, 70}},
      {"FR,FB,FR,FB", {10, 20, 110, 70}, 200, 100, 400, 300, true, {210, 220, 310, 270}},
      {"F50,F50,F50,F50", {10, 20, 110, 70}, 200, 100, 400, 300, true, {110, 120, 210, 170}},
      {"F33,FT,FR,X", {10, 20, 110, 70}, 200, 100, 400, 300, true, {76, 20, 310, 0}},
      {"FQ,FT,S,S", {10, 20, 110, 70}, 200, 100, 400, 300, true, {10, 20, 220, 210}},   // no number: p = 0
      // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
      {"S,S,S,S", {1, 3, 5, 7}, 2, 2, 1, 1, true, {0, 2, 2, 4}},
      // Nothing captured to scale by: those edges stay where they are now.
      {"S,S,S,S", {1, 3, 5, 7}, 0, 0, 100, 100, true, {11, 13, 15, 17}},
      {"FL,FT,S,S", {1, 3, 5, 7}, 0, 50, 100, 100, true, {1, 3, 15, 14}},
  };
  for (const RuleCase& c : cases) {
    int now[4] = {11, 13, 15, 17};
    int out[4] = {-99, -99, -99, -99};
    bool moved = FrmLayoutEdges(c.rule, c.own, c.oldW, c.oldH, c.w, c.h, now, out);
    EXPECT_EQ(moved, c.moves) << c.rule;
    if (!c.moves) continue;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.rule << " edge " << i;
  }
}

TEST_F(FormRuntime, ResizingAppliesRulesAndMinimisingMovesNothing) {
  Hwnd grow = 0, wide = 0, fixed = 0, lower = 0, flat = 0;
  gCreateControls = [&](Hwnd form) {
    grow = AddControl(form, new QLineEdit, 80, {10, 20, 100, 50}, "fl,ft,s,s");   // rules are read in upper case
    wide = AddControl(form, new QLineEdit, 81, {10, 80, 100, 20}, "FL,FT,S,FT");
    fixed = AddControl(form, new QLineEdit, 82, {5, 5, 30, 10}, "FR,FB,");
    lower = AddControl(form, new QLineEdit, 83, {150, 80, 40, 15}, "FR,FB,FR,FB");
    flat = AddControl(form, new QLineEdit, 84, {10, 110, 50, 15}, "FL,FT,S");
  };
  Hwnd form = FrmCreateForm(gTop, 0, 0);
  ASSERT_TRUE(IsWindow(form));
  // The form was created at 300 x 200 and sized once with its controls in place: that is the captured layout.
  WinSetWindowPos(form, 0, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  // Captured at creation (300 x 200): back at 200 x 100 the edges scale by 2/3 and 1/2.
  auto rect = [](Hwnd h) {
    WinRect r = WinGetWindowRect(h);
    return std::vector<int>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(WinGetClientRect(form).right, 200);
  EXPECT_EQ(rect(grow), (std::vector<int>{10, 20, 73, 35}));   // 110*200/300 = 73.3, 70*100/200 = 35
  EXPECT_EQ(rect(wide), (std::vector<int>{10, 80, 73, 100}));
  EXPECT_EQ(rect(fixed), (std::vector<int>{5, 5, 35, 15}));
  EXPECT_EQ(rect(lower), (std::vector<int>{50, -20, 90, -5}));
  EXPECT_EQ(rect(flat)[1], 110);
  EXPECT_EQ(rect(flat)[3] - rect(flat)[1], 0);   // bottom edge 0: no height left
  WinSetWindowPos(form, 0, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(rect(grow), (std::vector<int>{10, 20, 220, 140}));
  EXPECT_EQ(rect(lower), (std::vector<int>{450, 280, 490, 295}));
  // Minimised: captured again (nothing new) but nothing moves.
  WinSendMessage(form, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(rect(grow), (std::vector<int>{10, 20, 220, 140}));
  // Back to the creation size: exactly where they started, no drift.
  WinSetWindowPos(form, 0, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(rect(grow), (std::vector<int>{10, 20, 110, 70}));
  EXPECT_EQ(rect(lower), (std::vector<int>{150, 80, 190, 95}));
  EXPECT_EQ(rect(fixed), (std::vector<int>{5, 5, 35, 15}));
}

TEST_F(FormRuntime, RealMinimiseSendsSizeMinimizedAndKeepsControls) {
  Hwnd grow = 0;
  gCreateControls = [&](Hwnd form) { grow = AddControl(form, new QLineEdit, 90, {10, 20, 100, 50}, "FL,FT,S,S"); };
  FrmShowForm(gTop, 0, 0, 0);
  ProcessEvents();
  QRect before = WinWidget(grow)->geometry();
  gLog.clear();
  WinShowWindow(gTopWin, SW_MINIMIZE);
  ProcessEvents();
  const Msg* m = Last(gLog, gTopWin, WM_SIZE);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->wp, static_cast<WParam>(SIZE_MINIMIZED));
  EXPECT_TRUE(WinIsIconic(gTopWin));
  EXPECT_EQ(WinWidget(grow)->geometry(), before);
}

// ---------------------------------------------------------------------------------------------------------------
// Colours and client size.
// ---------------------------------------------------------------------------------------------------------------
TEST_F(FormRuntime, EditColoursAndButtonFaceWhenDisabled) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    auto* e = new QLineEdit;
    e->setParent(WinClientWidget(form));
    edit = WinHandle(e);
    FrmInitControl(edit, 1, 0, std::string(), 0, 1, 0, 1, 0x0000FF, COLOR_WINDOW, -1, TestCtlProc, "", 0);
  };
  FrmShowForm(gTop, 0, 0, 0);
  WindowData* d = FrmDataOf(edit);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->foreColor, 0x0000FFu);
  EXPECT_EQ(d->backBrush, WinGetSysColorBrush(COLOR_WINDOW));
  QPalette p = WinWidget(edit)->palette();
  EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), WinSysColor(COLOR_WINDOW));
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), WinSysColor(COLOR_BTNFACE));
}

TEST_F(FormRuntime, ARecolouredEditPaintsTheButtonFaceWhileDisabled) {
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    edit = FrmAddControl(form, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, 10, 10, 120, 24, 90,
                         TestCtlProc, "", "", FrmColors::TextOnRgb(WinRgb(255, 255, 0)));
  };
  FrmShowForm(gTop, 0, 0, 0);
  ASSERT_TRUE(IsWindow(edit));
  QWidget* w = WinWidget(edit);
  auto middle = [w] {
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
  };
  CtlSetColors(edit, -1, static_cast<int>(WinRgb(255, 255, 255)));
  EXPECT_EQ(middle(), QColor(255, 255, 255));
  CtlDisable(edit);
  EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Base), WinSysColor(COLOR_BTNFACE));
  EXPECT_EQ(middle(), WinSysColor(COLOR_BTNFACE));
  CtlEnable(edit);
  EXPECT_EQ(middle(), QColor(255, 255, 255));
}

TEST_F(FormRuntime, AChangeOfTheDesktopColoursOrThemeReachesEveryForm) {
  MakeFrame();
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    if (WinGetClassName(form) == FrmClassName(gMdi))
      edit = FrmAddControl(form, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, 10, 10, 120, 24,
                           90, TestCtlProc, "", "", FrmColors::Window());
  };
  FrmShowForm(gMdi, mdiClient, 0, 0);
  FrmShowForm(gTop, 0, 0, 0);
  ASSERT_TRUE(IsWindow(edit));
  ProcessEvents();
  gLog.clear();
  const QPalette before = QApplication::palette();
  QPalette changed = before;
  changed.setColor(QPalette::Base, QColor(1, 2, 3));
  QApplication::setPalette(changed);
  ProcessEvents();
  for (Hwnd form : {gFrameWin, gMdiWin, gTopWin}) EXPECT_EQ(Count(gLog, form, WM_SYSCOLORCHANGE), 1) << form;
  EXPECT_EQ(WinWidget(edit)->palette().color(QPalette::Active, QPalette::Base), QColor(1, 2, 3));
  QApplication::setPalette(before);
  ProcessEvents();
  EXPECT_EQ(WinWidget(edit)->palette().color(QPalette::Active, QPalette::Base), before.color(QPalette::Base));

  gLog.clear();
  QEvent theme(QEvent::ThemeChange);   // what the desktop sends each top-level window
  QCoreApplication::sendEvent(WinWidget(gFrameWin), &theme);
  EXPECT_EQ(Count(gLog, gFrameWin, WM_THEMECHANGED), 1);
  EXPECT_EQ(Count(gLog, gMdiWin, WM_THEMECHANGED), 1);
  EXPECT_EQ(Count(gLog, gTopWin, WM_THEMECHANGED), 0);   // it hears of it from its own event
}

TEST_F(FormRuntime, ClosingAModalFormGivesTheMdiChildBehindItTheFocusBack) {
  MakeFrame();
  const Hwnd first = FrmShowForm(gFixed, mdiClient, 0, 0);   // as the welcome window
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    if (WinGetClassName(form) == FrmClassName(gMdi)) edit = AddControl(form, new QLineEdit, 10, {5, 5, 100, 20});
  };
  const Hwnd list = FrmShowForm(gMdi, mdiClient, 0, 0);
  ASSERT_TRUE(IsWindow(first));
  ASSERT_TRUE(IsWindow(edit));
  for (const auto& close : kClosers) {
    Activate(gFrameWin);
    WinSetFocus(edit);
    ASSERT_EQ(WinMdiActiveChild(mdiClient), list);
    FrmSetModalHook([&](Hwnd form) { close(form); });
    for (Hwnd parent : {list, edit, mdiClient}) {   // from the child, from a control of it, from the main menu
      FrmShowForm(gModal, parent, 1, 0);
      ProcessEvents();
      EXPECT_TRUE(WinIsWindowEnabled(gFrameWin));
      EXPECT_EQ(WinMdiActiveChild(mdiClient), list) << parent;
      EXPECT_EQ(WinGetFocus(), edit) << parent;
    }
  }
  EXPECT_TRUE(IsWindow(first));
}

// Over maximized children, as the program keeps them: the frame taken back from a modal form must not give the focus
// to another child first, which would swap the maximized child for it and back (two changes of each window's state,
// seen on a desktop as the other window flashing up).
TEST_F(FormRuntime, ClosingAModalFormLeavesTheMaximizedChildrenAsTheyAre) {
  MakeFrame();
  const Hwnd first = FrmShowForm(gFixed, mdiClient, 0, 0);   // as the welcome window
  WinShowWindow(first, SW_MAXIMIZE);
  Hwnd edit = 0;
  gCreateControls = [&](Hwnd form) {
    if (WinGetClassName(form) == FrmClassName(gMdi)) edit = AddControl(form, new QLineEdit, 10, {5, 5, 100, 20});
  };
  const Hwnd list = FrmShowForm(gMdi, mdiClient, 0, 0);
  WinShowWindow(list, SW_MAXIMIZE);
  Activate(gFrameWin);
  WinSetFocus(edit);
  ProcessEvents();
  ASSERT_EQ(WinMdiActiveChild(mdiClient), list);
  std::vector<std::string> changes;
  QObject watching;   // the watch ends with the test
  for (Hwnd child : {first, list}) {
    auto* sub = qobject_cast<QMdiSubWindow*>(WinWidget(child));
    ASSERT_NE(sub, nullptr);
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, &watching,
                     [&changes, child, first](Qt::WindowStates, Qt::WindowStates now) {
                       changes.push_back(std::string(child == first ? "first " : "list ") +
                                         std::to_string(static_cast<int>(now)));
                     });
  }
  FrmSetModalHook([](Hwnd form) { FrmClose(form, 0); });
  FrmShowForm(gModal, list, 1, 0);
  ProcessEvents();
  auto* sub = qobject_cast<QMdiSubWindow*>(WinWidget(list));
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(WinMdiActiveChild(mdiClient), list);
  EXPECT_EQ(WinGetFocus(), edit);
  for (const std::string& c : changes) EXPECT_EQ(c.rfind("first ", 0), std::string::npos) << c;
  EXPECT_LE(changes.size(), 2u);   // the list inactive while the form is open and active again at most
}

// A list that can be open more than once: its window global and bind routine, and what the command handler saw.
Hwnd gBoundWin = 0;
std::vector<Hwnd> gBinds;          // the windows the bind routine was run for
std::vector<Hwnd> gCommandSawWin;  // the window global when a command or notification reached the form's own code
void BoundBind(Hwnd form) { gBinds.push_back(form); }
LResult BoundWndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
FrmForm gBound = {.name = "TBOUND", .wndProc = BoundWndProc, .window = &gBoundWin, .bind = BoundBind,
                  .caption = "Daftar", .style = WS_OVERLAPPEDWINDOW | WS_CHILD, .width = 300, .height = 200,
                  .kind = FRM_MDICHILD, .mdiId = &gMdiId};
LResult BoundWndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  LResult r = 0;
  if (FrmFormMessage(gBound, hwnd, msg, wParam, lParam, &r)) return r;
  if (msg == WM_COMMAND || msg == WM_NOTIFY) gCommandSawWin.push_back(gBoundWin);
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(FormRuntime, AWindowThatBindsIsMadeCurrentForItsActivationCommandsAndModalForms) {
  MakeFrame();
  const Hwnd first = FrmShowForm(gBound, mdiClient, 0, 0);
  const Hwnd second = FrmShowForm(gBound, mdiClient, 0, 0);
  ASSERT_NE(first, second);
  EXPECT_EQ(gBoundWin, second);   // the newest, from its creation
  gBinds.clear();
  gCommandSawWin.clear();

  // A command or a notification of a window: it is current before its own code sees the message.
  WinSendMessage(first, WM_COMMAND, MAKEWPARAM(7, 0), 0);
  EXPECT_EQ(gBoundWin, first);
  NmHdr hdr{};
  hdr.hwndFrom = second;
  WinSendMessage(second, WM_NOTIFY, 0, reinterpret_cast<LParam>(&hdr));
  EXPECT_EQ(gBoundWin, second);
  EXPECT_EQ(gCommandSawWin, (std::vector<Hwnd>{first, second}));
  EXPECT_EQ(gBinds, (std::vector<Hwnd>{first, second}));

  // Activation makes a window current; losing it does not.
  gBinds.clear();
  WinSendMessage(first, WM_ACTIVATE, WA_ACTIVE, 0);
  WinSendMessage(second, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(gBoundWin, first);
  EXPECT_EQ(gBinds, (std::vector<Hwnd>{first}));

  // A modal form opened from a window: once it is gone, that window is current again, whatever was meanwhile.
  FrmSetModalHook([&](Hwnd form) {
    WinSendMessage(first, WM_COMMAND, MAKEWPARAM(7, 0), 0);
    EXPECT_EQ(gBoundWin, first);
    FrmClose(form, 0);
  });
  gBinds.clear();
  FrmShowForm(gModal, second, 1, 0);
  EXPECT_EQ(gBoundWin, second);
  ASSERT_FALSE(gBinds.empty());
  EXPECT_EQ(gBinds.back(), second);

  // A form without a bind routine keeps its window global as it was.
  const Hwnd top = FrmShowForm(gTop, 0, 0, 0);
  const Hwnd other = FrmCreateForm(gTop, 0, 0);
  EXPECT_EQ(gTopWin, other);
  WinSendMessage(top, WM_COMMAND, MAKEWPARAM(7, 0), 0);
  WinSendMessage(top, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(gTopWin, other);
  for (Hwnd w : {first, second, top}) WinDestroyWindow(w);
}

TEST_F(FormRuntime, ClientSizeAndWindowRectangles) {
  Hwnd form = FrmCreateForm(gTop, 0, 0);
  WinRect c = WinGetClientRect(form);
  EXPECT_EQ(c.right, 300);
  EXPECT_EQ(c.bottom, 200);
  WinRect w = WinGetWindowRect(form);
  EXPECT_EQ(w.left, (WinScreenWidth() - 300) / 2);
  EXPECT_EQ(w.top, (WinScreenHeight() - 200) / 2);
  const Msg* size = Last(gLog, form, WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->lp, MAKELPARAM(300, 200));
  FrmSetClientSize(form, 250, 120);
  EXPECT_EQ(WinGetClientRect(form).right, 250);
  EXPECT_EQ(WinGetClientRect(form).bottom, 120);
  FrmSetClientSize(form, 0, 50);   // nothing
  EXPECT_EQ(WinGetClientRect(form).bottom, 120);
}

// ---------------------------------------------------------------------------------------------------------------
// A whole form as later forms write it, on the system's control classes.
// ---------------------------------------------------------------------------------------------------------------
Hwnd gPatWin = 0, gPatName = 0, gPatOk = 0;
int gPatNameId = 1000, gPatOkId = 1001;
std::vector<std::string> gPatEvents;
LResult PAT_CtlSubclassProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  if (msg == WM_KEYUP && wParam == static_cast<WParam>(VK_RETURN) && WinGetDlgCtrlID(hwnd) == gPatNameId)
    gPatEvents.push_back("enter:" + CtlGetText(hwnd));
  return FrmControlMessage(hwnd, msg, wParam, lParam);
}
void PAT_CreateControls(Hwnd form) {
  gPatName = FrmAddControl(form, "Edit", "awal", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, 10, 10, 200,
                           22, gPatNameId, PAT_CtlSubclassProc, "Arial Unicode MS,9,0", "FL,FT,S,FT",
                           FrmColors::Window(), 1);
  gPatOk = FrmAddControl(form, "Button", "Simpan", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 10, 40, 80, 25, gPatOkId,
                         PAT_CtlSubclassProc, "Arial Unicode MS,9,0");
  WinSetFocus(gPatName);
}
LResult PAT_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam);
FrmForm gPat = {.name = "TPATTERN", .wndProc = PAT_WndProc, .window = &gPatWin,
                .createControls = PAT_CreateControls, .caption = "Pola", .style = WS_OVERLAPPEDWINDOW,
                .width = 300, .height = 120};
LResult PAT_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  LResult r = 0;
  if (FrmFormMessage(gPat, hwnd, msg, wParam, lParam, &r)) return r;
  if (msg == WM_COMMAND && static_cast<int>(LOWORD(wParam)) == gPatOkId && HIWORD(wParam) == BN_CLICKED) {
    Hwnd control = FrmControlOf(msg, lParam);
    gPatEvents.push_back("ok:" + std::to_string(FrmIndexOf(control)) + ":" + CtlGetText(gPatName));
    FrmClose(hwnd, 8);
    return 1;
  }
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(FormRuntime, AFormOnTheSystemsControlsRunsModally) {
  gPatEvents.clear();
  FrmShowForm(gTop, 0, 0, 0);
  std::string fontAfter;
  FrmSetModalHook([&](Hwnd form) {
    ASSERT_EQ(form, gPatWin);
    EXPECT_EQ(WinGetParent(gPatName), form);
    EXPECT_EQ(FrmDataOf(gPatName)->hwnd, gPatName);
    EXPECT_NE(FrmDataOf(gPatName)->font, 0);
    EXPECT_STREQ(FrmDataOf(gPatName)->resizeRule, "FL,FT,S,FT");
    auto* edit = static_cast<QLineEdit*>(WinWidget(gPatName));
    EXPECT_EQ(edit->selectedText(), "awal");   // focused on creation, whole text selected
    edit->setText("Budi");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::mouseClick(WinWidget(gPatOk), Qt::LeftButton);
  });
  EXPECT_EQ(FrmShowForm(gPat, gTopWin, 1, 0), 8);
  EXPECT_EQ(gPatEvents, (std::vector<std::string>{"enter:Budi", "ok:0:Budi"}));
  EXPECT_EQ(gPatWin, 0);
  EXPECT_TRUE(WinIsWindowEnabled(gTopWin));
}

TEST_F(FormRuntime, UiFontReplacesTheFaceAndKeepsTheRest) {
  Hwnd edit = 0;
  std::string font = "Arial Unicode MS,9,0";
  gCreateControls = [&](Hwnd form) {
    auto* e = new QLineEdit(WinClientWidget(form));
    edit = WinHandle(e);
    FrmInitControl(edit, 1, 1, font, 0, 0, 0, 0, 0, 0, -1, TestCtlProc, "", 1);
  };
  FrmShowForm(gTop, 0, 0, 0);
  EXPECT_EQ(font, "Segoe UI,9,0");
  EXPECT_EQ(WinWidget(edit)->font().family(), "Segoe UI");
  EXPECT_EQ(QFontInfo(WinWidget(edit)->font()).pixelSize(), 12);   // 9 points at 96 dpi
  EXPECT_NE(FrmDataOf(edit)->font, 0);
}

}  // namespace
