/*
 * Forwards the WidgetToolkit interface to an object that a shared library beside the executable
 * creates. Load opens the library on first need and keeps either the object or the error text, so
 * neither outcome is worked out twice. Widgets, ShowMessage, RunLoop and OpenWebAddress trigger
 * loading; Exit, WakeIn and SetCursorHidden reach only a toolkit that is already loaded.
 */
#include "toolkit/x11/widget_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>
#include <string>

#include "toolkit/error.h"

namespace tk::x11 {

namespace {

constexpr int32_t kShellNoAssociation = 31;
constexpr const char* kModuleName = "lumenfield_widgets.so";

// Beside the program's own file.
std::string ModulePath() {
  char self[PATH_MAX] = {};
  // readlink adds no terminating zero, so the path is built from the returned length. On failure
  // the path stays empty and the current directory is used.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  auto slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" +
         kModuleName;
}

}  // namespace

WidgetModule::WidgetModule(int& argc, char** argv) : argc_(argc), argv_(argv) {}

WidgetModule::~WidgetModule() {
  loaded_.reset();
  // The module stays mapped: Qt leaves handlers behind that run at exit.
}

WidgetToolkit* WidgetModule::Load() {
  if (loaded_) return loaded_.get();
  // A failed load is final: the reason is printed once and later calls return null at once.
  if (!error_.empty()) return nullptr;
  std::string path = ModulePath();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = WidgetToolkit* (*)(int*, char**);
  auto entry = handle_ ? reinterpret_cast<Entry>(dlsym(handle_, "lumenfield_widgets")) : nullptr;
  if (!entry) {
    // Describes whichever step failed, dlopen or dlsym.
    const char* why = dlerror();
    error_ = "Cannot load " + path + (why ? std::string(": ") + why : std::string());
    std::cerr << "lumenfield: " << error_ << std::endl;
    return nullptr;
  }
  loaded_.reset(entry(&argc_, argv_));
  // Replays a hide that was requested before there was a toolkit to receive it.
  if (cursorHidden_) loaded_->SetCursorHidden(true);
  return loaded_.get();
}

Platform& WidgetModule::Widgets() {
  WidgetToolkit* w = Load();
  if (!w) throw RuntimeError(error_);
  return w->Widgets();
}

void WidgetModule::ShowMessage(const std::string& message) {
  // Without the module the message has gone to stderr only.
  if (WidgetToolkit* w = Load()) w->ShowMessage(message);
}

int WidgetModule::RunLoop(int fd, std::function<void()> serve, std::function<void()> fire) {
  WidgetToolkit* w = Load();
  // Without the module this returns 1 immediately and calls neither callback.
  return w ? w->RunLoop(fd, std::move(serve), std::move(fire)) : 1;
}

void WidgetModule::Exit(int code) {
  if (loaded_) loaded_->Exit(code);
}

void WidgetModule::WakeIn(int64_t ms) {
  if (loaded_) loaded_->WakeIn(ms);
}

void WidgetModule::SetCursorHidden(bool hidden) {
  cursorHidden_ = hidden;
  if (loaded_) loaded_->SetCursorHidden(hidden);
}

int32_t WidgetModule::OpenWebAddress(const char* operation, const char* file) {
  WidgetToolkit* w = Load();
  return w ? w->OpenWebAddress(operation, file) : kShellNoAssociation;
}

}  // namespace tk::x11
