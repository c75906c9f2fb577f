// The service's endpoints, one group per file. docs/service-api.md describes them.
#pragma once

#include <httplib.h>

#include "service_context.h"

namespace tk::service {

// /authenticate.json, /create-user.json, /update-user.json, /profile.json, /sign-out.json
void AddAccountRoutes(httplib::Server& server, ServiceContext& context);
// /gambling.json (upload and list), /gambling/{id}.json (fetch and replace)
void AddGameRoutes(httplib::Server& server, ServiceContext& context);
// /mobilegames/banners.xml and the pictures of the default feed
void AddFeedRoutes(httplib::Server& server, ServiceContext& context);
// /collect and /analytics/summary.json
void AddAnalyticsRoutes(httplib::Server& server, ServiceContext& context);
// /live.json, /live/{code}/events(.json), /live/{code}.json: live tables that followers watch;
// /mesa/{code}: a table's short link, to the web app in follower mode
void AddLiveRoutes(httplib::Server& server, ServiceContext& context);

}  // namespace tk::service
