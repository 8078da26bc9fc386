/*
 * Sends HTTP requests with one curl easy handle kept for the client's whole life, so settings from
 * an earlier Send stay on it unless reset. Send sets the method, body, headers and timeout,
 * collects the body and headers through Append, and then reads the status, the connection count
 * and, when SetAuthority asked for it, the server certificate.
 */
#include "support/HttpClient.h"

#include <curl/curl.h>

#include <stdexcept>

namespace {

// curl gives size times count bytes; returning that number tells curl that all were taken.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

std::string THttpClient::TReply::Header(const std::string& name) const {
    const std::string key = "\r\n" + name + ": ";
    // Prefixing CRLF lets the name match only at the start of a line, the first line included. For
    // "A: 1\r\nB: 2\r\n" and name B, start is 6, and the -2 below undoes the prefix, giving the
    // value at 9, "2". The match is case sensitive.
    const std::size_t start = ("\r\n" + Headers).find(key);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t value = start + key.size() - 2;
    return Headers.substr(value, Headers.find("\r\n", value) - value);
}

THttpClient::THttpClient() : FHandle(curl_easy_init()) {
    if (FHandle == nullptr) {
        throw std::runtime_error("curl_easy_init failed");
    }
}

THttpClient::~THttpClient() {
    curl_easy_cleanup(FHandle);
}

void THttpClient::SetAuthority(const std::string& file) {
    curl_easy_setopt(FHandle, CURLOPT_CAINFO, file.c_str());
    // Certificate info is gathered so that Send can report the server's certificate.
    curl_easy_setopt(FHandle, CURLOPT_CERTINFO, 1L);
}

THttpClient::TReply THttpClient::Send(const std::string& method, const std::string& url,
                                      const std::string& body, const std::vector<std::string>& headers,
                                      std::chrono::milliseconds wait) {
    CURL* curl = FHandle;
    TReply reply;
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        list = curl_slist_append(list, header.c_str());
    }
    // curl would otherwise wait for a "100 Continue" before sending a larger body.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Set on every call, since the handle keeps options from the request before.
    curl_easy_setopt(curl, CURLOPT_NOBODY, method == "HEAD" ? 1L : 0L);
    if (method == "GET" || method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        // GET clears any custom method left from an earlier call; HEAD keeps its own.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method == "HEAD" ? "HEAD" : nullptr);
    } else {
        // curl uses the body where it lies, which is fine since `body` lives until the request
        // ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.Headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(wait.count()));
    // Timeouts then work without signals, which matters when tests run threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    // Cleared before the list is freed, so the reused handle holds no pointer to freed headers.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("HTTP request failed: ") + curl_easy_strerror(result));
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    // More than zero when a new connection was opened for this request.
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &reply.Connects);
    curl_certinfo* certificates = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CERTINFO, &certificates) == CURLE_OK && certificates != nullptr &&
        certificates->num_of_certs > 0) {
        // The first certificate of the chain, each of its fields on a line of its own.
        for (const curl_slist* field = certificates->certinfo[0]; field != nullptr; field = field->next) {
            reply.Certificate += std::string(field->data) + "\n";
        }
    }
    return reply;
}
