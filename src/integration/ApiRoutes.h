#pragma once

#include "integration/SessionGateway.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One HTTP request as the routes see it: the method, the path's segments percent-decoded, the body
// and the query.
struct TApiRequest {
    std::string Method;
    std::vector<std::string> Path;
    std::string Body;
    // What follows the '?' of the target, as it came.
    std::string Query;
};

// The largest "scale=N" of a picture: LEDs 16 pixels apart, 2048 × 256 pixels for the widest display.
inline constexpr int MaxPictureScale = 16;

struct TApiAnswer {
    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
    // For 405: the methods the path takes.
    std::string Allow;
};

// The HTTP face of the session operations: which path and method reach which operation, the
// status codes of the outcomes, and the bearer token.
class TApiRoutes {
public:
    // With an empty token every request is let through.
    TApiRoutes(const TSessionGateway& gateway, std::string token);

    // Whether an Authorization header value lets a request through: "Bearer TOKEN" compared in
    // constant time, so that the time taken tells nothing about the token.
    bool Authorized(const std::string& authorization) const;
    // Whether a request needs the token: all but those for the web console's files, which hold no
    // data and must load for the page to ask for the token.
    static bool NeedsToken(const std::string& method, const std::vector<std::string>& path);
    TApiAnswer Answer(const TApiRequest& request) const;

    // {"error": reason} with the status.
    static TApiAnswer Error(int status, const std::string& reason);

private:
    // The outcome as JSON, or with `textType` as the text its document holds.
    TApiAnswer Call(const TSessionGateway::TOperation& operation, const std::string& textType = {}) const;
    // The picture the operation leaves, as PNG with its LEDs `zoom` pixels apart, drawn on the
    // caller's thread; the operation's refusal otherwise.
    using TPictureOperation =
        std::function<TOutcome(TSessionOperations& operations, std::optional<TLedPicture>& picture)>;
    TApiAnswer CallForPicture(TPictureOperation operation, int zoom) const;

    const TSessionGateway& FGateway;
    const std::string FToken;
};
