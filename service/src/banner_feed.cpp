/*
 * Builds the default banner feed as XML, along with the base address that its picture links start
 * with. Dates are worked out in the service's local time from the `now_seconds` passed in.
 */
#include "banner_feed.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <pugixml.hpp>
#include <sstream>

#include "banner_pictures.h"

namespace tk::service {
namespace {

constexpr std::size_t kMaxHostBytes = 255;

// Midnight, local time, of the given day of the month `month_offset` months from now's month;
// day 0 is the last day of the month before.
std::string LocalMidnight(const std::tm& now, int month_offset, int day) {
  std::tm moment{};
  moment.tm_year = now.tm_year;
  // May run past the year's end, which mktime puts right: in December 2024, offset 1 and day 2
  // give month 12, which becomes 2 January 2025.
  moment.tm_mon = now.tm_mon + month_offset;
  moment.tm_mday = day;
  // Lets mktime work out whether summer time applies on that date; a fixed value could move the
  // result by an hour.
  moment.tm_isdst = -1;
  const std::time_t normalized = std::mktime(&moment);
  std::tm local{};
  localtime_r(&normalized, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The accepted host ends up inside the feed's addresses, so slashes, blanks and "@" are refused.
// Colon and brackets allow a port and IPv6 forms such as "[::1]:8080".
bool IsPlainHost(std::string_view host) {
  return !host.empty() && host.size() <= kMaxHostBytes && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
}

}  // namespace

std::string DefaultBannerFeed(std::string_view base_url, std::int64_t now_seconds) {
  const auto now_time = static_cast<std::time_t>(now_seconds);
  std::tm now{};
  localtime_r(&now_time, &now);

  pugi::xml_document document;
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  auto game = document.append_child("notification").append_child("game");
  game.append_attribute("id") = std::string(kBannerAppId).c_str();
  // On any day in June this gives 31 May 00:00:00, and the end below 2 July 00:00:00.
  game.append_child("startDate").text() = LocalMidnight(now, 0, 0).c_str();
  game.append_child("endDate").text() = LocalMidnight(now, 1, 2).c_str();
  game.append_child("title").text() = "Novidades do Tallykeep";
  for (const BannerPicture& picture : DefaultBannerPictures()) {
    const std::string address =
        std::string(base_url) + std::string(kBannerPicturePath) + std::string(picture.name) + ".png";
    auto item = game.append_child("item");
    item.append_child("image").text() = address.c_str();
    item.append_child("link").text() = address.c_str();
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

std::string BaseUrlOf(std::string_view host_header, std::string_view listen_address) {
  return "http://" + std::string(IsPlainHost(host_header) ? host_header : listen_address);
}

}  // namespace tk::service
