#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-connection-at-a-time HTTP server on 127.0.0.1 with a port of the system's choice, for
// tests of clients that must survive bad servers. It never touches another interface.
class LoopbackHttpServer {
 public:
  enum class Behaviour {
    answer,       // status and body as given
    hugeBody,     // status 200 and bodyBytes bytes of 'x' (stops when the client leaves)
    neverAnswer,  // reads the request and keeps the connection open without a byte
  };

  explicit LoopbackHttpServer(Behaviour behaviour, int status = 200, std::string body = {},
                              size_t bodyBytes = 0);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return boundPort; }
  std::string address() const;  // "http://127.0.0.1:<port>"
  int requestCount() const { return requests.load(); }
  std::vector<std::string> requestedPaths() const;

 private:
  void serve();
  void handle(int connection);
  void sendAll(int connection, const std::string& bytes);

  const Behaviour behaviour;
  const int status;
  const std::string body;
  const size_t bodyBytes;
  int listener = -1;
  int boundPort = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int> requests{0};
  mutable std::mutex pathsLock;
  std::vector<std::string> paths;
  std::vector<int> heldConnections;
  std::thread thread;
};
