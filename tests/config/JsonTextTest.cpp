/*
 * Tests ParseJsonText, which builds a tree from text, and JsonText, which writes that tree back
 * without spaces, together with TJsonEventReader, which calls one virtual handler per token in
 * text order. The round trips pin down member order, the rule for duplicate names, and how numbers
 * are kept. Nesting is limited to MaxJsonDepth, and every other failure gives the single
 * InvalidObjectMessage.
 */
#include "config/JsonText.h"

#include "platform/VorlixError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds depth empty arrays, one inside the next; for example, Nested(2) is "[[]]".
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, TheTreeHoldsEveryValueWhereTheTextPutsIt) {
    // The last case sits exactly at MaxJsonDepth, the deepest text still accepted.
    const struct {
        std::string Text;
        std::string Tree;
    } cases[] = {
        // Members keep their order; of equal names the last value counts, in the place of the first.
        {R"({"b": 1, "a": [1, {"c": null, "d": [[], {}]}, "x"], "b": {"e": true}})",
         R"({"b":{"e":true},"a":[1,{"c":null,"d":[[],{}]},"x"]})"},
        {R"([{"a": [false]}, [[1], 2], "s", {}])", R"([{"a":[false]},[[1],2],"s",{}])"},
        // Numbers that their value would not give back stay the text they were written with.
        {"[1e2, -0, 123456789012345678901234567890, 1.5, -7, 0.10]",
         R"(["1e2","-0","123456789012345678901234567890",1.5,-7,"0.10"])"},
        {R"({"1": "2", "n": 3})", R"({"1":"2","n":3})"},
        {" \"K\\u00f6r\" ", "\"Kör\""},
        {"42", "42"},
        {"null", "null"},
        {"{}", "{}"},
        {Nested(MaxJsonDepth), Nested(MaxJsonDepth)},
    };
    for (const auto& entry : cases) {
        // Each text is parsed and written back, so the expected trees contain no spaces.
        EXPECT_EQ(JsonText(ParseJsonText(entry.Text)), entry.Tree) << entry.Text;
    }
}

TEST(JsonText, RefusesWhatIsNotOneJsonValueOrNestsTooDeep) {
    // All malformed texts share one message; only nesting one level past MaxJsonDepth gets a
    // message of its own.
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"", std::string(InvalidObjectMessage)},
        {"{\"a\": 1,}", std::string(InvalidObjectMessage)},
        {"{} {}", std::string(InvalidObjectMessage)},
        {"[1, 2", std::string(InvalidObjectMessage)},
        {"\"K\xF6r\"", std::string(InvalidObjectMessage)},
        {Nested(MaxJsonDepth + 1), "The input value is nested deeper than 64 levels"},
    };
    for (const auto& entry : cases) {
        try {
            ParseJsonText(entry.Text);
            ADD_FAILURE() << entry.Text << " was taken";
        } catch (const EVorlixError& error) {
            // The whole message is compared, so any location detail added to it would fail this
            // check.
            EXPECT_EQ(error.what(), entry.Message) << entry.Text;
        }
    }
}

// Records the events as it reads, and stops at the first array when asked to.
class TEventRecorder : public TJsonEventReader {
public:
    explicit TEventRecorder(bool stopAtArray) : FStopAtArray(stopAtArray) {}

    bool Null() override { return Record("null"); }
    bool Boolean(bool value) override { return Record(value ? "true" : "false"); }
    // A number arrives as the text it was written with; the '#' prefix tells it apart from a
    // string event.
    bool Number(std::string written) override { return Record("#" + written); }
    bool String(std::string& value) override { return Record("'" + value + "'"); }
    bool Key(std::string& name) override { return Record(name + ":"); }
    bool StartObject() override { return Record("{"); }
    bool EndObject() override { return Record("}"); }
    // The event is recorded before the handler returns false, so '[' is the last entry when
    // reading stops.
    bool StartArray() override { return Record("[") && !FStopAtArray; }
    bool EndArray() override { return Record("]"); }

    std::vector<std::string> Events;

private:
    // Always returns true, so a handler continues the read unless it adds a condition of its own.
    bool Record(std::string event) {
        Events.push_back(std::move(event));
        return true;
    }

    const bool FStopAtArray;
};

TEST(JsonText, EventsArriveInTextOrderWithNumbersAsWritten) {
    TEventRecorder all(false);
    // 1E400 is outside the range of a double, yet it still arrives as its text.
    ASSERT_TRUE(all.Read(R"({"a": [1E400, -0.50, "1"], "b": null, "c": false})"));
    EXPECT_EQ(all.Events, (std::vector<std::string>{"{", "a:", "[", "#1E400", "#-0.50", "'1'", "]",
                                                    "b:", "null", "c:", "false", "}"}));
    EXPECT_TRUE(all.SyntaxError().empty());

    TEventRecorder stopped(true);
    // A stop requested by a handler makes Read return false but leaves SyntaxError empty; that is
    // how a caller tells a stop from bad text.
    EXPECT_FALSE(stopped.Read(R"({"a": [1], "b": 2})"));
    EXPECT_EQ(stopped.Events, (std::vector<std::string>{"{", "a:", "["}));
    EXPECT_TRUE(stopped.SyntaxError().empty()) << "stopped, not refused";

    TEventRecorder broken(false);
    EXPECT_FALSE(broken.Read("{\"a\": 1,\n \"b\" 2}"));
    EXPECT_NE(broken.SyntaxError().find("line 2, column"), std::string::npos) << broken.SyntaxError();
    // A reader is used again: what it says is about the text read last.
    EXPECT_TRUE(broken.Read("[]"));
    EXPECT_TRUE(broken.SyntaxError().empty());
}

} // namespace
