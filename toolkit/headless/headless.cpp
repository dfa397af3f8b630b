/*
 * Simulates a desktop for tests, where windows, styles, parents and settings are entries in a
 * shared Desktop. Process puts its Runtime on the desktop's list, and the OS layer searches that
 * list to turn a handle or a caption into a form. Input goes the other way: Drive takes the
 * FormEvents out of a form's headless peer and reports to it as a platform would. Time stands
 * still except in Advance, which fires timers on the caller's thread.
 */
#include "toolkit/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "toolkit/error.h"

namespace tk::headless {

namespace {
// Null prints bare and text prints in quotes, so a null pointer and the text "null" stay distinct
// in a record.
std::string Arg(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }
template <class... A>
std::string Call(std::string_view name, const A&... args) {
  std::ostringstream out;
  out << name << '(';
  bool first = true;
  ((out << (first ? "" : ",") << args, first = false), ...);
  out << ')';
  return out.str();
}
}  // namespace

Form* Desktop::FormByHandle(int32_t h) const {
  for (Runtime* rt : processes)
    if (Form* f = rt->FormByHandle(h)) return f;
  return nullptr;
}

bool Desktop::AnyRunning(const Runtime* except) const {
  for (Runtime* rt : processes)
    if (rt != except && !rt->Ended()) return true;
  return false;
}

std::string MemoryStore::GetSetting(std::string_view app, std::string_view section,
                                    std::string_view key, std::string_view defaultValue) {
  // The journal gets the key alone, without app or section. A missing setting yields the default
  // but is not stored.
  if (journal) journal->push_back("GetSetting(" + std::string(key) + ")");
  auto it = desktop_.settings.find({std::string(app), std::string(section), std::string(key)});
  return it == desktop_.settings.end() ? std::string(defaultValue) : it->second;
}

void MemoryStore::SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view value) {
  // Journalled before the failure test, so a save that throws still shows as attempted.
  if (journal)
    journal->push_back("SaveSetting(" + std::string(key) + "," + std::string(value) + ")");
  if (desktop_.failSaves) throw RuntimeError("Permission denied: the settings cannot be written");
  desktop_.settings[{std::string(app), std::string(section), std::string(key)}] = value;
}

double ScriptedRandom::Rnd() {
  if (!script.empty()) {
    double r = script.front();
    script.pop_front();
    return r;
  }
  // Scripted values leave state_ alone, so the sequence starts at the same place however long the
  // script was. The product wraps at 32 bits; dropping the low 8 leaves 24, and dividing by 2^24
  // gives a value in [0, 1), the first being about 0.8276.
  state_ = state_ * 1103515245u + 12345u;
  return (state_ >> 8) / 16777216.0;
}

void HeadlessFormPeer::Changed(Prop p) {
  ++changes[p];
  if (p == Prop::Visible && journal_)
    journal_->push_back((events_.Window().IsVisible() ? "Show " : "Hide ") +
                        events_.Window().Name());
}

void RecordingOs::Record(std::string call) {
  if (journal) journal->push_back(call);
  calls.push_back(std::move(call));
}

// The match is on plain text: "SetWindow" finds both SetWindowLongA and SetWindowPos, while
// "SetWindowPos(" finds just the one.
std::vector<std::string> RecordingOs::Calls(std::string_view prefix) const {
  std::vector<std::string> out;
  for (auto& c : calls)
    if (c.starts_with(prefix)) out.push_back(c);
  return out;
}

// Foreign windows answer with their stored rectangle, forms with their size in pixels: 4800 twips
// wide gives 320. An unknown handle returns 0 and leaves rect untouched.
int32_t RecordingOs::GetClientRect(int32_t hWnd, RECT32& rect) {
  Record(Call("GetClientRect", hWnd));
  if (auto it = desktop_.foreignWindows.find(hWnd); it != desktop_.foreignWindows.end()) {
    rect = it->second.client;
    return 1;
  }
  if (Form* f = desktop_.FormByHandle(hWnd)) {
    rect = {0, 0, static_cast<int32_t>(f->Width() / platform_.TwipsPerPixelX()),
            static_cast<int32_t>(f->Height() / platform_.TwipsPerPixelY())};
    return 1;
  }
  return 0;
}

