// Which addresses may be opened, the mailto escaping, and the desktop opener
// run as a real child process: a stand-in opener script records the
// arguments it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SystemUrlOpener.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using platform::EmailDraft;
using platform::SystemUrlOpener;
using platform::UrlOpener;

TEST(UrlOpenerTest, OpensOnlyWebAndMailAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme must be http, https or mailto in any case, and a web address needs something
    // after the slashes. A leading space or a newline inside is refused. "--help" has no scheme,
    // and an opener could read it as an option.
    for (const Case& c :
         {Case{"https://tessivo.com/privacy", true}, Case{"http://a.b/c?d=e", true},
          Case{"HTTPS://TESSIVO.COM", true}, Case{"mailto:help@tessivo.com", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"/usr/bin/xterm", false}, Case{"--help", false}, Case{"https://", false},
          Case{"", false}, Case{"ftp://tessivo.com", false}, Case{" https://tessivo.com", false},
          Case{"https://tessivo.com/\nrm", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsAllowedUrl(c.url), c.allowed);
    }
}

TEST(UrlOpenerTest, MailtoLinkEscapesSubjectAndBodyWithSpacesAsPercent20) {
    // A space must become %20, because mail programs may show a plus sign as it is, and so a real
    // plus becomes %2B. The é is two bytes in UTF-8 and gives two escapes, %C3%A9.
    EmailDraft draft{"help@tessivo.com", "Tessivo Feedback/Suggestion", "a+b c\n&d=é", ""};
    EXPECT_EQ(UrlOpener::MailtoLink(draft),
              "mailto:help@tessivo.com?subject=Tessivo%20Feedback%2FSuggestion"
              "&body=a%2Bb%20c%0A%26d%3D%C3%A9");
}

class SystemUrlOpenerTest : public ::testing::Test {
protected:
    // A stand-in for the system's opener: writes each argument on its own line.
    std::string WriteOpener(const std::string& name) {
        const auto path = temp_.Path() / name;
        // The stream is a temporary and closes here. Linux refuses to run a file that is still
        // open for writing.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                            << Recorded() << "\n";
        chmod(path.c_str(), 0755);
        return path.string();
    }
    std::string Recorded() const { return (temp_.Path() / "args.txt").string(); }
    // Gives an empty list when the file does not exist, as the first read already fails. An
    // argument with a newline in it would come back as two entries.
    std::vector<std::string> RecordedArguments() const {
        std::ifstream in(Recorded());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Blocks until the child ends and reaps it. Gives the exit code, or -1 if the child did not
    // exit by itself, for example when a signal killed it.
    static int WaitFor(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    testsupport::TempDir temp_;
};

TEST_F(SystemUrlOpenerTest, AnAddressWithShellCharactersReachesTheOpenerAsOneArgument) {
    // Run through a shell, this would split into words and create both files.
    const std::string dir = temp_.Path().string();
    // One address holds a space, both kinds of quotes, a semicolon, command substitution in both
    // forms and a redirection. Getting back the identical text as a single argument shows that it
    // was neither split nor altered on the way.
    const std::string url =
        "https://tessivo.com/a b?x='1';touch \"" + dir + "/pwned\"&y=$(id)|`id`>" + dir + "/out";
    const auto child = SystemUrlOpener(WriteOpener("opener")).Launch(url);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(WaitFor(*child), 0);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{url});
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "out"));
}

TEST_F(SystemUrlOpenerTest, TheOpenerIsFoundOnPath) {
    WriteOpener("tessivo-test-opener");
    // The script's folder goes in front and the old PATH stays behind it. The opener is then given
    // by its bare name, so only a search along PATH can find it.
    const std::string path = temp_.Path().string() + ":" + std::getenv("PATH");
    testsupport::ScopedEnv env("PATH", path.c_str());
    const auto child = SystemUrlOpener("tessivo-test-opener").Launch("mailto:a@b.c?subject=x%20y");
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(WaitFor(*child), 0);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{"mailto:a@b.c?subject=x%20y"});
}

