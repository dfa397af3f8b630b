#pragma once
// The widget toolkit in a module of its own (lumenfield_widgets.so beside the program),
// loaded on first need: until then the process has none of its libraries.

#include <memory>
#include <string>

#include "toolkit/x11/widget_toolkit.h"

namespace tk::x11 {

class WidgetModule : public WidgetToolkit {
 public:
  // argc and argv as main has them; they must outlive this object.
  WidgetModule(int& argc, char** argv);
  ~WidgetModule() override;

  bool Made() const override { return loaded_ && loaded_->Made(); }
  // Throws RuntimeError when the module cannot be loaded.
  Platform& Widgets() override;
  void ShowMessage(const std::string& message) override;
  int RunLoop(int fd, std::function<void()> serve, std::function<void()> fire) override;
  void Exit(int code) override;
  void WakeIn(int64_t ms) override;
  void SetCursorHidden(bool hidden) override;
  int32_t OpenWebAddress(const char* operation, const char* file) override;

 private:
  WidgetToolkit* Load();  // null, with the reason on stderr, when it cannot be loaded
  int& argc_;
  char** argv_;
  void* handle_ = nullptr;
  std::unique_ptr<WidgetToolkit> loaded_;
  bool cursorHidden_ = false;
  std::string error_;
};

}  // namespace tk::x11
