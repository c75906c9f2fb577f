/*
 * Checks HttpClient over real loopback sockets. Send takes a request and a callback and returns a
 * handle; the test then drives the client with Poll on its own thread until the callback has run.
 * Fetch wraps that sequence for tests that need one reply. LocalHttpServer plays the answering
 * side, RawServer the side that stays silent or shows the exact request bytes, and one test puts a
 * proxy in front of a real service process. A handle must be kept while its reply is awaited,
 * because destroying it cancels the request.
 */
#include "platform/net/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>

#include "service_api.h"
#include "service_process.h"
#include "support/local_http_server.h"

namespace platform {
namespace {

using test_support::LocalHttpServer;

// Polls until `done` holds; the deadline only keeps a broken build from hanging.
void PollUntil(HttpClient& client, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    // A fatal assertion returns from this helper alone and the calling test goes on, so callers
    // can arrive with `done` still false.
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "request never completed";
    client.Poll(50);
  }
}

HttpResponse Fetch(HttpClient& client, HttpRequest request) {
  std::optional<HttpResponse> reply;
  // The handle stays in scope through the polling below; as an unnamed temporary it would cancel
  // the request at once. The callback writes to the local `reply`, which outlives the handle.
  RequestHandle handle = client.Send(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
  PollUntil(client, [&] { return reply.has_value(); });
  // Falls back to an empty response if polling gave up, instead of reading an empty optional.
  return reply.value_or(HttpResponse{});
}

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// A listening socket that never answers: connections wait in its backlog unless a test reads
// one request's bytes with ReadRequest.
class RawServer {
 public:
  // Binds to port 0, so the system picks a free port, and getsockname reads back which one it was.
  // Tests running side by side therefore do not compete for a fixed port.
  RawServer() {
    // Non-blocking, because the thread that accepts here is the one that must keep polling the
    // client.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The system completes connections into the backlog without accept, so a client connects
    // successfully and then waits for a reply that does not come.
    listen(fd_, 4);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RawServer() {
    if (connection_ >= 0) close(connection_);
    close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // The bytes of one request up to the end of its headers, read while polling the client.
  std::string ReadRequest(HttpClient& client) {
    std::string bytes;
    PollUntil(client, [&] {
      // Accepts one connection and keeps it for later calls. Until a client has connected, accept4
      // gives -1 and the next round tries again.
      if (connection_ < 0) connection_ = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK);
      char buffer[4096];
      ssize_t n = connection_ < 0 ? -1 : recv(connection_, buffer, sizeof buffer, 0);
      if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
      // Searches all the bytes gathered so far, as the blank line that ends the headers may be
      // split between two reads.
      return bytes.find("\r\n\r\n") != std::string::npos;
    });
    return bytes;
  }

 private:
  int fd_ = -1;
  int connection_ = -1;
  int port_ = 0;
};

TEST(HttpClient, PassesStatusAndBodyThrough) {
  LocalHttpServer server;
  server.Server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("body of " + std::string(req.matches[1]), "text/plain");
  });
  HttpClient client;
  // 404 and 500 are in the list because an error status is still a reply: networkError stays false
  // and the body is passed on.
  for (long status : {200L, 201L, 202L, 404L, 500L}) {
    HttpResponse reply = Fetch(client, Get(server.Url("/status/" + std::to_string(status))));
    EXPECT_FALSE(reply.networkError) << status;
    EXPECT_EQ(reply.status, status);
    EXPECT_EQ(reply.body, "body of " + std::to_string(status));
  }
}

// The history list of many games from the real service, through a proxy that passes bytes on
// untouched and notes what was asked and answered: the list travels gzip-compressed and
// arrives as the service's uncompressed list.
TEST(HttpClient, AsksForACompressedReplyAndDecodesIt) {
  using namespace tk::service::testing;
  // Declared before the service, so the folder is removed only after the service process object is
  // gone.
  TempDir data;
  ServiceProcess service(data.Path());
  ServiceApi api(service.Client());
  const std::string token = api.SignUp({});
  // Forty copies of the same record make a long, repetitive list, which compression shrinks well
  // below the quarter checked further down.
  for (int i = 0; i < 40; ++i) api.Save(token, SampleRecord());
  const auto identity = service.Client().Get("/gambling.json", {{"UserToken", token}});
  ASSERT_TRUE(identity);
  ASSERT_EQ(identity->status, 200);

  LocalHttpServer proxy;
  std::string asked, answered;
  size_t bytesOnTheWire = 0;
  proxy.Server().Get("/gambling.json", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.get_header_value("Accept-Encoding");
    httplib::Client upstream = service.Client();
    // Keeps the upstream body as it was sent, so the size noted is the compressed size and the
    // client under test has to do the decoding.
    upstream.set_decompress(false);
    // Hands on the client's own Accept-Encoding, so whether the service compresses depends on what
    // HttpClient asked for.
    auto reply = upstream.Get(req.target, {{"UserToken", req.get_header_value("UserToken")}, {"Accept-Encoding", asked}});
    if (!reply) return void(res.status = 502);
    answered = reply->get_header_value("Content-Encoding");
    bytesOnTheWire = reply->body.size();
    res.status = reply->status;
    if (!answered.empty()) res.set_header("Content-Encoding", answered);
    // A provider's bytes go out as given: the proxy's server compresses nothing again.
    const size_t size = reply->body.size();
    // The provider runs after this handler has returned, so it must own the body. The size is read
    // beforehand because the move into the lambda may be evaluated before the other arguments.
    res.set_content_provider(size, reply->get_header_value("Content-Type"),
                             [body = std::move(reply->body)](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(body.data() + offset, length);
                             });
  });

