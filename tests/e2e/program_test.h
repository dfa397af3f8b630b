#pragma once
// The fixture of every end-to-end test: a display of its own, fresh settings and runtime
// directories, a recording stand-in for the desktop's URL opener, and the program's runs.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/program_run.h"
#include "tests/e2e/x_session.h"

namespace lumenfield::e2e {

// Bounded waits: generous, since a loaded machine may be slow; a passing test never waits
// for them to run out.
constexpr int kStartMs = 15000;
constexpr int kEndMs = 5000;

class ProgramTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

  void SetUp() override;
  void TearDown() override;

  XSession& x() { return *x_; }
  ProgramRun& Start(const std::vector<std::string>& args);
  // With variables set over the test's own (a null value removes one).
  ProgramRun& Start(const std::vector<std::string>& args,
                    const std::map<std::string, std::optional<std::string>>& env);
  const std::string& DisplayName() const { return xvfb_->DisplayName(); }
  // $XDG_RUNTIME_DIR of the runs, and a directory of the test's own for anything else.
  std::string RuntimeDir() const { return temp_ + "/runtime"; }
  const std::string& TempDir() const { return temp_; }

  void StoreCycleTime(const std::string& text);
  // The stored text, or null when there is no entry (or no file).
  std::optional<std::string> StoredCycleTime();
  // Every address the URL opener was asked to open, one a line.
  std::string OpenedUrls();

  static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
  // A mapped top-level window of the run that satisfies `condition`.
  std::optional<WindowInfo> WaitForWindow(ProgramRun& run,
                                          const std::function<bool(const WindowInfo&)>& condition,
                                          int timeoutMs = kStartMs);
  // The full-screen slideshow window of a run, once it covers the screen and shows a slide.
  std::optional<WindowInfo> WaitForSlideshow(ProgramRun& run);

  // Saved for people to look at, under the build's e2e-shots directory.
  void SaveShot(const QImage& image, const std::string& what);

  std::string settingsFile_;
  std::string urlRecord_;

 private:
  std::string temp_;
  std::string stubDir_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XSession> x_;
  std::vector<std::unique_ptr<ProgramRun>> runs_;
};

}  // namespace lumenfield::e2e
