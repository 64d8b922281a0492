#pragma once
// A tiny HTTP server on 127.0.0.1 for the remote read's tests: every connection gets the one
// answer the test set up - a record, a bad status, a redirect, a huge body, or no answer at all.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicestest {

struct HttpAnswer {
    int status = 200;
    std::string body;
    size_t fillBytes = 0;    // instead of `body`: this many bytes of '7' (a huge body)
    bool sendLength = true;  // false: no Content-Length, the body ends when the connection does
    bool stall = false;      // read the request, never answer
    std::string location;    // a Location header (redirects)

    static HttpAnswer Body(int status, std::string body) {
        HttpAnswer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }
    static HttpAnswer Stall() {
        HttpAnswer a;
        a.stall = true;
        return a;
    }
    static HttpAnswer Huge(size_t bytes, bool sendLength) {
        HttpAnswer a;
        a.fillBytes = bytes;
        a.sendLength = sendLength;
        return a;
    }
    static HttpAnswer Redirect(std::string location) {
        HttpAnswer a;
        a.status = 302;
        a.location = std::move(location);
        return a;
    }
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(HttpAnswer answer);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The request lines received so far ("GET /Admob.json HTTP/1.1").
    std::vector<std::string> requests() const;

private:
    void acceptLoop();
    void serve(int fd);

    HttpAnswer answer_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::string> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};

}  // namespace servicestest
