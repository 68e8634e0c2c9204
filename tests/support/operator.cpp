/*
 * Plays the operator's part against the program's windows: each helper turns an Hwnd into its Qt
 * widget through WinWidget, checks its kind with a gtest assertion, and then clicks, types,
 * chooses or reads through QTest or the framework's list and combo calls. Keys come in two layers:
 * SendKeyAsTheDesktop delivers events marked as coming from the window system, and
 * KeyAsTheKeyboardSaysIt first records the key's state with the framework. HoldEnter builds on
 * both to hold Enter down with auto-repeats.
 */
#include "support/operator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWindow>
#include <gtest/gtest.h>

#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/window_system.h"

namespace fintest {

void Click(Hwnd button) {
  auto* b = qobject_cast<QAbstractButton*>(WinWidget(button));
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}

void ClickListRow(Hwnd list, int row) {
  auto* view = dynamic_cast<QTableView*>(WinWidget(list));
  ASSERT_NE(view, nullptr) << "no list view";
  // The click lands at the centre of the row's column 1 cell, a point inside that row.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 1)).center());
}

void Type(Hwnd edit, const std::string& text) {
  auto* e = qobject_cast<QLineEdit*>(WinWidget(edit));
  ASSERT_NE(e, nullptr);
  // Clearing first makes the typed text replace what the edit held; keyClicks then sends one key
  // per character.
  e->clear();
  QTest::keyClicks(e, QString::fromStdString(text));
}

void Choose(Hwnd combo, const std::string& text) {
  auto* c = qobject_cast<QComboBox*>(WinWidget(combo));
  ASSERT_NE(c, nullptr);
  const int i = CbFindStringExact(combo, -1, text);
  ASSERT_GE(i, 0) << text;
  // Qt emits activated only for a user's choice, not when the selection is set from code, so it is
  // emitted here to reach the handlers that a real choice would reach.
  CbSetCurSel(combo, i);
  emit c->activated(i);
}

std::vector<std::string> ComboItems(Hwnd combo) {
  std::vector<std::string> items;
  for (int i = 0; i < CbGetCount(combo); ++i) items.push_back(CbGetItemText(combo, i));
  return items;
}

int RowWithText(Hwnd list, const std::string& text, int column) {
  for (int r = 0; r < LvGetItemCount(list); ++r)
    if (LvGetItemText(list, r, column) == text) return r;
  return -1;
}

void ClickBelowListRows(Hwnd list) {
  auto* view = dynamic_cast<QTableView*>(WinWidget(list));
  ASSERT_NE(view, nullptr) << "no list view";
  const QRect last = view->visualRect(view->model()->index(LvGetItemCount(list) - 1, 1));
  // The point is 20 pixels under the last row, and the assertions check that it is still inside
  // the viewport and on no row.
  const QPoint below(last.center().x(), last.bottom() + 20);
  ASSERT_LT(below.y(), view->viewport()->height()) << "no empty area below the rows";
  ASSERT_FALSE(view->indexAt(below).isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
}

QWidget* KeysOf(QWidget* window) { return window->focusWidget() ? window->focusWidget() : window; }

bool MenuBarHasKeys(Hwnd form) { return form && WinMenuBarHasKeyboard(form); }

void CloseFromTheDesktop(Hwnd form) {
  QWidget* w = WinWidget(form);
  ASSERT_NE(w, nullptr) << "no such window";
  if (w->isWindow()) {
    ASSERT_NE(w->windowHandle(), nullptr) << "the window was never shown";
    // Closing through the QWindow asks for the close as a window manager would; a widget that was
    // never shown has no QWindow.
    w->windowHandle()->close();
  } else {
    w->close();
  }
}

WindowElsewhere::WindowElsewhere() : window_(std::make_unique<QWidget>()) { window_->resize(100, 50); }
WindowElsewhere::~WindowElsewhere() = default;
void WindowElsewhere::TakeTheKeys() {
  window_->show();
  // While shown and active, the spare window holds the activation and the keys that the program's
  // windows would otherwise get.
  QApplication::setActiveWindow(window_.get());
}
void WindowElsewhere::Hide() { window_->hide(); }

void PressKeys(const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    // The focus widget is read again for each key, since a key may move the focus.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(focus, k.key, k.mods);
  }
}

void SendKeyAsTheDesktop(const DesktopKey& key, QWidget* to, QEvent::Type type, quint64 time, bool marked) {
  const QString text = QString::fromLatin1(key.text);
  if (type == QEvent::KeyPress) {
    // As Qt does for keys from the window system, a press is preceded by a ShortcutOverride, so
    // shortcuts get their chance first; marked becomes the auto-repeat flag.
    QKeyEvent override(QEvent::ShortcutOverride, key.key, Qt::NoModifier, key.code, key.keysym, 0, text, marked);
    override.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&override);
    // notify is called directly because QCoreApplication::sendEvent would clear the spontaneous
    // flag just set.
    qApp->notify(to, &override);
  }
  QKeyEvent event(type, key.key, Qt::NoModifier, key.code, key.keysym, 0, text, marked);
  event.setTimestamp(time);
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(to, &event);
}

