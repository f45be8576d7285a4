// The save file is plain AES-256-CBC with PKCS #7 padding and nothing else:
// the openssl command line must read what the program writes and write what
// the program reads, with the kind's key and the built-in IV.

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "persistence/Crypto.h"
#include "persistence/FileLoad.h"
#include "persistence/FileSave.h"
#include "persistence/SaveCryptoSettings.h"
#include "tests/persistence/SaveFilesFixture.h"

extern char** environ;

namespace {

using StandardModule::Utils::Constants::FileType;
using StandardModule::Utils::Constants::FileTypeName;
using namespace StandardModules::Utils::ZoltFiles;

// Writes two lowercase digits per byte and keeps the leading zero, so 0x0a gives "0a"; without it
// the digits after would shift and openssl would get another key. The elements must be unsigned,
// since a negative char would widen to eight digits.
template <class Bytes>
std::string Hex(const Bytes& bytes) {
    std::string hex;
    for (auto b : bytes) hex += fmt::format("{:02x}", static_cast<unsigned>(b));
    return hex;
}

/// Runs `openssl enc` with the kind's key; returns its exit status.
int OpenSslEnc(FileType kind, bool decrypt, const std::string& in, const std::string& out) {
    // With -K and -iv given directly, openssl derives nothing from a password and writes no salt
    // header, so the files hold bare ciphertext in both directions.
    std::vector<std::string> args = {"openssl",
                                     "enc",
                                     decrypt ? "-d" : "-e",
                                     "-aes-256-cbc",
                                     "-K",
                                     Hex(Crypto::CipherKey(Crypto::GetFileKey(kind))),
                                     "-iv",
                                     Hex(SaveCryptoSettings::BuiltIn().iv),
                                     "-in",
                                     in,
                                     "-out",
                                     out};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // A result of -1 covers a program that could not be started and one ended by a signal; normal
    // exits give 0 to 255, so the two cannot be confused.
    if (posix_spawnp(&pid, "openssl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Waiting here means the output file is finished when the caller reads it.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OpenSslInteropTest : public persistencetest::SaveFilesTest {};

const FileType kKinds[] = {FileType::Save,   FileType::Inventory, FileType::Chests,
                           FileType::Quests, FileType::Deals,     FileType::ZoltAnalytics};

TEST_F(OpenSslInteropTest, TheCommandLineDecryptsWhatTheProgramWrote) {
    // The ë takes two bytes in UTF-8, so the byte comparison below also catches text re-encoded on
    // its way to disk.
    const std::string json = R"({"player":"Zoë","gems":1234567,"list":[1,2,3]})";
    for (FileType kind : kKinds) {
        SCOPED_TRACE(FileTypeName(kind));
        const std::string file = Data() + "/" + FileTypeName(kind) + ".save";
        FileSave::SaveEncrypted(kind, json, file);
        // A zero exit already says that the padding came out valid, since openssl reports a bad
        // decrypt with a non-zero status.
        ASSERT_EQ(OpenSslEnc(kind, true, file, file + ".plain"), 0);
        EXPECT_EQ(Bytes(file + ".plain"), json);
    }
}

TEST_F(OpenSslInteropTest, TheProgramReadsWhatTheCommandLineEncrypted) {
    const std::string json = R"({"from":"openssl","n":7})";
    // In the second round the bytes EF BB BF stand before the JSON in the encrypted text, yet the
    // load must return the JSON without them.
    for (const bool byteOrderMark : {false, true}) {
        for (FileType kind : kKinds) {
            SCOPED_TRACE(FileTypeName(kind) + (byteOrderMark ? " with a byte-order mark" : ""));
            const std::string plain = Data() + "/plain.json", file = Data() + "/from-openssl";
            Put(plain, (byteOrderMark ? "\xEF\xBB\xBF" : "") + json);
            ASSERT_EQ(OpenSslEnc(kind, false, plain, file), 0);
            bool success = false;
            EXPECT_EQ(FileLoad::LoadEncrypted(kind, file, success), json);
            EXPECT_TRUE(success);
        }
    }
}

}  // namespace
