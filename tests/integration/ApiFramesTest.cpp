/*
 * Integration tests of a running session's HTTP API for one display, "Hall", reached through a
 * TLoopbackDisplay that records each connection's bytes. The fixture writes a configuration with a
 * REST source "Counter", the display and a rows file holding row "A", then starts TRunningSession;
 * Send goes through THttpClient. Pictures are checked by decoding the returned PNG and comparing
 * it with TSimDisplay's rendering of the expected lines. Row edits are checked against the JSON
 * reply, the rows file and the bytes the display receives afterwards, and refused requests must
 * leave the rows unchanged.
 */
#include "config/JsonText.h"
#include "simulator/SimDisplay.h"
#include "simulator/SimImage.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/RunningSession.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string_view>

namespace {

using json = nlohmann::ordered_json;

// What a 64-pixel display receives for a row in the large area, red on nothing.
std::string LargeRedRow(const std::string& text) {
    // The row text goes between quotes and is followed by two spaces before the CRLF, exactly as
    // the bytes arrive.
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"  \r\n";
}

// Each new connection starts with these lines; a reconnection is recognised by its first two.
const std::string HallGreeting = "-dac\r\n-v\r\n-i50\r\n";

// Reads up to four bytes most significant first: "\0\0\0\x0d" gives 13. Fewer bytes give a smaller
// value with fewer shifts.
std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) {
        value = value << 8 | static_cast<unsigned char>(byte);
    }
    return value;
}

// The pixels of an 8-bit RGB PNG whose rows are not filtered, as the program writes them; an empty
// picture when the bytes are anything else.
TRgbImage DecodedPng(std::string_view png) {
    // The eight-byte PNG signature; anything else yields an empty picture.
    if (!png.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) {
        return {};
    }
    TRgbImage image;
    std::string deflated;
    // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, hence 12 + length; the
    // CRC is not checked.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png.substr(at));
        const std::string_view type = png.substr(at + 4, 4);
        const std::string_view data = png.substr(at + 8, length);
        if (type == "IHDR") {
            image.Width = static_cast<int>(BigEndian(data));
            image.Height = static_cast<int>(BigEndian(data.substr(4)));
            // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
            if (data.substr(8, 5) != std::string_view("\x08\x02\x00\x00\x00", 5)) {
                return {};
            }
        } else if (type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so their data is joined
            // before inflating.
            deflated += data;
        }
        at += 12 + length;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 3;
    // Each scanline has one filter byte before 3 bytes per pixel: width 64 gives 192 + 1 = 193
    // bytes per row.
    std::string raw((rowBytes + 1) * static_cast<std::size_t>(image.Height), '\0');
    uLongf size = raw.size();
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()) != Z_OK ||
        size != raw.size()) {
        return {};
    }
    for (int y = 0; y < image.Height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (rowBytes + 1);
        // Only filter type 0 (None) is accepted, so the row bytes are the pixels as they stand.
        if (raw[row] != '\0') {
            return {};
        }
        image.Pixels.insert(image.Pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                            raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + rowBytes));
    }
    return image;
}

// What a display 64 LEDs wide shows once it has carried out every line of `bytes`, drawn as the
// renderer draws it.
TRgbImage DrawnAfter(const std::string& bytes, int zoom) {
    TSimDisplay display(64);
    // Lines are split at CRLF; a last part without CRLF is run too, and an empty `bytes` runs
    // nothing.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        display.Execute(std::string_view(bytes).substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 2;
    }
    // The picture is drawn with the display's brightness, at `zoom` pixels per LED.
    return RenderLeds(display.Frame(), display.Brightness(), zoom);
}

bool SamePicture(const TRgbImage& a, const TRgbImage& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels;
}

// Texts of rows as read from the rows file.
std::vector<std::string> RowTexts(const TRowSendCycle::TRows& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        texts.push_back(row->Text);
    }
    return texts;
}

// Texts of rows in an API reply's JSON array.
std::vector<std::string> RowTexts(const json& rows) {
    std::vector<std::string> texts;
    for (const json& row : rows) {
        texts.push_back(row["text"]);
    }
    return texts;
}

class ApiFramesTest : public ::testing::Test {
protected:
    ApiFramesTest() {
        // "Counter" is the source whose value the preview test sets and references.
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.Write();
        // The rows file is written before the session starts, so it starts with the single row
        // "A".
        config.WriteRows("Hall", TextRows({"A"}));
        running = std::make_unique<TRunningSession>(config);
    }

