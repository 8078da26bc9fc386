#pragma once

#include <chrono>
#include <string>
#include <vector>

// An HTTP client over libcurl for tests and benchmarks. One object keeps its connection open
// between requests, as a real client would.
class THttpClient {
public:
    struct TReply {
        long Status = 0;
        std::string Body;
        std::string Headers;
        // Over HTTPS, with an authority set: the server certificate's fields as curl gives them, a
        // line each ("Subject:CN = 127.0.0.1", "Serial Number:07", ...).
        std::string Certificate;
        // The connections opened for the request: 0 when it went on one kept open.
        long Connects = 0;
        // The value of the response header `name` (case as sent), or nothing.
        std::string Header(const std::string& name) const;
    };

    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // The certificate authority, a PEM file, that an HTTPS server's certificate must come from.
    void SetAuthority(const std::string& file);

    // Fails with std::runtime_error when no answer came within `wait`.
    TReply Send(const std::string& method, const std::string& url, const std::string& body = {},
                const std::vector<std::string>& headers = {},
                std::chrono::milliseconds wait = std::chrono::seconds(10));

private:
    void* FHandle;
};
