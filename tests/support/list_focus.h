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

inline void FocusListAsTheDesktopDoes(Hwnd list) {
  auto* v = dynamic_cast<QTableView*>(WinWidget(list));
  ASSERT_NE(v, nullptr);
  QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(v, &tab);
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(v, &away);
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(v, &back);
}

}  // namespace fintest
