/*
 * Serves one preset answer to each connection on a loopback port. An acceptor thread takes
 * connections and starts a handler thread for each, which reads the request head, records its
 * first line and then sends the answer or stalls. The mutex guards the request, connection and
 * handler lists, and the destructor uses the stop flag and socket shutdowns to release blocked
 * threads before joining them.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace servicestest {

LocalHttpServer::LocalHttpServer(HttpAnswer answer) : answer_(std::move(answer)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below reads back which it was.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Shutdown wakes handlers blocked in recv or send. The descriptors stay open here because
        // each handler closes its own.
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    // The acceptor is joined first, as it alone adds to handlers_. The lock is not held by now,
    // since handlers need it to finish.
    acceptor_.join();
    for (std::thread& t : handlers_) t.join();
    ::close(listenFd_);
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) return;  // shut down
        std::lock_guard lock(mutex_);
        // A connection accepted after the destructor walked the list would miss its shutdown, so
        // it is closed here instead.
        if (stopping_) {
            ::close(fd);
            return;
        }
        connections_.push_back(fd);
        handlers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
    }
    auto sendAll = [fd](const char* data, size_t size) {
        while (size > 0) {
            // Without MSG_NOSIGNAL, a client that hung up would raise SIGPIPE and end the test
            // process.
            ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;  // the client gave up (as it should for huge bodies)
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    };
    if (answer_.stall) {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_.load(); });
    } else {
        const size_t length = answer_.fillBytes ? answer_.fillBytes : answer_.body.size();
        std::string head = "HTTP/1.1 " + std::to_string(answer_.status) + " Test\r\nContent-Type: application/json\r\n";
        if (!answer_.location.empty()) head += "Location: " + answer_.location + "\r\n";
        head += answer_.sendLength ? "Content-Length: " + std::to_string(length) + "\r\n" : std::string();
        head += "Connection: close\r\n\r\n";
        if (sendAll(head.data(), head.size())) {
            if (answer_.fillBytes) {
                const std::string chunk(64 * 1024, '7');
                // For 10 MB this makes 160 sends of 64 KB; the last one is cut to what remains.
                for (size_t sent = 0; sent < length && !stopping_; sent += chunk.size())
                    if (!sendAll(chunk.data(), std::min(chunk.size(), length - sent))) break;
            } else {
                sendAll(answer_.body.data(), answer_.body.size());
            }
        }
    }
    std::lock_guard lock(mutex_);
    // Removed before closing and under the lock, so the destructor cannot shut down a descriptor
    // number that has since been reused.
    std::erase(connections_, fd);
    ::close(fd);
}

}  // namespace servicestest