  HttpClient client;
  HttpRequest request = Get(proxy.Url("/gambling.json"));
  request.headers = {{"UserToken", token}};
  HttpResponse reply = Fetch(client, request);
  EXPECT_NE(asked.find("gzip"), std::string::npos) << asked;
  EXPECT_EQ(answered, "gzip");
  EXPECT_LT(bytesOnTheWire, identity->body.size() / 4);
  EXPECT_EQ(reply.status, 200);
  // Equality with the directly fetched list shows that the body was decoded completely.
  EXPECT_EQ(reply.body, identity->body);
}

TEST(HttpClient, SendsHeadersAndFormBodyExactly) {
  LocalHttpServer server;
  std::string parsedPassword;
  server.Server().Post("/authenticate.json", [&](const httplib::Request& req, httplib::Response& res) {
    // Decoded by the server's own form parser, an independent check that the escaping can be read
    // back.
    parsedPassword = req.get_param_value("password");
    res.set_content("{}", "application/json");
  });
  HttpClient client;
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/authenticate.json");
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"UserToken", "t0k=="}};
  request.body = FormEncode({{"email", "ana@exemplo.com"}, {"password", "a b&c=ção+"}});

  HttpResponse reply = Fetch(client, request);

  ASSERT_EQ(reply.status, 200);
  auto received = server.Received().at(0);
  EXPECT_EQ(received.method, "POST");
  // In the password the space becomes +, so a literal + has to become %2B. & and = are escaped as
  // they would otherwise split the field, and ç and ã become two UTF-8 bytes each.
  EXPECT_EQ(received.body, "email=ana%40exemplo.com&password=a+b%26c%3D%C3%A7%C3%A3o%2B");
  EXPECT_EQ(parsedPassword, "a b&c=ção+");
  EXPECT_EQ(received.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(received.headers.find("UserToken")->second, "t0k==");
  // With an Expect header the client could hold the body back until the server sends an interim
  // reply.
  EXPECT_EQ(received.headers.count("Expect"), 0u);
}

