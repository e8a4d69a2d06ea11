// Qt-free.
#include "ProfileFile.h"

#include <string>
#include <system_error>

#include "IniFileIo.h"
#include "TrCore.h"

// Loads a device profile from disk and saves one. Reading first checks that the path is a regular
// file of acceptable size, then hands the whole text to ReadProfile, whose result is returned as
// it is. Saving turns the profile into text and leaves the replacement of the file to IniFileIo.
ProfileRead ReadProfileFile(const std::filesystem::path& path) {
    ProfileRead result;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec, because a missing file may set ec too and would then be reported as
    // unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        result.error.problem = ProfileProblem::FileMissing;
        return result;
    }
    if (ec) {
        // A link loop, a folder the user may not enter: the system's own reason.
        result.error.problem = ProfileProblem::FileUnreadable;
        result.error.found = ec.message();
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        // A FIFO or a device could be read for ever.
        result.error.problem = ProfileProblem::FileUnreadable;
        result.error.found = TrCore("ProfileFile", "not a regular file");
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Exactly kProfileMaxBytes still passes. A failed size query is not an error here; the read
    // that follows reports its own reason.
    if (!ec && size > kProfileMaxBytes) {
        result.error.problem = ProfileProblem::TooLarge;
        result.error.found = std::to_string(size);
        return result;
    }
    std::string text;
    OsError why;
    switch (IniFileIo::ReadWholeFile(path, text, 0, &why)) {
        case IniFileIo::ReadStatus::Ok:
            return ReadProfile(text);
        // The file can disappear between the status check and the read.
        case IniFileIo::ReadStatus::Missing:
            result.error.problem = ProfileProblem::FileMissing;
            return result;
        case IniFileIo::ReadStatus::Unreadable:
            break;
    }
    result.error.problem = ProfileProblem::FileUnreadable;
    result.error.found = why.Reason();
    return result;
}

bool WriteProfileFile(const std::filesystem::path& path, const DeviceProfile& profile,
                      OsError* error) {
    // Kept locally because the caller may pass no error object.
    OsError why;
    if (IniFileIo::ReplaceFile(path, ProfileText(profile), &why)) {
        return true;
    }
    if (error != nullptr) {
        // The file access's own refusals, in the words of the profile's user.
        static const char* const kRefusals[][2] = {
            {IniFileIo::Text::kNotRegular, QT_TRANSLATE_NOOP("ProfileFile", "not a regular file")},
            {IniFileIo::Text::kForeignLink,
             QT_TRANSLATE_NOOP("ProfileFile",
                               "a link of another user in a folder of a third, not followed")}};
        *error = why;
        // The reason is compared as text, so a changed IniFileIo wording takes effect only through
        // the same constants. A match replaces the reason but keeps action, path and code; other
        // reasons stay as copied above.
        for (const auto& refusal : kRefusals) {
            if (why.Reason() == refusal[0]) {
                *error = OsError(why.Action(), why.Path(), why.Code(),
                                 TrCore("ProfileFile", refusal[1]));
            }
        }
    }
    return false;
}
