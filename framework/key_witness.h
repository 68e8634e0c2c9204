// The key witness: which hold of a key each key event of Qt belongs to, and where that hold went down.
//
// A key's press and its release can reach different windows: a box answered by the press hands the release to the
// control under it, a button pressed with Enter opens a window whose field gets the release, another program takes
// the press and the release comes to us, or Qt hands the release to no window at all (one greyed under a box). And
// Qt guesses a held key's repeats from a release and a press of one moment, which a busy program or a desktop that
// repeats keys as presses alone never shows it. So the witness keeps two accounts, from an event filter of the
// application and the keyboard's own word; no timer decides anything in them.
//
// The keyboard's own, where the platform gives it (the X11 platform: the X server's, read before Qt hands anything
// on; see platform/x11_keyboard.h); tests tell it the same way (WinKeyboardPressed and the others below):
//   - a press of a key that is up starts a hold; a press of a key that is down is a repeat of its hold (the server
//     repeats a held key as presses alone); the key's release ends the hold;
//   - the keys down when a window of the program gets the keys (the server's keymap) and up here went down
//     elsewhere: each is in a hold no press of the program started; a key up there and down here came up elsewhere;
//   - what the keyboard said waits, per key, for the event Qt makes of it, matched by the key's code, press or
//     release, and the server's moment; what Qt never hands on is dropped once a later event of that key is
//     matched. A hold's repeats wait as one entry, however many pile up while the program is busy: the moments of
//     the first and the last of them; it waits on while Qt hands them on, until a later event of the key is matched;
//   - the server's clock is 32 bits of milliseconds and comes round to 0 every 49.7 days: moments are compared by
//     their difference modulo 2^32, so a key held while the clock comes round is one hold as at any other moment.
// One Qt key event is the same key event at each stage of its way (a press's ShortcutOverride, then the press; the
// window, then each widget up the chain) when it is of the same key, a press or a release as before, and of the same
// moment of the server's clock; never by its address (Qt makes the key events of its loop in one frame, and a new press
// of a key usually has the address of the key's last). Events made by the program carry no moment (0): their presses of
// a key are told apart only by the widget they arrive at. The verdict on a Qt key event (whether it repeats a hold, and
// which) is made at the event's first stage and kept with the key's newest event: the later stages of the same event
// find it there. When a loop run inside the event (a box its WM_KEYDOWN opened) handed on later events of the key
// meanwhile, a repeat's later stages find their verdict again in its run of repeats, which still waits; a press's later
// stages are its press all the same (the same key event).
//
// Where each key went down: the widget the press's KeyPress first reached (its ShortcutOverride notes nothing; the
// message loop notes a press before it acts on one, so a press it keeps from the windows is noted all the same), and
// the widgets it was passed on to upwards from there, until the hold ends:
//   - a press that starts a hold goes down where it arrives; a repeat goes down nowhere new;
//   - a press that is not a later stage of the same key event is a new hold, wherever the key's last hold went down
//     and however it ended (its release may have reached no widget, or come at another program);
//   - a repeat reaches only the window (a top-level window, or an MDI child) its hold went down in: none reaches a
//     window that came up while the key was held, nor any window when its hold went down elsewhere (a repeat kept
//     away at its ShortcutOverride triggers no shortcut either);
//   - a repeat, on Qt's word, of a key not noted down (a press made by the program) goes where it is sent;
//   - a control hears a release (WM_KEYUP) only when the release ends a hold that went down in it. That is decided
//     anew at each widget the release reaches: at the first, the release ends the hold noted for its key (on Qt's
//     word, a release marked as a held key's ends none), so no widget after it hears it (a control's parent is its
//     form, which hears no keys);
//   - when the program loses the keyboard (Qt says the application was deactivated), every hold went down nowhere:
//     their repeats and releases reach no control.
// WM_KEYDOWN's bit 30 marks a repeat. A key event the keyboard said nothing of (another platform, a server without
// the keyboard extension, an event made by the program or a test) has Qt's word: its repeat flag says whether a press
// is a repeat and whether a release is one of a held key's. Keys are told apart by the keyboard's own key code (by
// the Qt key where there is none).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/win.h"

class QKeyEvent;
class QObject;

// ----- what the window system asks of the witness -----------------------------------------------------------------
// Starts the witness, once: from now on it sees every key event of the application, and hears the keyboard where the
// platform tells of it.
void KeyWitnessStart();
// A press that repeats a held key (WM_KEYDOWN's bit 30). Records nothing.
bool KeyWitnessSaysRepeat(const QKeyEvent* press);

// ----- for the message loop and for tests ---------------------------------------------------------------------------
// The release reaches the control `h` as WM_KEYUP: it ends a hold that went down in that control.
bool WinHearsKeyRelease(Hwnd h, const QKeyEvent* release);
// A press (or its ShortcutOverride) to `receiver` that is to go nowhere: the repeat of a key that went down in another
// window, or at another program. A filter that acts on presses before the windows asks this first (which notes the
// press where it arrives).
bool WinKeyPressIsStray(QObject* receiver, QKeyEvent* press);
// The keyboard's own account, told as the keyboard says it, in its order: the X11 platform's listener tells it, and
// tests tell it the same way before they hand Qt the events. Key codes are Qt's native scan codes of the keys, times
// the server's moments of their events (Qt's timestamps).
void WinKeyboardPressed(unsigned keyCode, std::uint32_t time);
void WinKeyboardReleased(unsigned keyCode, std::uint32_t time);
void WinKeyboardKeysDown(const std::vector<unsigned>& keyCodes);   // every key down as a window gets the keys
// True when the platform gives the keyboard's own account (known once the first window is watched).
bool WinKeyboardIsRead();
// How many of the keyboard's events of a key wait for the events Qt makes of them (a hold's repeats wait as one).
std::size_t WinKeyboardEventsWaiting(unsigned keyCode);
