/*
 * Maps each HTTP request of the API to an answer. Answer first serves the web console's files,
 * then tries a fixed table of routes, matching each by method and by path segments, where "*"
 * captures one segment as a name. A route reads its body and query on the request's thread and
 * hands the session gateway an operation that holds copies of what it read. Call turns the
 * gateway's outcome into a status and a JSON, text or PNG body. A path that some route knows but
 * not with this method gets 405 with an Allow list, and an unknown path gets 404. Authorized and
 * NeedsToken decide the token check apart from this.
 */
#include "integration/ApiRoutes.h"

#include "config/JsonText.h"
#include "integration/ConsoleFiles.h"
#include "integration/PushRequests.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"
#include "rows/ConfigurationRow.h"
#include "rows/RowRulesJson.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace {

using TNames = std::vector<std::string>;

// One entry of the table: the path segments, the method, and the handler that builds the answer
// from the request and the captured names.
struct TRoute {
    // "*" stands for one name.
    std::vector<std::string_view> Pattern;
    std::string_view Method;
    std::function<TApiAnswer(const TApiRoutes& routes, const TApiRequest& request, const TNames& names)> Run;
};

// The names the pattern's stars stand for, when the path fits it.
std::optional<TNames> Match(const TRoute& route, const std::vector<std::string>& path) {
    // The lengths must match, so a star stands for exactly one segment. For example,
    // ["api","v1","sources","lamp"] fits {"api","v1","sources","*"} with names ["lamp"], but
    // ["api","v1","sources"] does not fit it.
    if (route.Pattern.size() != path.size()) {
        return std::nullopt;
    }
    TNames names;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (route.Pattern[i] == "*") {
            names.push_back(path[i]);
        } else if (route.Pattern[i] != path[i]) {
            return std::nullopt;
        }
    }
    return names;
}

// The place of a row as a path names it.
std::size_t RowIndexOf(const std::string& name) {
    // A name that WholeNumber does not read as a size_t throws EVorlixError; since every caller
    // runs inside a route, Answer turns that into a 400 answer.
    const auto index = WholeNumber<std::size_t>(name);
    if (!index) {
        throw EVorlixError("A row is named by its place, a whole number from 0: \"" + name + "\" is none");
    }
    return *index;
}

// The value of the query's one parameter `name`; nothing without a query. Any other query is
// refused.
std::optional<std::string> SoleQueryValue(const std::string& query, std::string_view name) {
    // An empty query means the parameter is absent, and each caller picks its own default or
    // refusal for that case.
    if (query.empty()) {
        return std::nullopt;
    }
    // Only the prefix is checked: whatever follows "name=" is returned as the value, and the
    // caller's own parsing decides whether it is acceptable.
    const std::string prefix = std::string(name) + "=";
    if (!query.starts_with(prefix)) {
        throw EVorlixError(
            SprintF("This path takes only the query %s=N: \"%s\" is not it", std::string(name), query));
    }
    return query.substr(prefix.size());
}

// How many pixels apart a picture's LEDs are, as "scale=N" asks: 1 without it.
int ZoomOf(const std::string& query) {
    const std::optional<std::string> scale = SoleQueryValue(query, "scale");
    if (!scale) {
        return 1;
    }
    const auto zoom = WholeNumber<int>(*scale);
    // For example, "scale=0" and a scale above MaxPictureScale are refused with 400, while no
    // query at all gives 1.
    if (!zoom || *zoom < 1 || *zoom > MaxPictureScale) {
        throw EVorlixError(
            SprintF("The scale is a whole number from 1 to %d: \"%s\" is none", MaxPictureScale, *scale));
    }
    return *zoom;
}

// The place "at=i" names, nothing without it.
std::optional<std::size_t> PlaceOf(const std::string& query) {
    const std::optional<std::string> at = SoleQueryValue(query, "at");
    return at ? std::optional(RowIndexOf(*at)) : std::nullopt;
}

// The place "to=j" names, which a move must have.
std::size_t TargetOf(const std::string& query) {
    const std::optional<std::string> to = SoleQueryValue(query, "to");
    if (!to) {
        throw EVorlixError("A move needs the query to=j, the place the row goes to");
    }
    return RowIndexOf(*to);
}

