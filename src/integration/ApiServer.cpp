// The one file that uses cpp-httplib. It parses the requests and writes the answers; the
// connections are ours, so that a whole request has a deadline (not just each read), a stop
// ends every connection at once, no more than MaxConnections are open, and idle ones give way to
// new clients. So is their TLS, which ApiTls sets up on each.
#include "integration/ApiServer.h"

#include "integration/ApiEventStreams.h"
#include "integration/ApiRoutes.h"
#include "integration/ApiTls.h"
#include "integration/ApiWorkerSlots.h"
#include "integration/PercentDecoding.h"
#include "integration/PushRequests.h"
#include "log/DLogObject.h"
#include "platform/FileDescriptor.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

// httplib serves a request only on connections of its own, through its public interface; serving
// one on ours takes Server::process_request, which is protected, and the Stream it reads. Both
// differ between releases, and so do the details relied on here: how a head line with a NUL byte
// is cut short, that a Range header is acted on before routing, that a body sent as a form
// (Content-Type application/x-www-form-urlencoded) is parsed and refused over 8 KiB, that PUT,
// POST and PATCH bodies are read before the handler is called. Written for this release and tested against it
// (ApiServerTest); check these again before moving to another.
static_assert(std::string_view(CPPHTTPLIB_VERSION).starts_with("0.11."),
              "the API server is written for cpp-httplib 0.11");

namespace {

using TTime = std::chrono::steady_clock::time_point;
constexpr auto IdleTime = std::chrono::seconds(TApiServer::IdleSeconds);
// On every answer: the console's pages run only their own scripts and styles, reach only this
// server, and may not be framed; nothing is sniffed into another type or told where it came from.
constexpr std::array<std::pair<const char*, const char*>, 3> SecurityHeaders{{
    {"Content-Security-Policy", "default-src 'none'; script-src 'self'; style-src 'self'; "
                                "img-src 'self' blob: data:; connect-src 'self'; form-action 'self'; "
                                "frame-ancestors 'none'; base-uri 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
}};
// The request line and the headers together; more ends the connection.
constexpr std::size_t MaxHeadBytes = 64 * 1024;
// A body as sent: room for any body of MaxRequestBytes, even in chunks of one byte each. httplib
// limits a body by its Content-Length only, and would read chunks for as long as they came.
constexpr std::size_t MaxBodyBytesSent = 8 * MaxRequestBytes;

std::string SocketAddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    }
    return text;
}

bool IsEventsPath(const std::vector<std::string>& path) {
    return path == std::vector<std::string>{"api", "v1", "events"};
}

