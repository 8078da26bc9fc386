#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

// What changed since the last round among documents named by keys: each round, the documents of
// now are offered one by one, and the round's end tells which keys were not offered any more.
// For whoever reports the session's state after each tick.
class TDocumentChanges {
public:
    // Whether `document` is news for `key`: the key was not offered yet in this round and its
    // document differs from the one it had last (or it is new). Remembers the document. Compared as
    // values, which costs less than writing each out every tick.
    bool Changed(const std::string& key, const nlohmann::ordered_json& document);
    // Ends the round: the keys known before that were not offered in it, which are forgotten.
    std::vector<std::string> EndRound();
    // The document each key was given last.
    const std::map<std::string, nlohmann::ordered_json>& Documents() const { return FLast; }

private:
    std::map<std::string, nlohmann::ordered_json> FLast;
    std::set<std::string> FOffered;
};