    THttpClient::TReply Send(const std::string& method, const std::string& path,
                             const std::string& body = {}) {
        return client.Send(method, running->Url(path), body);
    }
    static json Document(const THttpClient::TReply& reply) { return ParseJsonText(reply.Body); }
    std::vector<std::string> OnDisk() const { return RowTexts(config.ReadRows("Hall")); }

    TLoopbackDisplay hall{"VSIM 1.0\r\n"};
    ConfigurationDir config;
    // Held by pointer so the session starts only after the configuration is on disk.
    std::unique_ptr<TRunningSession> running;
    THttpClient client;
};

// The live picture is the renderer's drawing of exactly what went out on the wire, at every scale.
TEST_F(ApiFramesTest, TheFrameIsWhatTheLinesSentDraw) {
    ASSERT_TRUE(hall.WaitReceived(0, HallGreeting + LargeRedRow("A")));
    const std::string wire = hall.Received(0);
    // Guards the comparison below: if the row lit nothing, blank would match blank.
    ASSERT_FALSE(SamePicture(DrawnAfter(wire, 1), DrawnAfter("", 1))) << "the row lights LEDs";
    // No query means scale 1; each picture must be 64 pixels per LED column times the scale.
    for (const auto& [query, zoom] : std::vector<std::pair<std::string, int>>{
             {"", 1}, {"?scale=1", 1}, {"?scale=3", 3}, {"?scale=16", 16}}) {
        SCOPED_TRACE(query);
        const auto reply = Send("GET", "/api/v1/displays/Hall/frame.png" + query);
        ASSERT_EQ(reply.Status, 200) << reply.Body;
        EXPECT_EQ(reply.Header("Content-Type"), "image/png");
        const TRgbImage picture = DecodedPng(reply.Body);
        EXPECT_EQ(picture.Width, 64 * zoom);
        EXPECT_TRUE(SamePicture(picture, DrawnAfter(wire, zoom)));
    }
}

// A display that connects anew was cleared by its greeting: so is its picture, though nothing is
// sent to it while its sending is paused.
TEST_F(ApiFramesTest, TheFrameStartsAnewWithANewConnection) {
    ASSERT_TRUE(hall.WaitReceived(0, HallGreeting + LargeRedRow("A")));
    const auto frame = [&] { return DecodedPng(Send("GET", "/api/v1/displays/Hall/frame.png").Body); };
    ASSERT_FALSE(SamePicture(frame(), DrawnAfter("", 1)));
    // Pausing first means the reconnected display gets the greeting but no row, so its picture
    // must turn blank.
    running->OnDriver([](TDisplaySession& session) { session.SetPaused(true); });
    hall.Drop(0);
    // Connection 1 is the one made after dropping connection 0.
    ASSERT_TRUE(WaitUntil([&] { return hall.Received(1).starts_with("-dac\r\n-v\r\n"); }));
    EXPECT_TRUE(WaitUntil([&] { return SamePicture(frame(), DrawnAfter("", 1)); })) << hall.Received(1);
}

TEST_F(ApiFramesTest, RefusesAnUnknownDisplayAndAScaleOutOfRange) {
    const struct {
        const char* Method;
        const char* Path;
        const char* Body;
        int Status;
        const char* Error;
    } refused[] = {
        {"GET", "/api/v1/displays/Cellar/frame.png", "", 404, "There is no display \"Cellar\""},
        {"POST", "/api/v1/displays/Cellar/preview.png", R"({"text": "B"})", 404,
         "There is no display \"Cellar\""},
        {"GET", "/api/v1/displays/Hall/frame.png?scale=0", "", 400, "from 1 to 16: \"0\" is none"},
        {"GET", "/api/v1/displays/Hall/frame.png?scale=17", "", 400, "from 1 to 16: \"17\" is none"},
        {"GET", "/api/v1/displays/Hall/frame.png?scale=two", "", 400, "from 1 to 16: \"two\" is none"},
        {"GET", "/api/v1/displays/Hall/frame.png?zoom=2", "", 400, "only the query scale="},
        {"POST", "/api/v1/displays/Hall/preview.png?scale=99", R"({"text": "B"})", 400, "from 1 to 16"},
        {"POST", "/api/v1/displays/Hall/frame.png", "", 405, "does not take the method POST"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Path);
        const auto reply = Send(r.Method, r.Path, r.Body);
        EXPECT_EQ(reply.Status, r.Status);
        EXPECT_EQ(reply.Header("Content-Type"), "application/json");
        // A missing error member counts as an empty text.
        EXPECT_NE(Document(reply).value("error", "").find(r.Error), std::string::npos) << reply.Body;
    }
}