// Whether a header line is one httplib is not to see: Range, since the API always answers whole,
// and Content-Type, since the API reads every body as JSON, whatever its type (curl's -d calls it a
// form, which httplib would parse and refuse over 8 KiB). Whatever their case.
bool IsIgnoredHeader(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string_view field = line.substr(0, colon);
    field = field.substr(0, field.find_last_not_of(" \t") + 1);
    return std::ranges::any_of(std::array<std::string_view, 2>{"range", "content-type"}, [field](auto name) {
        return std::ranges::equal(
            field, name, [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

// One client's connection as httplib reads and writes it, plain or through TLS: reads fail once the
// request's deadline has passed, writes when the client takes no byte for the request time, and
// both when the server stops.
// The request line and the headers reach httplib one line at a time, each looked at first: Range
// and Content-Type headers are dropped (IsIgnoredHeader), and a NUL byte, at which httplib would
// cut a header short, marks the head malformed. Reading the body fails past MaxBodyBytesSent.
class TConnectionStream : public httplib::Stream {
public:
    // How the wait for the next request ended.
    enum TWait { Request, Ended, WokenUp, ClientWaiting };

    // Without `tls`, plain.
    TConnectionStream(int fd, int stopFd, std::chrono::milliseconds requestTime, TTlsSession* tls)
        : FFd(fd), FStopFd(stopFd), FRequestTime(requestTime), FTls(tls) {}

    // Waits until `until` for the first byte of the next request, or for `wakeUp` or `listener`
    // (ignored when -1) to become readable.
    TWait AwaitRequest(TTime until, int wakeUp, int listener) {
        if (FBegin < FEnd) {
            return Request;
        }
        if (Pending()) {
            return Fill(std::chrono::steady_clock::now() + FRequestTime) ? Request : Ended;
        }
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return Ended;
            }
            std::array<pollfd, 4> ready{
                {{FFd, POLLIN, 0}, {FStopFd, POLLIN, 0}, {wakeUp, POLLIN, 0}, {listener, POLLIN, 0}}};
            const int count = ::poll(ready.data(), ready.size(), static_cast<int>(left.count()) + 1);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0 || ready[1].revents != 0) {
                return Ended;
            }
            // Over TLS the first bytes begin the handshake, which has the request time.
            if (ready[0].revents != 0) {
                return Fill(std::chrono::steady_clock::now() + FRequestTime) ? Request : Ended;
            }
            if (ready[3].revents != 0) {
                return ClientWaiting;
            }
            if (ready[2].revents != 0) {
                return WokenUp;
            }
        }
    }
    void StartRequest() {
        FDeadline = std::chrono::steady_clock::now() + FRequestTime;
        FInHead = true;
        FHeadBytes = 0;
        FHeadMalformed = false;
        FBodyBytes = 0;
        FLine.clear();
        FLineTaken = 0;
    }
    bool Late() const { return std::chrono::steady_clock::now() >= FDeadline; }
    bool HeadMalformed() const { return FHeadMalformed; }
    bool BodyTooLong() const { return FBodyBytes > MaxBodyBytesSent; }

    bool is_readable() const override {
        return FLineTaken < FLine.size() || FBegin < FEnd || Pending() || WaitReady(POLLIN, FDeadline);
    }
    bool is_writable() const override {
        return WaitReady(POLLOUT, std::chrono::steady_clock::now() + FRequestTime);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (FLineTaken == FLine.size() && FInHead && !TakeHeadLine()) {
            return -1;
        }
        if (FLineTaken < FLine.size()) {
            const std::size_t count = std::min(size, FLine.size() - FLineTaken);
            std::memcpy(ptr, FLine.data() + FLineTaken, count);
            FLineTaken += count;
            return static_cast<ssize_t>(count);
        }
        if (BodyTooLong() || (FBegin == FEnd && !Fill(FDeadline))) {
            return -1;
        }
        const std::size_t count = std::min(size, FEnd - FBegin);
        std::memcpy(ptr, FBuffer.data() + FBegin, count);
        FBegin += count;
        FBodyBytes += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (size == 0) {
            return 0;
        }
        for (;;) {
            const TByteTransfer sent =
                FTls != nullptr
                    ? FTls->Write(ptr, size)
                    : SocketTransfer(::send(FFd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT), POLLOUT);
            if (sent.Bytes > 0) {
                return static_cast<ssize_t>(sent.Bytes);
            }
            if (sent.Waits == 0 || !WaitReady(sent.Waits, std::chrono::steady_clock::now() + FRequestTime)) {
                return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ip = getpeername(FFd, reinterpret_cast<sockaddr*>(&address), &length) == 0
                 ? SocketAddressText(address, port)
                 : std::string();
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        ip = getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length) == 0
                 ? SocketAddressText(address, port)
                 : std::string();
    }
    socket_t socket() const override { return FFd; }

private:
    // Over TLS, bytes that came in already and wait in OpenSSL, unseen by poll.
    bool Pending() const { return FTls != nullptr && FTls->Pending(); }

    bool Fill(TTime deadline) {
        FBegin = 0;
        FEnd = 0;
        for (short waits = POLLIN;;) {
            if (!Pending() && !WaitReady(waits, deadline)) {
                return false;
            }
            const TByteTransfer received =
                FTls != nullptr
                    ? FTls->Read(FBuffer.data(), FBuffer.size())
                    : SocketTransfer(::recv(FFd, FBuffer.data(), FBuffer.size(), MSG_DONTWAIT), POLLIN);
            if (received.Bytes > 0) {
                FEnd = received.Bytes;
                return true;
            }
            if (received.Waits == 0) {
                return false;
            }
            // A TLS handshake, or a record not yet whole.
            waits = received.Waits;
        }
    }

    // The next line of the head that httplib is to see; the blank line ends the head.
    bool TakeHeadLine() {
        do {
            if (!ReadLine()) {
                return false;
            }
        } while (IsIgnoredHeader(FLine));
        FHeadMalformed = FHeadMalformed || FLine.find('\0') != std::string::npos;
        FInHead = FLine != "\r\n" && FLine != "\n";
        return true;
    }

    // The bytes up to and including the next line feed, in FLine.
    bool ReadLine() {
        FLine.clear();
        FLineTaken = 0;
        for (;;) {
            if (FBegin == FEnd && !Fill(FDeadline)) {
                return false;
            }
            const auto begin = FBuffer.begin() + static_cast<std::ptrdiff_t>(FBegin);
            const auto end = FBuffer.begin() + static_cast<std::ptrdiff_t>(FEnd);
            const auto feed = std::find(begin, end, '\n');
            const auto stop = feed == end ? end : feed + 1;
            FLine.append(begin, stop);
            FBegin += static_cast<std::size_t>(stop - begin);
            FHeadBytes += static_cast<std::size_t>(stop - begin);
            if (FHeadBytes > MaxHeadBytes) {
                return false;
            }
            if (feed != end) {
                return true;
            }
        }
    }

    // Whether the socket is ready for `events` before the deadline and before a stop.
    bool WaitReady(short events, TTime deadline) const {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            std::array<pollfd, 2> ready{{{FFd, events, 0}, {FStopFd, POLLIN, 0}}};
            const int count = ::poll(ready.data(), ready.size(), static_cast<int>(left.count()) + 1);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            return count > 0 && ready[1].revents == 0 && ready[0].revents != 0;
        }
    }

    const int FFd;
    const int FStopFd;
    const std::chrono::milliseconds FRequestTime;
    TTlsSession* const FTls;
    TTime FDeadline = std::chrono::steady_clock::now() + FRequestTime;
    std::array<char, 4096> FBuffer{};
    std::size_t FBegin = 0;
    std::size_t FEnd = 0;
    // The head of the request being read, line by line.
    bool FInHead = false;
    std::size_t FHeadBytes = 0;
    bool FHeadMalformed = false;
    std::size_t FBodyBytes = 0;
    std::string FLine;
    std::size_t FLineTaken = 0;
};

// What the worker learns of the request it serves, to know whether the connection may carry
// another: a request that was not understood, or whose body was left unread, ends it.
// A request for the event stream that was granted one carries on as that stream.
struct TRequestContext {
    const TConnectionStream* Stream = nullptr;
    bool Routed = false;
    bool HasBody = false;
    bool BodyRead = false;
    std::shared_ptr<TEventHub::TStream> Events;
};
// Each worker serves one request at a time, from start to end, on its own thread.
thread_local TRequestContext* ServedRequest = nullptr;

// httplib's request handling, one request at a time on a stream we hand it.
class THttpEngine : public httplib::Server {
public:
    bool ServeOne(httplib::Stream& stream, bool lastOnConnection, bool& closed) {
        return process_request(stream, lastOnConnection, closed, nullptr);
    }
};

void Write(httplib::Response& response, const TApiAnswer& answer) {
    response.status = answer.Status;
    response.set_content(answer.Body, answer.ContentType.c_str());
    if (!answer.Allow.empty()) {
        response.set_header("Allow", answer.Allow);
    }
}

std::string ReasonOf(int status) {
    switch (status) {
    case 413:
        return SprintF("The request is larger than %d bytes", static_cast<int>(MaxRequestBytes));
    case 414:
        return "The path is too long";
    default:
        return "The request is not understood";
    }
}

TFileDescriptor Listen(const TApiSettings& settings, std::uint16_t& port) {
    sockaddr_storage address{};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    if (inet_pton(AF_INET, settings.Address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(settings.Port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, settings.Address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(settings.Port);
        length = sizeof v6;
    }
    const auto fail = [&settings](const std::string& reason) {
        return EVorlixError(
            SprintF("Cannot listen on %s: %s", EndpointText(settings.Address, settings.Port), reason));
    };
    if (length == 0) {
        throw fail("not a numeric address");
    }
    TFileDescriptor listener(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int on = 1;
    if (listener.Fd() < 0 || setsockopt(listener.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        (address.ss_family == AF_INET6 &&
         setsockopt(listener.Fd(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) ||
        bind(listener.Fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(listener.Fd(), TApiServer::MaxConnections) != 0 ||
        getsockname(listener.Fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw fail(std::strerror(errno));
    }
    port = ntohs(address.ss_family == AF_INET6 ? v6.sin6_port : v4.sin_port);
    return listener;
}

} // namespace

std::vector<std::string> ApiPathSegments(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    std::vector<std::string> segments;
    if (!path.starts_with('/')) {
        return segments;
    }
    for (std::size_t start = 1;;) {
        const std::size_t end = path.find('/', start);
        segments.push_back(PercentDecoded(path.substr(start, end - start)));
        if (end == std::string::npos) {
            return segments;
        }
        start = end + 1;
    }
}

class TApiServer::TImpl {
public:
    TImpl(const TApiSettings& settings, const TSessionGateway& gateway, std::chrono::milliseconds requestTime)
        : FAddress(settings.Address), FRequestTime(requestTime), FRoutes(gateway, settings.Token),
          FTls(settings.CertificateFile.empty()
                   ? nullptr
                   : std::make_unique<TApiTls>(settings.CertificateFile, settings.KeyFile)),
          FListener(Listen(settings, FPort)), FStop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (FStop.Fd() < 0) {
            throw EVorlixError(SprintF("Cannot start the API: %s", std::strerror(errno)));
        }
        SetUpEngine();
        for (std::size_t worker = 0; worker < MaxConnections; ++worker) {
            FWorkers.emplace_back([this, worker] { Work(worker); });
        }
    }

    ~TImpl() {
        const std::uint64_t one = 1;
        // The counter stays readable, so every worker sees it, in whatever wait it is.
        [[maybe_unused]] const ssize_t written = ::write(FStop.Fd(), &one, sizeof one);
        for (std::thread& worker : FWorkers) {
            worker.join();
        }
    }

    std::uint16_t Port() const { return FPort; }
    const std::string& Address() const { return FAddress; }
    const std::shared_ptr<TEventHub>& Events() const { return FEvents; }
    TApiTls* Tls() const { return FTls.get(); }

private:
    void SetUpEngine() {
        FEngine.set_payload_max_length(MaxRequestBytes);
        FEngine.set_keep_alive_max_count(RequestsPerConnection);
        FEngine.set_keep_alive_timeout(IdleSeconds);
        FEngine.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            ServedRequest->Routed = true;
            const auto length = request.get_header_value<std::uint64_t>("Content-Length");
            ServedRequest->HasBody = length > 0 || request.has_header("Transfer-Encoding");
            // Two lengths, or a length beside chunks, leave the body's end open to dispute: it stays
            // unread, which ends the connection.
            if (ServedRequest->Stream->HeadMalformed() ||
                request.get_header_value_count("Content-Length") > 1 ||
                (request.has_header("Content-Length") && request.has_header("Transfer-Encoding"))) {
                ServedRequest->HasBody = true;
                Write(response, TApiRoutes::Error(400, ReasonOf(400)));
                return httplib::Server::HandlerResponse::Handled;
            }
            if (TApiRoutes::NeedsToken(request.method, ApiPathSegments(request.target)) &&
                !FRoutes.Authorized(request.get_header_value("Authorization"))) {
                Write(response, TApiRoutes::Error(401, "A valid bearer token is needed"));
                response.set_header("WWW-Authenticate", "Bearer");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (length > MaxRequestBytes) {
                Write(response, TApiRoutes::Error(413, ReasonOf(413)));
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            // httplib has read the body of these methods before calling.
            ServedRequest->BodyRead =
                request.method == "PUT" || request.method == "POST" || request.method == "PATCH";
            std::vector<std::string> path = ApiPathSegments(request.target);
            if (request.method == "GET" && IsEventsPath(path)) {
                OpenEvents(response);
                return;
            }
            const std::size_t query = request.target.find('?');
            Write(response,
                  FRoutes.Answer({request.method, std::move(path), request.body,
                                  query == std::string::npos ? "" : request.target.substr(query + 1)}));
        };
        const std::string anyPath = "[\\s\\S]*";
        FEngine.Get(anyPath, answer);
        FEngine.Put(anyPath, answer);
        FEngine.Post(anyPath, answer);
        FEngine.Patch(anyPath, answer);
        FEngine.Delete(anyPath, answer);
        FEngine.Options(anyPath, answer);
        // httplib's own refusals (a malformed request, a body too large) get our kind of body.
        FEngine.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (ServedRequest->Stream->BodyTooLong()) {
                response.status = 413;
            }
            if (response.body.empty()) {
                Write(response, TApiRoutes::Error(response.status, ReasonOf(response.status)));
            }
        });
        FEngine.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
            for (const auto& [name, value] : SecurityHeaders) {
                response.set_header(name, value);
            }
            // The events go on until the connection ends.
            if (ServedRequest->Events) {
                response.headers.erase("Content-Length");
                response.headers.erase("Keep-Alive");
                response.set_header("Connection", "close");
            }
        });
        FEngine.set_exception_handler(
            [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
                Write(response, TApiRoutes::Error(500, "The request failed inside the program"));
            });
    }

    // The answer's head for a stream of events, which the stream side carries on once it is
    // written; 503 when as many streams are open as may be.
    void OpenEvents(httplib::Response& response) const {
        ServedRequest->Events = FEvents->Open();
        if (!ServedRequest->Events) {
            Write(response, TApiRoutes::Error(503, SprintF("At most %d event streams may be open at once",
                                                           static_cast<int>(TEventHub::MaxStreams))));
            return;
        }
        response.status = 200;
        response.set_header("Content-Type", "text/event-stream");
        response.set_header("Cache-Control", "no-store");
    }

    void Work(std::size_t worker) {
        // OpenSSL writes to the socket without MSG_NOSIGNAL: a client that has gone must fail the
        // write, not end the program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;) {
            FSlots.SetFree(worker);
            std::array<pollfd, 2> ready{{{FListener.Fd(), POLLIN, 0}, {FStop.Fd(), POLLIN, 0}}};
            if (::poll(ready.data(), ready.size(), -1) < 0 && errno != EINTR) {
                return;
            }
            if (ready[1].revents != 0) {
                return;
            }
            if (ready[0].revents == 0) {
                continue;
            }
            // Another worker may have taken the connection first; the listener does not block.
            TFileDescriptor connection(
                ::accept4(FListener.Fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (connection.Fd() >= 0) {
                const int on = 1;
                setsockopt(connection.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                Serve(std::move(connection), worker);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED && errno != EINTR) {
                // Out of descriptors or memory: wait a little instead of spinning.
                std::array<pollfd, 1> stop{{{FStop.Fd(), POLLIN, 0}}};
                ::poll(stop.data(), stop.size(), 100);
            }
        }
    }

    // The connection's requests; when one of them opens an event stream, the stream side carries
    // the connection on.
    void Serve(TFileDescriptor connection, std::size_t worker) {
        std::unique_ptr<TTlsSession> tls = FTls ? FTls->Accept(connection.Fd()) : nullptr;
        if (FTls && !tls) {
            return;
        }
        TConnectionStream stream(connection.Fd(), FStop.Fd(), FRequestTime, tls.get());
        if (std::shared_ptr<TEventHub::TStream> events = ServeRequests(stream, worker)) {
            FStreams.Take(std::move(connection), std::move(tls), std::move(events));
        } else if (tls) {
            tls->Close();
        }
    }

    // The connection's requests, one after the other, while it may carry another; the event stream
    // that the last one opened, if it did.
    std::shared_ptr<TEventHub::TStream> ServeRequests(TConnectionStream& stream, std::size_t worker) {
        for (int served = 0; served < RequestsPerConnection && AwaitRequest(stream, worker); ++served) {
            stream.StartRequest();
            TRequestContext context;
            context.Stream = &stream;
            ServedRequest = &context;
            bool closed = false;
            const bool written = FEngine.ServeOne(stream, served + 1 == RequestsPerConnection, closed);
            ServedRequest = nullptr;
            if (context.Events && !written) {
                FEvents->Close(context.Events);
                return nullptr;
            }
            if (context.Events) {
                return context.Events;
            }
            if (!written || closed || stream.Late() || !context.Routed ||
                (context.HasBody && !context.BodyRead)) {
                return nullptr;
            }
        }
        return nullptr;
    }

    // Waits up to IdleTime for the connection's next request, its first included; false when the
    // connection is to end: no request came, the server stops, or a new client needs the worker.
    bool AwaitRequest(TConnectionStream& stream, std::size_t worker) {
        FSlots.SetIdle(worker);
        const TTime until = std::chrono::steady_clock::now() + IdleTime;
        for (;;) {
            FSlots.TakeWakeUp(worker);
            const int listener = FSlots.Yields(worker) ? FListener.Fd() : -1;
            switch (stream.AwaitRequest(until, FSlots.WakeUp(worker), listener)) {
            case TConnectionStream::Request:
                FSlots.SetBusy(worker);
                return true;
            case TConnectionStream::Ended:
                return false;
            case TConnectionStream::ClientWaiting:
                if (FSlots.Yield(worker)) {
                    return false;
                }
                break;
            case TConnectionStream::WokenUp:
                break;
            }
        }
    }

    const std::string FAddress;
    const std::chrono::milliseconds FRequestTime;
    std::uint16_t FPort = 0;
    const TApiRoutes FRoutes;
    const std::unique_ptr<TApiTls> FTls;
    TFileDescriptor FListener;
    TFileDescriptor FStop;
    const std::shared_ptr<TEventHub> FEvents = std::make_shared<TEventHub>();
    TApiEventStreams FStreams{*FEvents, FStop.Fd()};
    THttpEngine FEngine;
    TApiWorkerSlots FSlots{MaxConnections};
    std::vector<std::thread> FWorkers;
};

TApiServer::TApiServer(const TApiSettings& settings, const TSessionGateway& gateway,
                       std::chrono::milliseconds requestTime)
    : FImpl(std::make_unique<TImpl>(settings, gateway, requestTime)) {}

TApiServer::~TApiServer() = default;

std::uint16_t TApiServer::Port() const {
    return FImpl->Port();
}

std::shared_ptr<TEventHub> TApiServer::Events() const {
    return FImpl->Events();
}

std::string TApiServer::ListeningMessage() const {
    return "API listening on " + EndpointText(FImpl->Address(), FImpl->Port()) +
           (FImpl->Tls() != nullptr ? " over HTTPS" : "");
}

std::string TApiServer::ReloadCertificate() {
    TApiTls* tls = FImpl->Tls();
    if (tls == nullptr) {
        return {};
    }
    try {
        tls->Reload();
        return SprintF("API TLS certificate loaded again from \"%s\"", tls->CertificateFile());
    } catch (const EVorlixError& failure) {
        return FormatLogText(LogType_Error,
                             SprintF("%s; the API keeps the certificate it had", failure.what()));
    }
}
