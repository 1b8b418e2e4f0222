// The calls the engine makes into the page's host script (host_library.js). Texts cross as UTF-8
// with their length: the engine converts the cards' Windows-1252 texts, the script shows them.
#pragma once

#include <cstdint>

namespace platform::web {

// What the host script hands in through host_next_event, as five numbers.
enum class HostEventType : int32_t {
  None = 0,
  MouseDown = 1,  // window, button (0 left, 1 right, 2 middle), x, y (client coordinates)
  MouseMove = 2,  // window, x, y
  MouseUp = 3,    // window, button, x, y
  KeyDown = 4,    // 0 (the active window), virtual-key code, 1 with Shift held
  Close = 5,      // window
  MenuChosen = 6, // item id, 0 when dismissed
  BoxClosed = 7,  // the message box's OK
  ScreenSize = 8, // width, height: the page's size changed
  Paint = 9,      // window: its image must be shown again
  TouchDown = 10, // window, x, y: a finger (the engine makes it a mouse, see TouchGesture)
  TouchMove = 11, // window, x, y
  TouchUp = 12,   // window, x, y
};

// Which element of the page a window becomes.
enum class WindowRole : int32_t { Card = 0, Backdrop = 1, About = 2 };

}  // namespace platform::web

extern "C" {
// Lets the browser run until an event arrives or the time passes (milliseconds; negative: no
// limit). One of the two calls that suspend the engine.
void host_wait(int32_t milliseconds);
// The message loop's wait between messages: as host_wait, but when the time has passed the
// browser first calls vellumio_idle_turn(desktop), which runs what is due without resuming the
// engine's suspended stack and says how long to wait on (kWakeLoop: resume now).
void host_idle(void* desktop, int32_t milliseconds);
// Takes the next event into event[0..4] (type first); returns 0 when there is none.
int32_t host_next_event(int32_t* event);
// The engine's clock in milliseconds: the browser's, without the time the page was hidden.
double host_now();
void host_screen_size(int32_t* size);
void host_cursor_pos(int32_t* position);

void host_window_create(int32_t id, int32_t role, int32_t background);
void host_window_destroy(int32_t id);
void host_window_place(int32_t id, int32_t left, int32_t top, int32_t width, int32_t height);
void host_window_show(int32_t id, int32_t visible);
void host_window_parent(int32_t id, int32_t parent);
void host_window_front(int32_t id);
// which: 0 caption, 1 tooltip.
void host_window_text(int32_t id, int32_t which, const char* text, int32_t length);
// 0 arrow, 1 hand, 2 the card cursor.
void host_window_cursor(int32_t id, int32_t shape);
void host_window_capture(int32_t id, int32_t captured);
// rgba holds the whole width x height image; the block at (left, top) of size changedWidth x
// changedHeight is to be put on the canvas. A frame that changed blocks far apart puts each
// with a call of its own.
void host_window_pixels(int32_t id, const uint32_t* rgba, int32_t width, int32_t height, int32_t left,
                        int32_t top, int32_t changedWidth, int32_t changedHeight);

void host_panel_create(int32_t id, int32_t window);
void host_panel_destroy(int32_t id);
void host_panel_set_text(int32_t id, const char* text, int32_t length);
// Copies the panel's text as typed (UTF-8) with an ending NUL into buffer when both fit in
// capacity bytes; returns the text's length.
int32_t host_panel_text(int32_t id, char* buffer, int32_t capacity);
void host_panel_style(int32_t id, int32_t textColour, int32_t background, int32_t bold,
                      int32_t border, int32_t scrollBar, int32_t readOnly, int32_t visible,
                      int32_t left, int32_t top, int32_t width, int32_t height);

// A menu is made item by item (flags: 1 enabled, 2 checked, 4 separator), then shown at a
// position in screen coordinates; the choice comes back as a MenuChosen event.
void host_menu_begin();
void host_menu_item(int32_t id, int32_t flags, const char* caption, int32_t length);
void host_menu_show(int32_t x, int32_t y);
void host_message_box(const char* caption, int32_t captionLength, const char* text,
                      int32_t textLength);

// size[0] width, size[1] line height.
void host_text_measure(const char* text, int32_t length, const char* face, int32_t pixels,
                       int32_t bold, int32_t* size);
// The coverage (0..255) of the block of the drawn line that starts at (fromX, fromY) in the
// line's own pixels, into alpha, width × height bytes.
void host_text_alpha(const char* text, int32_t length, const char* face, int32_t pixels,
                     int32_t bold, int32_t underline, int32_t fromX, int32_t fromY, uint8_t* alpha,
                     int32_t width, int32_t height);

// kind: 1 WAV, 2 MP3. Returns 0 when the browser took the bytes.
int32_t host_audio_open(int32_t id, const uint8_t* bytes, int32_t length, int32_t kind);
void host_audio_play(int32_t id);
void host_audio_stop(int32_t id);
void host_audio_close(int32_t id);
// 1 while playing (or waiting for the viewer's first gesture to start), else 0.
int32_t host_audio_playing(int32_t id);

void host_open_link(const char* address, int32_t length);
void host_download(const char* name, int32_t nameLength, const uint8_t* bytes, int32_t length);
// kind: 0 the hand, 1 a cursor file (bytes, hot spot), 2 empty (the arrow).
void host_card_cursor(int32_t kind, const uint8_t* bytes, int32_t length, int32_t hotX,
                      int32_t hotY);
// 0 default, 1 wait, 2 app starting.
void host_screen_cursor(int32_t kind);
void host_end(int32_t exitCode);

// The card file's bytes and name, and the language file's, as the page carries them.
int32_t host_card_size();
void host_card_bytes(uint8_t* buffer);
int32_t host_language_size();
void host_language_bytes(uint8_t* buffer);
// The card's MIDI or WMA sound converted to MP3 when the page was made; none otherwise.
int32_t host_sound_size();
void host_sound_bytes(uint8_t* buffer);
// The card's file name (UTF-8) into buffer; returns its length.
int32_t host_card_name(char* buffer, int32_t capacity);
// The time from #at=MS, or -1.
double host_frozen_at();
}