// Whether a dismissal's query asks for every notification: "all=1"; nothing or "all=0" for the one
// on show.
bool DismissesAll(const std::string& query) {
    // Only these three exact texts are accepted, so "all=true" is refused; an empty query
    // dismisses only the notification on show.
    if (query != "" && query != "all=0" && query != "all=1") {
        throw EVorlixError("This path takes only the query all=1 or all=0: \"" + query + "\" is neither");
    }
    return query == "all=1";
}

} // namespace

TApiRoutes::TApiRoutes(const TSessionGateway& gateway, std::string token)
    : FGateway(gateway), FToken(std::move(token)) {}

bool TApiRoutes::Authorized(const std::string& authorization) const {
    // An empty token turns checking off, so every request is authorized.
    if (FToken.empty()) {
        return true;
    }
    constexpr std::string_view scheme = "Bearer ";
    // rfind at position 0 is a prefix test and is case-sensitive. A header without "Bearer "
    // offers an empty token, which can never match a non-empty FToken.
    const std::string_view offered = authorization.rfind(scheme, 0) == 0
                                         ? std::string_view(authorization).substr(scheme.size())
                                         : std::string_view();
    // Every character of the token is compared, whatever the first difference.
    unsigned difference = offered.size() == FToken.size() ? 0u : 1u;
    for (std::size_t i = 0; i < FToken.size(); ++i) {
        difference |= static_cast<unsigned char>(FToken[i]) ^
                      static_cast<unsigned char>(i < offered.size() ? offered[i] : '\0');
    }
    return difference == 0;
}

bool TApiRoutes::NeedsToken(const std::string& method, const std::vector<std::string>& path) {
    // Only GET or HEAD on a path that TConsoleFiles::Find knows goes without a token; every API
    // route, and any unknown path, needs one.
    return (method != "GET" && method != "HEAD") || !TConsoleFiles::Find(path);
}

TApiAnswer TApiRoutes::Error(int status, const std::string& reason) {
    TApiAnswer answer;
    answer.Status = status;
    answer.Body = JsonText({{"error", reason}});
    return answer;
}

TApiAnswer TApiRoutes::Call(const TSessionGateway::TOperation& operation, const std::string& textType) const {
    const TOutcome outcome = FGateway.Call(operation);
    const int status = StatusCode(outcome.Kind);
    // Any status of 400 or more is a refusal, and its body is always JSON, even on routes that ask
    // for textType.
    if (status >= 400) {
        TApiAnswer refusal = Error(status, outcome.Reason);
        // A refusal that lists what became of each part of the request says so beside its reason.
        if (outcome.Document.is_object()) {
            nlohmann::ordered_json document = {{"error", outcome.Reason}};
            // update appends the document's keys after "error", and overwrites "error" if the
            // document has a key of that name.
            document.update(outcome.Document);
            refusal.Body = JsonText(document);
        }
        return refusal;
    }
    TApiAnswer answer;
    answer.Status = status;
    // An empty textType means JSON. Otherwise the document must hold a string, which goes out as
    // the body as it is, for example "ok" with text/plain for healthz.
    if (textType.empty()) {
        answer.Body = JsonText(outcome.Document);
    } else {
        answer.ContentType = textType;
        answer.Body = outcome.Document.get<std::string>();
    }
    return answer;
}

TApiAnswer TApiRoutes::CallForPicture(TPictureOperation operation, int zoom) const {
    // Shared with the operation, which holds what it uses (see Answer).
    auto picture = std::make_shared<std::optional<TLedPicture>>();
    const TApiAnswer answer =
        Call([operation = std::move(operation), picture](TSessionOperations& operations) {
            return operation(operations, *picture);
        });
    // A refusal, or a success that left no picture, goes back as the gateway's answer; only a
    // filled picture becomes a PNG at the asked zoom.
    if (answer.Status >= 400 || !*picture) {
        return answer;
    }
    TApiAnswer png;
    png.ContentType = "image/png";
    png.Body = PngOf(**picture, zoom);
    return png;
}

