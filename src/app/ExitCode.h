#pragma once
// What the program's exit status says (listed in README.md).

enum ExitCode : int {
    /// Ran and ended as asked (quit, --frames, --quit-after, the script's quit).
    kExitOk = 0,
    /// Ran, but a screenshot or scene dump that was asked for could not be written.
    kExitOutputFailed = 1,
    /// The command line or the script was refused; nothing ran.
    kExitUsage = 2,
    /// The content folder lacks something the game cannot start without.
    kExitContent = 3,
    /// Another copy of the program runs on the same data folder; nothing ran.
    kExitDataFolderInUse = 4,
    /// --import: the file could not be read or is not an export; nothing was changed.
    kExitImportUnreadable = 5,
    /// --import: the export was imported, but some of its entries were refused (logged).
    kExitImportPartial = 6,
    /// Stopped by a signal after the orderly quit: 128 + the signal's number (130, 143).
    kExitSignalBase = 128,
};
