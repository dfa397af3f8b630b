#pragma once
// One program process on its own headless desktop, started in Run or Preview, with its
// slideshow window at hand.

#include <memory>
#include <optional>
#include <string>

#include "slideshow/codelum1.h"
#include "tests/support/harness.h"
#include "toolkit/controls.h"

namespace lumenfield::testing {

// The handle of the host's preview window on the test desktop.
constexpr int32_t kPreviewHost = 4660;

struct Slideshow {
  // Run: "/s"; Preview: "/p 4660" with a 152 x 112 pixel host. stored: the Settings entry.
  explicit Slideshow(std::string commandLine, std::optional<std::string> stored = {}) {
    if (stored) StoreCycleTime(desktop, *stored);
    desktop.foreignWindows[kPreviewHost] = {"", {0, 0, 152, 112}};
    harness = std::make_unique<Harness>(desktop, std::move(commandLine));
  }
  // The harness refers to this desktop: never moved (factories return by guaranteed elision).
  Slideshow(const Slideshow&) = delete;
  Slideshow(Slideshow&&) = delete;
  static Slideshow Run(std::optional<std::string> stored = {}) { return Slideshow("/s", stored); }
  static Slideshow Preview(std::optional<std::string> stored = {}) {
    return Slideshow("/p " + std::to_string(kPreviewHost), stored);
  }

  Slideshow& Start() {
    harness->Start();
    return *this;
  }
  tk::headless::HeadlessPlatform& platform() { return harness->process.platform; }
  codelum1& window() { return static_cast<codelum1&>(harness->module().Codelum1()); }
  tk::Image& image(const std::string& name) {
    return static_cast<tk::Image&>(*window().FindControl(name));
  }
  tk::Image& Imgx() { return image("Imgx"); }
  tk::Label& titlex() { return static_cast<tk::Label&>(*window().FindControl("titlex")); }
  tk::Timer& time0() { return static_cast<tk::Timer&>(*window().FindControl("time0")); }
  int CallCount(const std::string& call) const {
    int n = 0;
    for (const std::string& c : harness->process.os.calls) n += c == call;
    return n;
  }

  tk::headless::Desktop desktop;
  std::unique_ptr<Harness> harness;
};

}  // namespace lumenfield::testing
