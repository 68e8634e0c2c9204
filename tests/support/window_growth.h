// A window the operator makes larger: its resize rules may move and stretch its controls, but no control may come to
// lie under another or reach out of the window. And as it opens no control lies out of it.
//
//   EXPECT_EQ(fintest::OpeningFaults(gFormTunggakanWindow), std::vector<std::string>{});
//   EXPECT_EQ(fintest::GrowthFaults(gFormTunggakanWindow, 300, 200), std::vector<std::string>{});
//
// The window is grown as the desktop grows it (an MDI child or a maximised window first brought back to its normal
// size), so that it gets WM_SIZE and its rules run; its size is put back afterwards.
#pragma once
#include <string>
#include <vector>

#include "framework/win.h"

namespace fintest {

// Judges `form` at its design size (its normal size, where its resize rules start from) and maximised, as the program
// shows it: an MDI child maximised in its MDI client, the main window maximised on the screen (a top-level form is
// not maximised here: GrowthFaultsAt judges it at the size of a desktop). One line per visible control that does not
// lie wholly inside its parent's client area (the form's, a rebar's), empty when none:
//   "<caption>: <class> \"<text>\" lies outside the window as it opens"
//   "<caption>: <class> \"<text>\" lies outside the window maximised"
//   "<caption>: <class> \"<text>\" lies outside <class> \"<text>\" as it opens"   (or maximised) in a rebar
// The window is given back in the state it had.
std::vector<std::string> OpeningFaults(Hwnd form);

// Grows `form` by dx x dy pixels and compares the visible controls of each parent (the form's client area, a rebar)
// before and after. One line per fault, empty when none:
//   "<caption>: <class> \"<text>\" under <class> \"<text>\""   two siblings clear of each other now overlap (the
//                                                              first one stacked under the second)
//   "<caption>: <class> \"<text>\" reaches outside the window"  it lay inside its parent's client area
//   "<caption>: <class> \"<text>\" reaches outside <class> \"<text>\""   it lay inside that group box
//   "<caption>: grown to W x H but W' x H'"                     the window did not take the size
std::vector<std::string> GrowthFaults(Hwnd form, int dx, int dy);
// The same, the window grown to width x height (a side already as large stays).
std::vector<std::string> GrowthFaultsAt(Hwnd form, int width, int height);

}  // namespace fintest
