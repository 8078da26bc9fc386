/*
 * TTopLevelCollector tracks nesting in FDepth as parser events arrive; a key at depth 1 names the
 * next value, and each value or container starting at depth 1 is stored under that name, numbers
 * and strings with their text, anything else as an empty member. A handler returns false, with
 * FError set, when the top level is not an object, and ReadJsonObjectMembers throws that error.
 */
#include "datasources/JsonObjectMembers.h"

#include "config/JsonText.h"
#include "platform/VorlixError.h"

namespace {

// Collects the members of the top-level object as the parser streams past, without building a tree.
class TTopLevelCollector : public TJsonEventReader {
public:
    bool Null() override { return Member({}); }
    bool Boolean(bool) override { return Member({}); }
    bool Number(std::string written) override {
        return Member({TJsonMember::Kind_Number, std::move(written)});
    }
    bool String(std::string& value) override { return Member({TJsonMember::Kind_String, value}); }
    bool StartObject() override { return Open(); }
    bool EndObject() override { return Close(); }
    // An array at the top level is refused; nested arrays are counted like objects.
    bool StartArray() override { return FDepth > 0 ? Open() : NotAnObject(); }
    bool EndArray() override { return Close(); }

    bool Key(std::string& name) override {
        if (FDepth == 1) {
            FPendingName = name;
        }
        return true;
    }

    TJsonObjectMembers TakeMembers() { return std::move(FMembers); }
    // Why the document was refused: it is not JSON, or not an object.
    const std::string& Error() const { return FError.empty() ? SyntaxError() : FError; }

private:
    bool Member(TJsonMember member) {
        if (FDepth == 0) {
            return NotAnObject();
        }
        if (FDepth == 1) {
            // try_emplace keeps the first value of a repeated name; values deeper than depth 1 are
            // ignored.
            FMembers.try_emplace(FPendingName, std::move(member));
        }
        return true;
    }

    bool Open() {
        // Member runs before the increment, so it sees depth 1 and records a nested container as
        // an empty member; its contents, at depth 2 and more, are ignored.
        const bool accepted = FDepth == 0 || Member({});
        ++FDepth;
        return accepted;
    }

    bool Close() {
        --FDepth;
        return true;
    }

    bool NotAnObject() {
        FError = "the document is not a JSON object";
        return false;
    }

    int FDepth = 0;
    std::string FPendingName;
    TJsonObjectMembers FMembers;
    std::string FError;
};

} // namespace

TJsonObjectMembers ReadJsonObjectMembers(const std::string& text) {
    TTopLevelCollector collector;
    if (!collector.Read(text)) {
        throw EVorlixError(collector.Error());
    }
    return collector.TakeMembers();
}