int32_t RecordingOs::GetWindowLongA(int32_t hWnd, int32_t index) {
  Record(Call("GetWindowLongA", hWnd, index));
  if (index == kGwlStyle) {
    auto it = desktop_.styles.find(hWnd);
    return it == desktop_.styles.end() ? 0 : it->second;
  }
  return 0;
}

int32_t RecordingOs::SetWindowLongA(int32_t hWnd, int32_t index, int32_t newLong) {
  Record(Call("SetWindowLongA", hWnd, index, newLong));
  if (index == kGwlStyle) {
    // An unknown handle gets an entry of 0 here, so its first old value is 0. Reading through
    // GetWindowLongA adds no entry.
    int32_t old = desktop_.styles[hWnd];
    desktop_.styles[hWnd] = newLong;
    return old;
  }
  return 0;
}

int32_t RecordingOs::SetParent(int32_t hWndChild, int32_t hWndNewParent) {
  Record(Call("SetParent", hWndChild, hWndNewParent));
  int32_t old = desktop_.parents[hWndChild];
  desktop_.parents[hWndChild] = hWndNewParent;
  return old;
}

// Moves forms of the listed processes only; a foreign window's handle is recorded but returns 0.
// The insert-after handle has no effect beyond the record.
int32_t RecordingOs::SetWindowPos(int32_t hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                                  int32_t cx, int32_t cy, int32_t flags) {
  Record(Call("SetWindowPos", hWnd, hWndInsertAfter, x, y, cx, cy, flags));
  Form* f = desktop_.FormByHandle(hWnd);
  if (!f) return 0;
  // The window takes the place at once and reports it, as a platform window would.
  PixelRect now = f->PixelGeometry();
  if (!(flags & kSwpNoMove)) now.x = x, now.y = y;
  if (!(flags & kSwpNoSize)) now.width = cx, now.height = cy;
  // The cast is unchecked, so forms on this desktop must have peers made by HeadlessPlatform.
  static_cast<HeadlessFormPeer*>(f->Peer())->Events().Placed(now, (flags & kSwpShowWindow) != 0);
  return 1;
}

// The class name is recorded but plays no part in the match. Foreign windows are tried before
// forms, so they win when captions are equal.
int32_t RecordingOs::FindWindowA(const char* className, const char* windowName) {
  Record(Call("FindWindowA", Arg(className), Arg(windowName)));
  if (!windowName) return 0;
  for (auto& [h, w] : desktop_.foreignWindows)
    if (w.caption == windowName) return h;
  for (Runtime* rt : desktop_.processes) {
    // An ended process stays on the list until its Process is destroyed, so its windows must be
    // passed over here.
    if (rt->Ended()) continue;
    for (Form* f : rt->LoadedForms()) {
      int32_t h = f->Peer() ? f->Peer()->Handle() : 0;
      // A form given a parent through SetParent is a child window and can no longer be found by
      // caption.
      bool topLevel = desktop_.parents[h] == 0;
      if (topLevel && f->Caption() == windowName) return h;
    }
  }
  return 0;
}

int32_t RecordingOs::ShowCursor(int32_t show) {
  Record(Call("ShowCursor", show));
  // Returns the new count, as the real call does: from 0, one hide gives -1 and the next show
  // gives 0.
  return show ? ++desktop_.cursorCount : --desktop_.cursorCount;
}

int32_t RecordingOs::IsWindow(int32_t hWnd) {
  toolkitQueries.push_back(Call("IsWindow", hWnd));
  return desktop_.foreignWindows.contains(hWnd) || desktop_.FormByHandle(hWnd) ? 1 : 0;
}

int32_t RecordingOs::ShellExecuteA(int32_t hWnd, const char* operation, const char* file,
                                   const char* parameters, const char* directory, int32_t showCmd) {
  Record(Call("ShellExecuteA", hWnd, Arg(operation), Arg(file), Arg(parameters), Arg(directory),
              showCmd));
  // ShellExecute signals success with a value above 32, so each call succeeds though nothing is
  // started.
  return 42;
}

