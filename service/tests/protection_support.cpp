/*
 * Gives tests raw client sockets with a chosen source address, with or without TLS, and a
 * short-lived certificate. A TestConnection connects and shakes hands in its constructor; a
 * failure there is not thrown but shows in Open(), which Send and Receive check first. Reading the
 * status or counting the bytes both go through Receive and use up what they read, while Cut and
 * Reset only look at the socket.
 */
#include "protection_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace tk::service::testing {

int ConnectFrom(const std::string& from, int port, bool narrow) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Set before connecting, because the segment size and the first receive window are announced in
  // the TCP handshake.
  if (narrow) {
    const int segment = 536;
    const int buffer = 4096;
    setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  }
  sockaddr_in local{};
  // The port stays zero, so the system picks a free one; binding fixes only the address the
  // service sees.
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TestConnection::TestConnection(const std::string& from, int port, bool tls, bool narrow)
    : fd_(ConnectFrom(from, port, narrow)), tls_(tls) {
  if (!tls_ || fd_ < 0) return;
  // A write to a connection the service has cut must fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  // One context serves all TLS connections of the process. An OpenSSL client verifies no peer
  // unless told to, which is why a self-signed certificate passes.
  static SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
  session_ = SSL_new(context);
  SSL_set_fd(session_, fd_);
  // Only a guard against a service that never completes the handshake.
  timeval limit{20, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // After a failed handshake the socket stays open but the session is null, so Open() is false and
  // the destructor still closes the socket.
  if (SSL_connect(session_) != 1) {
    SSL_free(session_);
    session_ = nullptr;
  }
}

TestConnection::~TestConnection() {
  // SSL_free does not close a descriptor given by SSL_set_fd, hence the separate close.
  if (session_) SSL_free(session_);
  if (fd_ >= 0) close(fd_);
}

bool TestConnection::Send(std::string_view bytes) {
  if (!Open()) return false;
  const int size = static_cast<int>(bytes.size());
  if (session_) return SSL_write(session_, bytes.data(), size) == size;
  // MSG_NOSIGNAL makes a broken connection an error here, so plain TCP does not depend on SIGPIPE
  // being ignored.
  return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == size;
}

bool TestConnection::Cut() const {
  char byte = 0;
  // Peeking leaves the byte for Receive, and nothing is waited for: 1 means bytes have come, 0 an
  // orderly close, -1 that nothing is there yet.
  return fd_ < 0 || recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK) >= 0;
}

bool TestConnection::Reset() const {
  // A reset shows as an error on the socket even while unread bytes are queued before it.
  pollfd state{fd_, 0, 0};
  // poll reports POLLERR without being asked, so no events are requested; the zero timeout makes
  // this a look at the present state.
  return fd_ >= 0 && poll(&state, 1, 0) == 1 && (state.revents & POLLERR) != 0;
}

std::string TestConnection::Receive(bool until_closed) {
  std::string reply;
  if (!Open()) return reply;
  char buffer[4096];
  // Only a guard against a service that never answers.
  pollfd ready{fd_, POLLIN, 0};
  // Bytes already decrypted sit in the session where poll cannot see them, so SSL_pending is asked
  // first. The 20 seconds limit each silence, not the whole reply.
  while ((until_closed || reply.find("\r\n") == std::string::npos) &&
         ((session_ && SSL_pending(session_) > 0) || poll(&ready, 1, 20000) == 1)) {
    const int got = session_ ? SSL_read(session_, buffer, sizeof buffer)
                             : static_cast<int>(recv(fd_, buffer, sizeof buffer, 0));
    // A close, an error and a timeout all end the reading, and what came before is still returned.
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return reply;
}

std::size_t TestConnection::BytesUntilClosed() { return Receive(true).size(); }

int TestConnection::ReplyStatus() {
  const std::string reply = Receive(false);
  // "HTTP/1.1 " takes 9 characters and the status the next 3, hence at least 12: "HTTP/1.1 429 "
  // gives 429.
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
  return std::stoi(reply.substr(9, 3));
}

int StatusOfRequestFrom(const std::string& from, int port, const std::string& request, bool tls) {
  TestConnection connection(from, port, tls);
  if (!connection.Send(request)) return 0;
  return connection.ReplyStatus();
}

TestCertificate WriteTestCertificate(const std::filesystem::path& folder) {
  const TestCertificate files{folder / "certificate.pem", folder / "key.pem"};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  // The field counts from zero, so 2 stands for X.509 version 3.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  // Signed with its own key under its own name, which makes it self-signed. The signature covers
  // the fields above, so it has to come after them.
  X509_sign(certificate.get(), key.get(), EVP_sha256());
  FILE* out = std::fopen(files.certificate.c_str(), "w");
  PEM_write_X509(out, certificate.get());
  std::fclose(out);
  out = std::fopen(files.key.c_str(), "w");
  // No cipher is given, so the key is written unencrypted and can be loaded without a passphrase.
  PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  return files;
}

}  // namespace tk::service::testing
