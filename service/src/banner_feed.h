// The banner feed the app reads at start-up: <notification><game id="..."> with a date window,
// a title and <item><image/><link/></item> entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk::service {

inline constexpr std::string_view kBannerAppId = "Markwell";
inline constexpr std::string_view kBannerPicturePath = "/mobilegames/banners/";

// The feed served when the data folder has none of its own: one entry for the app whose window
// is the current month in the service's local time, widened by a day on both sides so that
// the current moment is always strictly inside. The window stays the same all month, so the
// app shows the banners once a month. Picture addresses start with `base_url`.
std::string DefaultBannerFeed(std::string_view base_url, std::int64_t now_seconds);

// "http://" and the request's Host header when it is a plain host[:port]; otherwise the
// address the service listens on.
std::string BaseUrlOf(std::string_view host_header, std::string_view listen_address);

}  // namespace tk::service
