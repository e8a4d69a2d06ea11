// Qt-free. Device profiles on disk: read whole and strictly (see DeviceProfile.h), written to a
// new file that is renamed over the old one, so a failed save leaves an older profile intact.
#pragma once

#include <filesystem>

#include "DeviceProfile.h"
#include "OsError.h"

// Reads the profile at path. A missing file, a folder or device, an unreadable file and one
// longer than a profile can be are errors like a broken document: no profile then.
ProfileRead ReadProfileFile(const std::filesystem::path& path);

// Writes the profile; false when any step fails (the old file, if any, stays as it was), with the
// system's reason in *error when given. As the settings file: only a regular file is replaced, and
// a link of another user in a folder of a third is not followed (IniFileIo::ReplaceFile).
bool WriteProfileFile(const std::filesystem::path& path, const DeviceProfile& profile,
                      OsError* error = nullptr);
