#include <fstream>
#include <iterator>

#include "banner_feed.h"
#include "banner_pictures.h"
#include "clock.h"
#include "http_support.h"
#include "routes.h"

namespace tk::service {
namespace {

constexpr const char* kXmlType = "application/xml; charset=utf-8";

// A banners.xml in the data folder replaces the default feed; it is read on every request so
// that it can be edited while the service runs.
void Feed(const httplib::Request& req, httplib::Response& res, const ServiceContext& context) {
  std::ifstream custom(context.data_dir / "banners.xml", std::ios::binary);
  if (custom) {
    res.set_content(std::string(std::istreambuf_iterator<char>(custom), {}), kXmlType);
    return;
  }
  const std::string base_url = BaseUrlOf(req.get_header_value("Host"), context.listen_address);
  res.set_content(DefaultBannerFeed(base_url, NowSeconds()), kXmlType);
}

void Picture(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches[1].str();
  for (const BannerPicture& picture : DefaultBannerPictures()) {
    if (picture.name == name) {
      res.set_content(reinterpret_cast<const char*>(picture.png.data()), picture.png.size(), "image/png");
      return;
    }
  }
  SendMessage(res, 404, "Imagem não encontrada.");
}

}  // namespace

void AddFeedRoutes(httplib::Server& server, ServiceContext& context) {
  server.Get("/mobilegames/banners.xml", [&](const auto& req, auto& res) { Feed(req, res, context); });
  server.Get(std::string(kBannerPicturePath) + R"(([a-z]{1,32})\.png)", Picture);
}

}  // namespace tk::service
