/*
 * Keeps each key's last document and the set of keys offered this round. Changed reports a key's
 * first offer in a round when its document is new or differs; EndRound returns and forgets the
 * keys left unoffered.
 */
#include "integration/DocumentChanges.h"

bool TDocumentChanges::Changed(const std::string& key, const nlohmann::ordered_json& document) {
    // A repeated offer of a key within a round returns false without any comparison.
    if (!FOffered.insert(key).second) {
        return false;
    }
    const auto [last, added] = FLast.try_emplace(key, document);
    if (added) {
        return true;
    }
    if (last->second == document) {
        return false;
    }
    last->second = document;
    return true;
}

std::vector<std::string> TDocumentChanges::EndRound() {
    std::vector<std::string> gone;
    std::erase_if(FLast, [&](const auto& known) {
        if (FOffered.contains(known.first)) {
            return false;
        }
        gone.push_back(known.first);
        return true;
    });
    FOffered.clear();
    return gone;
}