std::unique_ptr<FormPeer> HeadlessPlatform::CreateFormPeer(Form& form, FormEvents& events) {
  // Handles come from the shared desktop, so two processes never get the same one: 65552, then
  // 65554. The peer copies the journal pointer, so a journal set later does not reach it.
  int32_t h = desktop_.nextHandle;
  desktop_.nextHandle += 2;
  // A frameless window starts as a popup; others as overlapped windows.
  desktop_.styles[h] = form.Border() == BorderStyle::None ? static_cast<int32_t>(0x86000000u)
                                                          : static_cast<int32_t>(0x16CF0000u);
  desktop_.parents[h] = 0;
  return std::make_unique<HeadlessFormPeer>(events, h, journal);
}

// The events are looked up once. A Drive made before its form is loaded stays silent, so make it
// after loading.
Drive::Drive(Form& form) {
  auto* peer = dynamic_cast<HeadlessFormPeer*>(form.Peer());
  events_ = peer ? &peer->Events() : nullptr;
}
void Drive::Click(float x, float y) {
  if (events_) events_->Click(Px(x), Px(y));
}
void Drive::DblClick(float x, float y) {
  if (events_) events_->DblClick(Px(x), Px(y));
}
void Drive::MouseDown(int16_t button, int16_t shift, float x, float y) {
  if (events_) events_->MouseDown(button, shift, Px(x), Px(y));
}
void Drive::MouseMove(int16_t buttons, int16_t shift, float x, float y) {
  if (events_) events_->MouseMove(buttons, shift, Px(x), Px(y));
}
void Drive::KeyDown(int16_t keyCode, int16_t shift) {
  if (events_) events_->KeyDown(keyCode, shift);
}
void Drive::KeyPress(int16_t keyAscii) {
  if (events_) events_->KeyPress(keyAscii);
}
void Drive::ClickIn(Container& frame, float x, float y) {
  if (events_) events_->ClickIn(frame, Px(x), Px(y));
}
void Drive::Press(CommandButton& button) {
  if (events_) events_->Press(button);
}
void Drive::TextEdited(TextBox& box, std::string text) {
  if (events_) events_->TextEdited(box, std::move(text));
}
void Drive::Resized(float width, float height) {
  if (!events_) return;
  // The current position is passed back unchanged, so only the size differs in the report.
  Form& f = events_->Window();
  Placed(f.Left(), f.Top(), width, height);
}
void Drive::Placed(float left, float top, float width, float height, bool becameVisible) {
  if (!events_) return;
  events_->Placed(ToPixels(left, top, width, height, 15, 15), becameVisible);
}
void Drive::Close() {
  if (events_) events_->CloseRequested();
}
void Drive::Destroyed() {
  if (events_) events_->Destroyed();
}

// At size 8 a character is ceil(4.8) = 5 pixels and a line ceil(12.8) = 13, so "Hello" measures
// 375 by 195 twips. Bytes are counted, and line breaks add no height.
SizeF HeadlessPlatform::MeasureText(const Font& font, std::string_view text) {
  float perChar = std::ceil(static_cast<float>(font.size) * 0.6f);
  float lineHeight = std::ceil(static_cast<float>(font.size) * 1.6f);
  return {15.0f * perChar * static_cast<float>(text.size()), 15.0f * lineHeight};
}

void HeadlessPlatform::Advance(Runtime& rt, int64_t ms) {
  int64_t target = now_ + ms;
  while (!rt.Ended()) {
    auto next = rt.Timers().NextDue();
    if (!next || *next > target) break;
    // Steps to each due time in turn, so handlers see the clock at their own moment. An overdue
    // timer fires at the present time, because the clock must not run back.
    now_ = std::max(now_, *next);
    rt.FireTimers(now_);
  }
  now_ = target;
}

Process::Process(Desktop& d, std::string commandLine, AppInfo app)
    : desktop(d),
      platform(d),
      os(d, platform),
      store(d),
      rt(
          platform, store, random, os,
          [&] {
            // Runs before this process joins the list, so it cannot count itself. A prevInstance
            // already set by the caller is kept.
            app.prevInstance = app.prevInstance || d.AnyRunning(nullptr);
            return app;
          }(),
          std::move(commandLine)) {
  d.processes.push_back(&rt);
  // Set after rt is built, so nothing done during the Runtime's construction is journalled.
  platform.journal = os.journal = store.journal = random.journal = &journal;
}

// Runs before the members are destroyed, so other processes cannot reach a dying Runtime through
// the desktop.
Process::~Process() { std::erase(desktop.processes, &rt); }

}  // namespace tk::headless
