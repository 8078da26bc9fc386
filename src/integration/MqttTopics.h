#pragma once

#include <string>

// A display's or source's name as one level of a topic: '/', '+' and '#' become '_', since they
// would split the level or act as wildcards.
std::string TopicLevel(std::string name);

// The bridge's topics below one prefix, so that many sites can share a broker.
class TMqttTopics {
public:
    explicit TMqttTopics(std::string prefix) : FPrefix(std::move(prefix)) {}

    const std::string& Prefix() const { return FPrefix; }
    std::string Status() const { return FPrefix + "/status"; }
    std::string Errors() const { return FPrefix + "/errors"; }
    std::string DisplayState(const std::string& display) const { return Display(display, "state"); }
    std::string SourceValue(const std::string& source) const { return Source(source, "value"); }
    std::string SourceSet(const std::string& source) const { return Source(source, "set"); }
    // <prefix>/displays/<display>/<leaf>, as Display(name, DisplayPause) for the pause of one.
    std::string Display(const std::string& display, const std::string& leaf) const;
    static constexpr const char* DisplayNotify = "notify";
    static constexpr const char* DisplayDismiss = "dismiss";
    static constexpr const char* DisplayPause = "pause";
    static constexpr const char* DisplayConnect = "connect";
    static constexpr const char* DisplayBrightness = "brightness";
    static constexpr const char* DisplayNext = "next";
    // What the bridge subscribes to.
    std::string AnySourceSet() const { return FPrefix + "/sources/+/set"; }
    std::string AnyDisplay(const std::string& leaf) const { return FPrefix + "/displays/+/" + leaf; }
    std::string NotifyMany() const { return FPrefix + "/notify"; }

    // What an incoming topic asks for, and of whom (the name's topic level).
    struct TRequest {
        enum TKind {
            None,
            SetSource,
            NotifyDisplay,
            NotifyMany,
            DismissDisplay,
            PauseDisplay,
            ConnectDisplay,
            DimDisplay,
            NextRow
        } Kind = None;
        std::string Level;
    };
    TRequest Request(const std::string& topic) const;

private:
    std::string Source(const std::string& source, const std::string& leaf) const;

    const std::string FPrefix;
};
