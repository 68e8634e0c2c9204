// The keyboard as the X server tells it. On the X11 platform the server says of every key, at the moment it happens,
// that it went down and that it came up, to the program that has the keys, and what keys are down when the program
// gets them back. Qt hands on only what reaches one of its windows (a release that comes while the window is greyed
// under a box reaches none), and it guesses a held key's repeats from a release and a press of one moment. Here the
// program asks the server for its own account instead:
//   - the keyboard extension's detectable auto-repeat, for this program's connection: a held key repeats as presses
//     alone, with no release between them, and comes up once, when it is let go;
//   - every key press and release the server sends, read before Qt handles it (also one Qt hands to no window);
//   - the keys that are down each time a window of the program gets the keys (the server's keymap, which it sends
//     right after the window is told it has the focus, in the order of the other events).
// Where the platform gives no such account (another platform than X11, a server without the keyboard extension) the
// program has none, and says so.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// What the keyboard says, told to the window system in the order the server said it. Key codes are the server's
// (as Qt's native scan code of a key event); times are the server's clock, 32 bits of milliseconds that come round to
// 0 every 49.7 days (as Qt's timestamp).
struct KeyboardAccount {
  void (*pressed)(unsigned keyCode, std::uint32_t time) = nullptr;
  void (*released)(unsigned keyCode, std::uint32_t time) = nullptr;
  void (*keysDown)(const std::vector<unsigned>& keyCodes) = nullptr;   // every key down at that moment
};

// Starts listening to the keyboard for the running application, once: true when the platform gives its account
// (the X11 platform, the server granting detectable auto-repeat), and then `account` hears every key from now on.
// False, with nothing changed, on any other platform.
bool ListenToTheKeyboard(const KeyboardAccount& account);

}  // namespace platform
