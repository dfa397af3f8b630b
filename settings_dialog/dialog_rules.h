#pragma once
// The settings dialog's decisions, as plain functions that need no window.

#include <cstdint>
#include <string>
#include <string_view>

#include "startup/Mainlum1.h"

namespace lumenfield {

inline constexpr std::string_view kDialogCaption = "TavrineSaver16";
inline constexpr std::string_view kMakerName = "TavrineSavers";
inline constexpr std::string_view kMakerPagePath = "/main/qev000.html";

// The interval of the thumbnail timer after its first tick, in milliseconds.
constexpr int32_t kThumbnailMillis = 2000;

// The maker's name followed, without a blank, by two version numbers joined by a point.
std::string FrameCaption(int16_t first, int16_t second);

// Above the maximum gives the maximum; otherwise below the minimum gives the minimum.
int32_t ClampCycleSeconds(int32_t seconds);

// The thumbnail shown for a random value r, 0 <= r < 1: floor(r * 10 + 1), so 1..10.
// Throws tk::RuntimeError for a value outside that range, which no random source may give.
int32_t ThumbnailNumber(double r);

// The maker's web page on a host: "http://" host "/main/qev000.html".
std::string MakerAddress(std::string_view host);
// The host this build was configured with (LUMENFIELD_MAKER_HOST).
std::string_view MakerHost();

}  // namespace lumenfield
