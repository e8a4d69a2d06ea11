// Fuzzes the reading of the settings file: the input is the file's bytes. Every key the program
// reads (the five line settings as integers, "PORT NAMES" COM1..COM8 as text) must read as the
// model says, through the file and from the bytes alone.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzDir.h"
#include "IniFile.h"
#include "SettingsModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzDir::Get().File("config.ini");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    const model::Values values = model::ReadAll(contents);
    const TIniFile ini(path);
    constexpr std::int32_t kDefault = -77;
    for (const model::Key& k : model::ProgramKeys()) {
        const auto it = values.find({model::Lower(k.section), model::Lower(k.key)});
        const std::optional<std::string> text =
            it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
        model::Check(TIniFile::ValueIn(contents, k.section, k.key) == text, "value in the bytes");
        // Names match without regard to case.
        model::Check(
            TIniFile::ValueIn(contents, model::Lower(k.section), model::Lower(k.key)) == text,
            "value under lower-case names");
        if (k.integer) {
            const std::optional<std::int32_t> number = text ? model::Integer(*text) : std::nullopt;
            model::Check(ini.ReadInteger(k.section, k.key, kDefault) == number.value_or(kDefault),
                         "integer read from the file");
            model::Check((text ? IniStrToInt(*text) : std::nullopt) == number, "integer rule");
        } else {
            model::Check(ini.ReadString(k.section, k.key, "<none>") == text.value_or("<none>"),
                         "text read from the file");
        }
    }
    return 0;
}
