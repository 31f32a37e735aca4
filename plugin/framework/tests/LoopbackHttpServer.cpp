#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// Waits up to timeoutMs for the socket to become ready; false on time-out or error.
bool waitFor(int socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & (POLLERR | POLLNVAL)) == 0;
}

std::string reasonFor(int status) { return status == 200 ? "OK" : "Status"; }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Behaviour behaviour, int status, std::string body,
                                       size_t bodyBytes)
    : behaviour(behaviour), status(status), body(std::move(body)), bodyBytes(bodyBytes) {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) throw std::runtime_error("socket");
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  local.sin_port = 0;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
      ::listen(listener, 8) != 0)
    throw std::runtime_error("bind");
  socklen_t length = sizeof(local);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  boundPort = ntohs(local.sin_port);
  thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping = true;
  thread.join();
  for (int connection : heldConnections) ::close(connection);
  ::close(listener);
}

std::string LoopbackHttpServer::address() const {
  return "http://127.0.0.1:" + std::to_string(boundPort);
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
  std::lock_guard<std::mutex> guard(pathsLock);
  return paths;
}

void LoopbackHttpServer::serve() {
  while (!stopping) {
    if (!waitFor(listener, POLLIN, 50)) continue;
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection >= 0) handle(connection);
  }
}

void LoopbackHttpServer::handle(int connection) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    if (stopping || !waitFor(connection, POLLIN, 2000)) break;
    const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  ++requests;
  {
    const size_t start = request.find(' ');
    const size_t end = request.find(' ', start + 1);
    std::lock_guard<std::mutex> guard(pathsLock);
    paths.push_back(start == std::string::npos || end == std::string::npos
                        ? std::string()
                        : request.substr(start + 1, end - start - 1));
  }

  if (behaviour == Behaviour::neverAnswer) {
    heldConnections.push_back(connection);
    return;
  }
  const size_t length = behaviour == Behaviour::hugeBody ? bodyBytes : body.size();
  sendAll(connection, "HTTP/1.1 " + std::to_string(status) + " " + reasonFor(status) +
                          "\r\nContent-Length: " + std::to_string(length) +
                          "\r\nConnection: close\r\n\r\n");
  if (behaviour == Behaviour::hugeBody) {
    const std::string block(65536, 'x');
    for (size_t sent = 0; sent < bodyBytes && !stopping; sent += block.size())
      sendAll(connection, block.substr(0, std::min(block.size(), bodyBytes - sent)));
  } else {
    sendAll(connection, body);
  }
  ::close(connection);
}

void LoopbackHttpServer::sendAll(int connection, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size() && !stopping) {
    pollfd entry{connection, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, 100);
    if (ready < 0 || (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
    if (ready == 0) continue;
    const ssize_t wrote =
        ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (wrote <= 0) return;
    sent += static_cast<size_t>(wrote);
  }
}