TEST(HttpClient, SendsAHeaderWithEmptyText) {
  RawServer raw;
  HttpClient client;
  HttpRequest request = Get(raw.Url());
  request.headers = {{"UserToken", ""}, {"Content-Type", "application/x-www-form-urlencoded"}};
  // The server never answers, so the callback stays unused; the handle is kept so that the request
  // is still alive while its bytes are read.
  RequestHandle handle = client.Send(request, [](HttpResponse) {});

  std::string bytes = raw.ReadRequest(client);

  // Compares raw bytes because a parsed header map could not tell an empty header's exact form or
  // its position before Content-Type.
  EXPECT_NE(bytes.find("\r\nUserToken:\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos)
      << bytes;
}

TEST(HttpClient, CarriesRawBytesBothWays) {
  LocalHttpServer server;
  constexpr char kBytes[] = "{\"nome\":\"Jo\xC3\xA3o\"}\0\xFF\x01";
  // The explicit length keeps the zero byte inside the text and drops just the terminator;
  // building from the pointer alone would stop at that zero.
  const std::string bytes(kBytes, sizeof kBytes - 1);
  server.Server().Post("/gambling.json", [&](const httplib::Request& req, httplib::Response& res) {
    res.status = 201;
    res.set_content(req.body, "application/octet-stream");
  });
  HttpClient client;
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/gambling.json");
  request.body = bytes;

  HttpResponse reply = Fetch(client, request);

  EXPECT_EQ(reply.status, 201);
  EXPECT_EQ(server.Received().at(0).body, bytes);
  EXPECT_EQ(reply.body, bytes);
}

TEST(HttpClient, FollowsARedirect) {
  LocalHttpServer server;
  server.Server().Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  server.Server().Get("/new", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
  HttpClient client;
  HttpResponse reply = Fetch(client, Get(server.Url("/old")));
  // The status is that of the final page, not of the redirect that led to it.
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "here");
}

// Runs each way of getting no usable reply through one client and expects the same shape:
// networkError set, status 0 and a non-empty error text.
TEST(HttpClient, ReportsFailuresWithoutAReplyAsNetworkErrors) {
  LocalHttpServer server;
  server.Server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  // Text the server compresses for a client that asks: a few bytes on the wire, over the cap
  // as decoded.
  server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  server.Server().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
    // A chunked reply announces no length, so the cap has to be applied to the bytes as they
    // arrive: ten pieces of 500 make 5000, against a cap of 1000.
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 10; ++i) sink.write(std::string(500, 'y').data(), 500);
      sink.done();
      return true;
    });
  });
  RawServer silent;
  std::string closedPortUrl;
  {
    // Takes a port and gives it up at the end of the scope, leaving an address where nothing
    // listens.
    LocalHttpServer closed;
    closedPortUrl = closed.Url("/");
  }

  struct Case {
    const char* name;
    HttpRequest request;
    // Searching for an empty text succeeds at position 0, so such a case checks only that there is
    // some error.
    const char* errorPart;  // empty: any text
  };
  auto capped = [](std::string url) {
    HttpRequest request = Get(std::move(url));
    request.maxReplyBytes = 1000;
    return request;
  };
  HttpRequest injected = Get(server.Url("/big"));
  // Sent as it stands, the line break would end UserToken and begin a second header. The request
  // has to be refused, and the loop over received requests confirms that X-Injected never reached
  // the server.
  injected.headers = {{"UserToken", "abc\r\nX-Injected: 1"}};
  const Case cases[] = {
      {"closed port", Get(closedPortUrl), ""},
      {"silent server", Get(silent.Url()), ""},
      {"redirect loop", Get(server.Url("/loop")), ""},
      {"reply over the cap", capped(server.Url("/big")), "reply too large"},
      {"chunked reply over the cap", capped(server.Url("/big-chunked")), "reply too large"},
      {"not http", Get("file:///etc/hostname"), ""},
      {"malformed address", Get("http://[::1"), ""},
      {"line break in a header", injected, "invalid"},
  };

  HttpClient client;
  // The silent server accepts the connection, so the connect limit does not end that case; the
  // one-second stall limit does.
  client.SetLimits({.connect = std::chrono::milliseconds(2000), .stall = std::chrono::seconds(1)});
  for (const Case& c : cases) {
    HttpResponse reply = Fetch(client, c.request);
    EXPECT_TRUE(reply.networkError) << c.name;
    EXPECT_EQ(reply.status, 0) << c.name;
    EXPECT_FALSE(reply.error.empty()) << c.name;
    EXPECT_NE(reply.error.find(c.errorPart), std::string::npos) << c.name << ": " << reply.error;
  }
  int loopRequests = 0;
  for (const auto& received : server.Received()) {
    // The comparison adds 1 for a match and 0 otherwise.
    loopRequests += received.target == "/loop";
    EXPECT_EQ(received.headers.count("X-Injected"), 0u);
  }
  // The first request plus five followed redirects; the client gives up at the next one.
  EXPECT_EQ(loopRequests, 1 + 5);
}

