#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// The output of a program that must succeed.
std::string OutputOf(const std::vector<std::string>& arguments) {
    ChildProcess program(arguments);
    // A nonzero exit is recorded without stopping the test, and the output is still returned so
    // the caller's checks report what follows. The 240-second limit leaves room for a whole
    // package build.
    EXPECT_EQ(program.WaitForExit(240s), 0) << program.Output();
    return program.Output();
}

// The paths of the package's files and directories, as dpkg-deb -c lists them ("./usr/bin/...").
std::set<std::string> Paths(const std::string& listing) {
    std::set<std::string> paths;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Listing lines carry tar-style columns before the path, and the path begins at the first
        // " ./". Adding 1 to the position drops the space.
        const std::size_t at = line.find(" ./");
        if (at != std::string::npos) {
            std::string path = line.substr(at + 1);
            // Symbolic links are listed as "path -> target", and only the part before the arrow is
            // kept. A line without an arrow keeps its whole path, since find then gives npos.
            paths.insert(path.substr(0, path.find(" -> ")));
        }
    }
    return paths;
}

// The package made from what is built, in `dir`.
std::filesystem::path MakePackage(const TempDir& dir) {
    OutputOf({VORLIX_CPACK, "-G", "DEB", "--config", VORLIX_CPACK_CONFIG, "-B", dir.Path().string()});
    // The first .deb in the directory is taken. The empty path returned below means none was made,
    // and the test asserts against that before going on.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".deb") {
            return entry.path();
        }
    }
    return {};
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The value of the field `name` in a control-style text, up to the end of its line.
std::string FieldValue(const std::string& text, const std::string& name) {
    const std::size_t at = text.find(name + ": ");
    if (at == std::string::npos) {
        return {};
    }
    // Skips the name and the ": " after it. If no newline follows, find gives npos and substr
    // takes the rest of the text. The name is matched anywhere, not only at a line start.
    const std::size_t start = at + name.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

// The package says, in Debian's machine-readable form, that the programs come under the MIT
// licence of LICENSE, from the maintainer it names.
void ExpectLicenceAndMaintainer(const TempDir& dir, const std::filesystem::path& deb) {
    OutputOf({VORLIX_DPKG_DEB, "-x", deb.string(), (dir.Path() / "files").string()});
    const std::string copyright = FileText(dir.Path() / "files/usr/share/doc/vorlix-client/copyright");
    EXPECT_TRUE(
        copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The vorlix-client developers\nLicense: MIT\n"),
              std::string::npos)
        << copyright;

    // LICENSE's terms, written as a field's continuation lines.
    const std::string licence = FileText(VORLIX_LICENSE_FILE);
    EXPECT_TRUE(licence.starts_with("MIT License\n\nCopyright (c) 2026 The vorlix-client developers\n\n"));
    std::istringstream terms(licence.substr(licence.find("Permission")));
    std::string field = "\nLicense: MIT\n";
    for (std::string line; std::getline(terms, line);) {
        // Continuation lines of a field start with a space, and a blank line is written as " .".
        // So an empty line of LICENSE becomes " .\n", and any other line gets a leading space.
        field += line.empty() ? " .\n" : " " + line + "\n";
    }
    EXPECT_TRUE(copyright.ends_with(field)) << copyright;

    const std::string maintainer = FieldValue(copyright, "Upstream-Contact");
    EXPECT_TRUE(maintainer.starts_with("The vorlix-client developers <")) << maintainer;
    EXPECT_EQ(FieldValue(OutputOf({VORLIX_DPKG_DEB, "-I", deb.string()}), "Maintainer"), maintainer);
}

TEST(PackageFilesTest, HoldsTheProgramsTheServiceTheDesktopFilesTheManPagesTheDemoAndTheLicence) {
    const TempDir dir;
    const std::filesystem::path deb = MakePackage(dir);
    ASSERT_FALSE(deb.empty());
    // rfind with a start of 0 only looks at position 0, so it returns 0 only when the file name
    // begins with the package name, the version and an underscore.
    EXPECT_EQ(deb.filename().string().rfind("vorlix-client_" VORLIX_VERSION "_", 0), 0u) << deb;

    const std::set<std::string> paths = Paths(OutputOf({VORLIX_DPKG_DEB, "-c", deb.string()}));
    for (const char* expected : {
             "./usr/bin/vorlix-client",
             "./usr/bin/vorlix-headless",
             "./usr/bin/vorlix-sim",
             "./lib/systemd/system/vorlix-headless@.service",
             "./usr/share/applications/vorlix-client.desktop",
             "./usr/share/applications/vorlix-sim.desktop",
             "./usr/share/icons/hicolor/scalable/apps/vorlix-client.svg",
             "./usr/share/man/man1/vorlix-client.1.gz",
             "./usr/share/man/man1/vorlix-headless.1.gz",
             "./usr/share/man/man1/vorlix-sim.1.gz",
             "./usr/share/vorlix/examples/demo/local-datasources.json",
             "./usr/share/vorlix/examples/demo/local-displays.json",
             "./usr/share/vorlix/examples/demo/Frame_Entre_Norra-definedrows.json",
             "./usr/share/doc/vorlix-client/copyright",
             "./usr/share/doc/vorlix-client/changelog.gz",
         }) {
        EXPECT_TRUE(paths.contains(expected)) << expected;
    }
    for (const std::string& path : paths) {
        // The same prefix test, inverted: no listed path may start with ./usr/local.
        EXPECT_NE(path.rfind("./usr/local", 0), 0u) << path;
    }

    const std::string control = OutputOf({VORLIX_DPKG_DEB, "-I", deb.string()});
    // dpkg-deb -I lists the control members by name, so " postinst " shows that the package
    // carries that maintainer script.
    EXPECT_NE(control.find(" postinst "), std::string::npos) << control;
    EXPECT_NE(control.find("Depends: adduser, libc6 (>= "), std::string::npos)
        << "dependencies computed from the programs: " << control;
    EXPECT_NE(control.find("libqt6widgets6"), std::string::npos) << control;
    // SQL sources: unixODBC's registry and tools, and the drivers a user may pick.
    EXPECT_NE(control.find("Recommends: qt6-translations-l10n, unixodbc\n"), std::string::npos) << control;
    EXPECT_NE(control.find("Suggests: libsqliteodbc, odbc-postgresql, odbc-mariadb\n"), std::string::npos)
        << control;

    ExpectLicenceAndMaintainer(dir, deb);
}

} // namespace