// The static table is built on the first call and shared by all later ones. Routes are tried in
// table order, and the first whose path and method both fit runs. Every route whose path fits but
// whose method does not adds its method to the 405 answer.
TApiAnswer TApiRoutes::Answer(const TApiRequest& request) const {
    // The operations run later on the driver's thread, perhaps after this request has given up
    // waiting: they hold copies of what they need.
    static const std::array<TRoute, 23> routes{{
        {{"healthz"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames&) {
             // Even the health check goes through the gateway, so an outcome with a status of 400
             // or more comes back as a JSON refusal instead of "ok".
             return self.Call([](TSessionOperations&) { return TOutcome::Answer("ok"); }, "text/plain");
         }},
        {{"metrics"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames&) {
             // The metrics are text, sent with the content type of the Prometheus text format.
             return self.Call(
                 [](TSessionOperations& operations) { return TOutcome::Answer(operations.Metrics()); },
                 "text/plain; version=0.0.4");
         }},
        {{"api", "v1", "sources"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames&) {
             return self.Call([](TSessionOperations& operations) { return operations.Sources(); });
         }},
        {{"api", "v1", "sources", "*"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames& names) {
             return self.Call(
                 [name = names[0]](TSessionOperations& operations) { return operations.Source(name); });
         }},
        {{"api", "v1", "sources", "*"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // ReadSourceValue runs here on the request's thread, before the gateway is called, so
             // a malformed body becomes 400 without the session seeing it.
             return self.Call(
                 [name = names[0], lines = ReadSourceValue(request.Body)](TSessionOperations& operations) {
                     return operations.SetSourceValue(name, lines);
                 });
         }},
        {{"api", "v1", "log"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames&) {
             return self.Call([](TSessionOperations& operations) { return operations.Log(); });
         }},
        {{"api", "v1", "displays"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames&) {
             return self.Call([](TSessionOperations& operations) { return operations.Displays(); });
         }},
        {{"api", "v1", "displays", "*", "rows"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest&, const TNames& names) {
             return self.Call(
                 [name = names[0]](TSessionOperations& operations) { return operations.Rows(name); });
         }},
        {{"api", "v1", "displays", "*", "rows"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // The body and "at" are read before the call; without a query, at holds nothing.
             return self.Call([name = names[0], row = ParseJsonText(request.Body),
                               at = PlaceOf(request.Query)](TSessionOperations& operations) {
                 return operations.AddRow(name, row, at);
             });
         }},
        {{"api", "v1", "displays", "*", "rows", "*"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // Both the row's place and the body are read first, so "rows/x" or a malformed body
             // ends in 400 before the session is asked.
             return self.Call([name = names[0], index = RowIndexOf(names[1]),
                               row = ParseJsonText(request.Body)](TSessionOperations& operations) {
                 return operations.ChangeRow(name, index, row);
             });
         }},
        {{"api", "v1", "displays", "*", "rows", "*"},
         "DELETE",
         [](const TApiRoutes& self, const TApiRequest&, const TNames& names) {
             return self.Call(
                 [name = names[0], index = RowIndexOf(names[1])](TSessionOperations& operations) {
                     return operations.DeleteRow(name, index);
                 });
         }},
        {{"api", "v1", "displays", "*", "rows", "*", "move"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // A move without "to=j" throws in TargetOf and is refused with 400.
             return self.Call([name = names[0], index = RowIndexOf(names[1]),
                               to = TargetOf(request.Query)](TSessionOperations& operations) {
                 return operations.MoveRow(name, index, to);
             });
         }},
        {{"api", "v1", "displays", "*", "frame.png"},
         "GET",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // ZoomOf is evaluated as an argument, before CallForPicture asks the gateway, so a
             // bad scale is refused first.
             return self.CallForPicture(
                 [name = names[0]](TSessionOperations& operations, std::optional<TLedPicture>& picture) {
                     return operations.Picture(name, picture);
                 },
                 ZoomOf(request.Query));
         }},
        {{"api", "v1", "displays", "*", "preview.png"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             return self.CallForPicture(
                 [name = names[0], row = ParseJsonText(request.Body)](TSessionOperations& operations,
                                                                      std::optional<TLedPicture>& picture) {
                     return operations.RowPreview(name, row, picture);
                 },
                 ZoomOf(request.Query));
         }},
        {{"api", "v1", "displays", "*", "rows", "*", "rule"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             return self.Call([name = names[0], index = RowIndexOf(names[1]),
                               rule = ParseRowRule(request.Body)](TSessionOperations& operations) {
                 return operations.SetRowRule(name, index, rule);
             });
         }},
        {{"api", "v1", "displays", "*", "rows", "*", "rule"},
         "DELETE",
         [](const TApiRoutes& self, const TApiRequest&, const TNames& names) {
             // Deleting a rule sets it to nothing through the same operation that sets one.
             return self.Call(
                 [name = names[0], index = RowIndexOf(names[1])](TSessionOperations& operations) {
                     return operations.SetRowRule(name, index, std::nullopt);
                 });
         }},
        {{"api", "v1", "displays", "*", "notify"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // The notice is parsed once here and shared read-only with the operation. The row is
             // built inside the operation, on the thread that runs it.
             std::shared_ptr<const TNotice> notice =
                 std::make_shared<TNotice>(ReadNotification(request.Body));
             return self.Call([name = names[0], notice](TSessionOperations& operations) {
                 auto row = std::make_unique<TConfigurationRow>();
                 notice->Message->AssignTo(*row);
                 return operations.Notify(name, std::move(row), notice->Options);
             });
         }},
        {{"api", "v1", "displays", "*", "notify"},
         "DELETE",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // DismissesAll is evaluated while the lambda is built, so a wrong query is refused
             // before the gateway is called.
             return self.Call([name = names[0], all = DismissesAll(request.Query)](
                                  TSessionOperations& operations) { return operations.Dismiss(name, all); });
         }},
        {{"api", "v1", "displays", "*", "paused"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             return self.Call([name = names[0],
                               paused = ReadSwitch(request.Body, "paused")](TSessionOperations& operations) {
                 return operations.SetPaused(name, paused);
             });
         }},
        {{"api", "v1", "displays", "*", "connected"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             return self.Call(
                 [name = names[0], connected = ReadSwitch(request.Body, "connected")](
                     TSessionOperations& operations) { return operations.SetConnected(name, connected); });
         }},
        {{"api", "v1", "displays", "*", "brightness"},
         "PUT",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             return self.Call([name = names[0],
                               brightness = ReadBrightness(request.Body)](TSessionOperations& operations) {
                 return operations.SetBrightness(name, brightness);
             });
         }},
        {{"api", "v1", "displays", "*", "next"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames& names) {
             // The body is checked first; an EVorlixError from ReadNothing becomes 400 before the
             // session is asked.
             ReadNothing(request.Body);
             return self.Call(
                 [name = names[0]](TSessionOperations& operations) { return operations.ShowNextRow(name); });
         }},
        {{"api", "v1", "notify"},
         "POST",
         [](const TApiRoutes& self, const TApiRequest& request, const TNames&) {
             // As with a single notification, the broadcast is parsed here and shared read-only
             // with the operation, which passes its displays, message and options on.
             std::shared_ptr<const TBroadcast> broadcast =
                 std::make_shared<TBroadcast>(ReadBroadcast(request.Body));
             return self.Call([broadcast](TSessionOperations& operations) {
                 return operations.NotifyMany(broadcast->Displays, *broadcast->Notice.Message,
                                              broadcast->Notice.Options);
             });
         }},
    }};
    // HEAD is matched as GET, so every GET route and every console file takes HEAD as well.
    const std::string_view method = request.Method == "HEAD" ? "GET" : std::string_view(request.Method);
    // Console files are looked up before the table, so a file at some path would take precedence
    // over a route with the same path.
    if (const std::optional<TConsoleFiles::TFile> file = TConsoleFiles::Find(request.Path)) {
        if (method != "GET") {
            TApiAnswer answer = Error(405, "This path does not take the method " + request.Method);
            answer.Allow = "GET";
            return answer;
        }
        return {200, std::string(file->ContentType), std::string(file->Bytes), {}};
    }
    std::string allowed;
    for (const TRoute& route : routes) {
        const std::optional<TNames> names = Match(route, request.Path);
        if (!names) {
            continue;
        }
        if (route.Method == method) {
            // Only taking the request apart fails so: the session's outcomes come back as answers.
            try {
                return route.Run(*this, request, *names);
            } catch (const EVorlixError& unreadable) {
                // The error's message becomes the reason in the 400 body, for example the text
                // RowIndexOf gives for "rows/x".
                return Error(400, unreadable.what());
            }
        }
        // For example, a GET on ".../rows/3" fits the PUT and DELETE routes, giving "PUT, DELETE".
        allowed += allowed.empty() ? std::string(route.Method) : ", " + std::string(route.Method);
    }
    // No route's pattern fits the path.
    if (allowed.empty()) {
        return Error(404, "There is nothing at this path");
    }
    TApiAnswer answer = Error(405, "This path does not take the method " + request.Method);
    answer.Allow = allowed;
    return answer;
}