// A row being edited is drawn alone, with its references replaced as the display would get them;
// a row the row editor would not save is refused with the editor's words.
TEST_F(ApiFramesTest, APreviewDrawsTheRowAloneWithItsReferencesReplaced) {
    // With Counter at 42, the reference "[Counter]" in the preview becomes "N 42".
    ASSERT_EQ(Send("PUT", "/api/v1/sources/Counter", R"({"value": "42"})").Status, 200);
    const auto preview = Send("POST", "/api/v1/displays/Hall/preview.png?scale=2",
                              R"({"text": "N [Counter]", "foreground": 2, "timeout": 5000})");
    ASSERT_EQ(preview.Status, 200) << preview.Body;
    EXPECT_EQ(preview.Header("Content-Type"), "image/png");
    // The preview starts from a cleared display and draws the one row with foreground code 2.
    const std::string green = "-dac\r\n-sc0 -sg0,0,64,16 -f1 -cb0 -cf2 -sad0 -nss0 -t\"N 42\"  \r\n";
    EXPECT_TRUE(SamePicture(DecodedPng(preview.Body), DrawnAfter(green, 2)));

    // Both faults are reported together, joined by " · ".
    const auto refused = Send("POST", "/api/v1/displays/Hall/preview.png", R"({"text": "", "timeout": 0})");
    EXPECT_EQ(refused.Status, 400);
    EXPECT_EQ(Document(refused)["error"],
              "Text: skriv en text eller välj en datakälla · Visningstid: måste vara minst 1 millisekund");
}

// The rows carry the mark of the row on the display and the texts of the window's row table.
TEST_F(ApiFramesTest, TheRowsMarkTheRowOnShowAndCarryTheTableTexts) {
    ASSERT_TRUE(hall.WaitReceived(0, HallGreeting + LargeRedRow("A")));
    const json rows = Document(Send("GET", "/api/v1/displays/Hall/rows"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["onShow"], true);
    // The labels are the texts the row table shows for each field.
    EXPECT_EQ(rows[0]["labels"], json::parse(R"({"text": "A", "size": "Stor, Hela Vorlix", "align": "Vänster",
        "foreground": "Röd", "background": "Ingen", "scrollSpeed": "Ingen", "timeout": "1000"})"));

    // The row's time runs out and it cannot go out again.
    running->OnDriver([](TDisplaySession& session) { session.SetConnected(false); });
    // Disconnected, the row cannot go out again, so once its 1000 ms are up it is no longer marked
    // on show.
    EXPECT_TRUE(
        WaitUntil([&] { return Document(Send("GET", "/api/v1/displays/Hall/rows"))[0]["onShow"] == false; }));
}

// Each edit runs at once, is in the rows file and goes out to the display; the answer is the rows
// as they are now.
TEST_F(ApiFramesTest, RowEditsAreSavedAndReachTheDisplay) {
    ASSERT_TRUE(hall.WaitReceived(0, HallGreeting + LargeRedRow("A")));
    const struct {
        const char* Method;
        const char* Path;
        const char* Body;
        std::vector<std::string> Rows;
    } edits[] = {
        {"POST", "/api/v1/displays/Hall/rows", R"({"text": "C", "timeout": 100})", {"A", "C"}},
        {"POST", "/api/v1/displays/Hall/rows?at=1", R"({"text": "B", "timeout": 100})", {"A", "B", "C"}},
        {"PUT", "/api/v1/displays/Hall/rows/2", R"({"text": "D", "align": 2})", {"A", "B", "D"}},
        {"POST", "/api/v1/displays/Hall/rows/2/move?to=0", "", {"D", "A", "B"}},
        {"POST", "/api/v1/displays/Hall/rows/1/move?to=1", "", {"D", "A", "B"}},
        {"DELETE", "/api/v1/displays/Hall/rows/1", "", {"D", "B"}},
    };
    // Each reply and the rows file must agree after every step: at=1 inserts before row 1, PUT
    // replaces row 2's text and alignment, a move to its own place changes nothing, and DELETE
    // removes row 1.
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.Method) + " " + e.Path);
        const auto reply = Send(e.Method, e.Path, e.Body);
        ASSERT_EQ(reply.Status, 200) << reply.Body;
        EXPECT_EQ(RowTexts(Document(reply)), e.Rows);
        EXPECT_EQ(OnDisk(), e.Rows);
    }
    const TRowSendCycle::TRows saved = config.ReadRows("Hall");
    EXPECT_EQ(saved[0]->Align(), 2);
    EXPECT_EQ(saved[0]->Timeout, 100u) << "a member left out keeps the row's value";
    // The rows of 100 ms take turns on the display, the one deleted no longer among them.
    const std::string centred = "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad2 -nss0 -t\"D\"  \r\n";
    // Only bytes sent after the edits are considered.
    const std::size_t before = hall.Received(0).size();
    const auto sentSince = [&] { return hall.Received(0).substr(before); };
    EXPECT_TRUE(WaitUntil([&] {
        // D, B, D in a row shows the two remaining rows taking turns.
        return sentSince().find(centred + LargeRedRow("B") + centred) != std::string::npos;
    })) << sentSince();
    // Row A was deleted and must not be sent again.
    EXPECT_EQ(sentSince().find(LargeRedRow("A")), std::string::npos) << sentSince();
}