TEST_F(SystemUrlOpenerTest, RefusedAddressesStartNothingAndSaySo) {
    testsupport::LogCapture log;
    const SystemUrlOpener opener(WriteOpener("opener"));
    EXPECT_FALSE(opener.Launch("file:///etc/passwd").has_value());
    EXPECT_FALSE(opener.OpenUrl("-e xterm"));
    // The script works and would have left this file on any start, so the refusal came before a
    // child was run.
    EXPECT_FALSE(std::filesystem::exists(Recorded()));
    EXPECT_EQ(log.Count("refused to open"), 2);
}

TEST_F(SystemUrlOpenerTest, AMissingOpenerIsLoggedNotFatal) {
    testsupport::LogCapture log;
    // The address itself is allowed, so it is the start of the program that fails here. The caller
    // gets false and a log line.
    EXPECT_FALSE(SystemUrlOpener((temp_.Path() / "none").string()).OpenUrl("https://tessivo.com"));
    EXPECT_TRUE(log.Contains("could not start"));
}

}  // namespace

TEST_F(SystemUrlOpenerTest, AFolderReachesTheOpenerAsItsAbsolutePathAndNothingElseDoes) {
    testsupport::LogCapture log;
    const SystemUrlOpener opener(WriteOpener("opener"));
    // The name has a space, a semicolon and a command substitution, so a shell on the way would
    // break it up.
    const std::string folder = (temp_.Path() / "a folder; $(id)").string();
    std::filesystem::create_directories(folder);
    // A folder must be an absolute path to an existing directory. The refused ones are a relative
    // path, one that looks like an option, one that does not exist, one that is a file (the opener
    // script) and an empty one.
    for (const std::string& refused :
         {std::string("relative"), std::string("-e xterm"), (temp_.Path() / "none").string(),
          (temp_.Path() / "opener").string(), std::string()}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(opener.LaunchFolder(refused).has_value());
    }
    // Checked before the good folder is launched, since that launch creates the file.
    EXPECT_FALSE(std::filesystem::exists(Recorded()));
    EXPECT_EQ(log.Count("refused to show"), 5);
    const auto child = opener.LaunchFolder(folder);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(WaitFor(*child), 0);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{folder});
}

// Records what the mail step asks of the opener, in order.
class RecordingOpener final : public UrlOpener {
public:
    // Answers true, as OpenFolder does, so that ComposeEmail sees each step succeed.
    bool OpenUrl(const std::string& url) const override {
        calls.push_back("url " + url);
        return true;
    }
    bool OpenFolder(const std::string& folder) const override {
        calls.push_back("folder " + folder);
        return true;
    }
    // Mutable because the overridden methods are const and still have to record.
    mutable std::vector<std::string> calls;
};

TEST(UrlOpenerTest, AMailWithAnAttachmentNamesTheFileAndShowsItsFolder) {
    const RecordingOpener opener;
    EmailDraft draft{"help@tessivo.com", "Feedback", "body", "/tmp/exports/sessionInfo-1.dat"};
    EXPECT_TRUE(opener.ComposeEmail(draft));
    // A mailto link has no dependable way to carry a file, so ComposeEmail adds the path to the
    // body and opens the file's folder before the mail. The expected link is built from a copy
    // with that same line added.
    EmailDraft named = draft;
    named.body += "\n\nPlease attach this file to the message: /tmp/exports/sessionInfo-1.dat";
    EXPECT_EQ(opener.calls, (std::vector<std::string>{"folder /tmp/exports",
                                                      "url " + UrlOpener::MailtoLink(named)}));

    const RecordingOpener plain;
    draft.attachmentPath.clear();
    EXPECT_TRUE(plain.ComposeEmail(draft));
    EXPECT_EQ(plain.calls, std::vector<std::string>{"url " + UrlOpener::MailtoLink(draft)})
        << "without a file, no folder and no extra line";
}
