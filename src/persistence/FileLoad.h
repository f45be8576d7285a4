#pragma once
// Reads encrypted save files and the text files shipped with the program. A
// file that exists but cannot be read or decrypted write-protects its kind for
// the rest of the run, so the next save cannot overwrite what a later build
// might still recover.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/FileType.h"

namespace StandardModules::Utils::ZoltFiles {

class FileLoad {
public:
    /// The file's JSON text, or none with `success` false (missing file, or a
    /// failure that has just locked the kind).
    static std::optional<std::string> LoadEncrypted(Constants::FileType fileType,
                                                    const std::string& saveFilePath, bool& success);
    /// The text queued for the kind when there is one (a reader sees its own
    /// pending write), else LoadEncrypted of the kind's standard path.
    static std::optional<std::string> LoadString(Constants::FileType fileType, bool& success);
    /// The text of a file shipped in the content folder, or none ("File not found").
    static std::optional<std::string> LoadResourceFile(const std::string& resourcePath);

    /// Decrypts a whole file of the kind to its text, dropping a UTF-8
    /// byte-order mark; throws CryptoError.
    static std::string DecryptText(Constants::FileType fileType, std::string_view cipherText);

    /// The application's check of shipped data files, run on every loaded
    /// resource file; a false answer makes the load return none. None installed: all pass.
    using IntegrityCheck = std::function<bool(const std::string& path, const std::string& text)>;
    static void SetIntegrityCheck(IntegrityCheck check);
};

}  // namespace StandardModules::Utils::ZoltFiles