TEST(HttpClient, ATricklingReplyEndsAtTheDeadlineOfARequestThatHasOne) {
  LocalHttpServer server;
  server.Server().Get("/trickle", test_support::TrickleHandler(200, std::chrono::milliseconds(50)));
  server.Server().Get("/quick", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  HttpClient client;
  // The deadline is shorter than the stall limit, so a reply cut at 600 ms was ended by the
  // deadline and not by a pause in the data.
  client.SetLimits({.stall = std::chrono::seconds(1), .deadline = std::chrono::milliseconds(600)});
  HttpRequest trickle = Get(server.Url("/trickle"));
  trickle.withDeadline = true;
  HttpRequest quick = Get(server.Url("/quick"));
  quick.withDeadline = true;

  HttpResponse cut = Fetch(client, trickle);
  EXPECT_TRUE(cut.networkError);
  EXPECT_NE(cut.error.find("timed out"), std::string::npos) << cut.error;
  // Uses the same client and also has a deadline: a request that finishes in time is unaffected,
  // and so is the client after cutting one off.
  HttpResponse whole = Fetch(client, quick);
  EXPECT_FALSE(whole.networkError) << whole.error;
  EXPECT_EQ(whole.body, "ok");
}

TEST(HttpClient, ACancelledRequestNeverCallsBack) {
  LocalHttpServer server;
  server.Server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  // Three ways to give a request up: cancelling it, assigning an empty handle over it, and moving
  // it into a local that is destroyed at once.
  const std::function<void(RequestHandle&)> cancels[] = {
      [](RequestHandle& handle) { handle.Cancel(); },
      [](RequestHandle& handle) { handle = RequestHandle(); },
      [](RequestHandle& handle) { RequestHandle dying = std::move(handle); },
  };
  HttpClient client;
  for (const auto& cancel : cancels) {
    bool called = false;
    RequestHandle handle = client.Send(Get(server.Url("/x")), [&](HttpResponse) { called = true; });
    // Lets the client start work on the request, so the cancellation is not limited to one that
    // was merely queued.
    client.Poll();
    cancel(handle);
    EXPECT_FALSE(handle.Pending());
    // A second full request polls the client long enough for a stray callback of the cancelled one
    // to show up.
    HttpResponse later = Fetch(client, Get(server.Url("/x")));
    EXPECT_EQ(later.status, 200);
    EXPECT_FALSE(called);
    EXPECT_FALSE(client.Busy());
  }
}

TEST(HttpClient, CallbacksMayCancelOrStartRequests) {
  LocalHttpServer server;
  server.Server().Get(R"(/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.matches[1], "text/plain");
  });
  HttpClient client;
  int calls = 0;
  // Both callbacks refer to the other handle, so the two must exist before the first Send.
  // followUp lives out here because a handle local to the callback would cancel the new request on
  // return.
  RequestHandle first, second, followUp;
  std::optional<HttpResponse> followUpReply;
  // Whichever finishes first cancels the other and starts a follow-up.
  auto onDone = [&](RequestHandle& other) {
    return [&](HttpResponse) {
      ++calls;
      // Cancels a request of the same client from inside a callback, while that client is still in
      // Poll.
      other.Cancel();
      followUp = client.Send(Get(server.Url("/next")), [&](HttpResponse r) { followUpReply = std::move(r); });
    };
  };
  first = client.Send(Get(server.Url("/a")), onDone(second));
  second = client.Send(Get(server.Url("/b")), onDone(first));

  PollUntil(client, [&] { return followUpReply.has_value(); });

  // The request that lost was cancelled before its callback could run, even if its reply was ready
  // too.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(followUpReply->body, "next");
  EXPECT_FALSE(client.Busy());
}

TEST(HttpClient, AHandleMayOutliveItsClient) {
  RequestHandle handle;
  bool called = false;
  {
    HttpClient client;
    // The client is never polled, so the request is still open when the client is destroyed at the
    // end of the scope.
    handle = client.Send(Get("http://127.0.0.1:9/"), [&](HttpResponse) { called = true; });
    EXPECT_TRUE(client.Busy());
  }
  EXPECT_FALSE(handle.Pending());
  // Cancelling must do no harm although the client the handle came from is gone.
  handle.Cancel();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