// An edit the row editor would refuse, or that cannot be saved, changes nothing, running or on disk.
TEST_F(ApiFramesTest, ARefusedEditChangesNothing) {
    const struct {
        const char* Method;
        const char* Path;
        const char* Body;
        int Status;
        const char* Error;
    } refused[] = {
        {"POST", "/api/v1/displays/Hall/rows", R"({"text": "B", "timeout": 0})", 400,
         "Visningstid: måste vara minst 1 millisekund"},
        {"POST", "/api/v1/displays/Hall/rows", R"({"timeout": 100})", 400, "Text: skriv en text"},
        {"POST", "/api/v1/displays/Hall/rows", R"({"text": "B", "size": 99})", 400,
         "size: 99 is not one of the codes the row editor offers"},
        {"POST", "/api/v1/displays/Hall/rows", R"({"text": "B", "rule": {"from": "25:00"}})", 400,
         R"(rule.from: "25:00" is not a time HH:MM)"},
        {"POST", "/api/v1/displays/Hall/rows", R"(["B"])", 400, "A row is a JSON object"},
        {"POST", "/api/v1/displays/Hall/rows", R"({"text": "B")", 400, ""},
        {"POST", "/api/v1/displays/Hall/rows?at=2", R"({"text": "B"})", 404,
         "The display \"Hall\" has no row 2"},
        {"PUT", "/api/v1/displays/Hall/rows/1", R"({"text": "B"})", 404, "The display \"Hall\" has no row 1"},
        {"PUT", "/api/v1/displays/Hall/rows/0", R"({"text": 7})", 400, "text: 7 is not a text"},
        {"DELETE", "/api/v1/displays/Hall/rows/1", "", 404, "The display \"Hall\" has no row 1"},
        {"POST", "/api/v1/displays/Hall/rows/0/move", "", 400, "A move needs the query to=j"},
        {"POST", "/api/v1/displays/Hall/rows/0/move?to=1", "", 404, "The display \"Hall\" has no row 1"},
        {"DELETE", "/api/v1/displays/Cellar/rows/0", "", 404, "There is no display \"Cellar\""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.Method) + " " + r.Path + " " + r.Body);
        const auto reply = Send(r.Method, r.Path, r.Body);
        EXPECT_EQ(reply.Status, r.Status);
        // An empty expected error matches any text, so for the malformed body only the status is
        // checked.
        EXPECT_NE(Document(reply).value("error", "").find(r.Error), std::string::npos) << reply.Body;
    }
    // None of the refused requests reached the rows file.
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"A"}));

    // Edited by hand since the program read it: no edit writes over the file.
    config.WriteRows("Hall", TextRows({"By hand"}));
    // The file changed under the session, so each edit is answered 409 naming the rows file, which
    // keeps its hand-written text.
    for (const auto& [method, path, body] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"POST", "/api/v1/displays/Hall/rows", R"({"text": "B"})"},
             {"PUT", "/api/v1/displays/Hall/rows/0", R"({"text": "B"})"},
             {"DELETE", "/api/v1/displays/Hall/rows/0", ""}}) {
        SCOPED_TRACE(method + " " + path);
        const auto reply = Send(method, path, body);
        EXPECT_EQ(reply.Status, 409);
        EXPECT_NE(Document(reply).value("error", "").find("Frame_Hall-definedrows.json"), std::string::npos)
            << reply.Body;
    }
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"By hand"}));
    // The running rows are still the ones the session read at start.
    EXPECT_EQ(RowTexts(Document(Send("GET", "/api/v1/displays/Hall/rows"))), (std::vector<std::string>{"A"}));
}

} // namespace