void SendEnterAsTheDesktop(QWidget* to, QEvent::Type type, quint64 time, bool marked) {
  SendKeyAsTheDesktop(kEnterKey, to, type, time, marked);
}

void KeyAsTheKeyboardSaysIt(const DesktopKey& key, QWidget* to, QEvent::Type type, quint64 time, bool marked) {
  // The framework learns the key is down or up before any widget sees the event; a null widget
  // changes only that state.
  if (type == QEvent::KeyRelease)
    WinKeyboardReleased(key.code, time);
  else
    WinKeyboardPressed(key.code, time);
  if (to) SendKeyAsTheDesktop(key, to, type, time, marked);
}

void EnterAsTheKeyboardSaysIt(QWidget* to, QEvent::Type type, quint64 time, bool marked) {
  KeyAsTheKeyboardSaysIt(kEnterKey, to, type, time, marked);
}

void HoldEnter(const std::function<void()>& whileHeld, int repeats) {
  static quint64 clock = 1000000;   // the desktop's time, in milliseconds: always later than any event before
  // Adding 10000 on each call keeps every hold's timestamps later than those of the hold before.
  clock += 10000;
  auto send = [](QEvent::Type type, quint64 time) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
    EnterAsTheKeyboardSaysIt(focus, type, time);
  };
  send(QEvent::KeyPress, clock);
  // With repeats 2, the presses carry clock, clock+533 and clock+566, and the release carries
  // clock+1500; every second repeat, the event loop runs for 10 ms.
  for (int i = 1; i <= repeats; ++i) {
    send(QEvent::KeyPress, clock + 500 + 33 * i);
    if (i % 2 == 0) QTest::qWait(10);
  }
  // Queued work finishes before whileHeld runs with Enter still down.
  QTest::qWait(150);
  if (whileHeld) whileHeld();
  send(QEvent::KeyRelease, clock + 1500);
  QTest::qWait(200);
}

std::vector<std::vector<std::string>> ListRows(Hwnd list) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < LvGetItemCount(list); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < LvGetColumnCount(list); ++c) cells.push_back(LvGetItemText(list, r, c));
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace fintest

namespace fintest {

void ExpectControl(Hwnd control, int id, const std::string& className, const std::string& text, int x, int y, int w,
                   int h) {
  EXPECT_EQ(WinGetDlgCtrlID(control), id);
  EXPECT_EQ(WinGetClassName(control), className);
  EXPECT_EQ(CtlGetText(control), text);
  const WinRect r = WinGetWindowRect(control);
  // Expected geometry goes through FrmScaleX and FrmScaleY before the comparison, so callers give
  // unscaled values.
  EXPECT_EQ(r.left, FrmScaleX(x));
  EXPECT_EQ(r.top, FrmScaleY(y));
  EXPECT_EQ(r.width(), FrmScaleX(w));
  EXPECT_EQ(r.height(), FrmScaleY(h));
}

}  // namespace fintest
