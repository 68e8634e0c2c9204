// A list view given the keyboard focus the ways the desktop gives it: the operator tabs into it, and its window is
// left and brought back. Offscreen no window manager hands the focus over, so the events are sent as it would send
// them. Nothing is clicked: whatever a command then finds marked, nobody chose.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTableView>

#include "framework/controls.h"
#include "framework/window_system.h"

namespace fintest {

// The list loses the focus and takes it again for `reason`: Tab (or Shift+Tab) into it, or its window brought back
// or activated.
inline void FocusList(Hwnd list, Qt::FocusReason reason) {
  auto* v = dynamic_cast<QTableView*>(WinWidget(list));
  ASSERT_NE(v, nullptr);
  QFocusEvent out(QEvent::FocusOut, reason), in(QEvent::FocusIn, reason);
  QApplication::sendEvent(v, &out);
  QApplication::sendEvent(v, &in);
}

// Tabbed into, then its window left and brought back.
inline void FocusListAsTheDesktopDoes(Hwnd list) {
  FocusList(list, Qt::TabFocusReason);
  FocusList(list, Qt::ActiveWindowFocusReason);
}

}  // namespace fintest
