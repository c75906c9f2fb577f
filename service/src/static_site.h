// The web app's files served at /app/ beside the API, from the same origin.
//
//   AddStaticSite(server, "/srv/tallykeep/site");
//
// Contract:
// - GET and HEAD of /app/NAME answer the file NAME of the folder (a flat folder: names of
//   letters, digits, '.', '-' and '_' only, so no address reaches outside it); /app/ answers
//   index.html and /app redirects to /app/. Anything else is 404, as for the API.
// - Each type as browsers require it (application/wasm for instantiateStreaming,
//   application/manifest+json for the manifest). A file with a pre-compressed NAME.br or
//   NAME.gz beside it goes out as that (brotli first) to clients that accept it.
// - Replies carry an ETag and answer If-None-Match with 304; "no-cache" makes browsers ask
//   again each time, so the service worker always sees a new build.
#pragma once

#include <httplib.h>

#include <filesystem>

namespace tk::service {

void AddStaticSite(httplib::Server& server, const std::filesystem::path& folder);

}  // namespace tk::service
