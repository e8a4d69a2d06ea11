// Qt-free.
#include "ResultRecord.h"

#include <algorithm>
#include <cstdio>

#include "Json.h"

namespace {

std::string Escape(unsigned code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", code);
    return buf;
}

}  // namespace

ResultRecord& ResultRecord::Text(const std::string& key, const std::string& value) {
    fields_.push_back({key, value, Type::Text});
    return *this;
}

ResultRecord& ResultRecord::Number(const std::string& key, long long value) {
    fields_.push_back({key, std::to_string(value), Type::Number});
    return *this;
}

ResultRecord& ResultRecord::Flag(const std::string& key, bool value) {
    fields_.push_back({key, value ? "true" : "false", Type::Flag});
    return *this;
}

std::string ResultRecord::Human() const {
    std::size_t width = 0;
    for (const Field& f : fields_) {
        width = std::max(width, f.key.size());
    }
    std::string out;
    for (const Field& f : fields_) {
        out += f.key + ":" + std::string(width - f.key.size() + 2, ' ') + PlainText(f.value) + "\n";
    }
    return out;
}

std::string ResultRecord::Line() const {
    std::string out;
    for (const Field& f : fields_) {
        if (!out.empty()) {
            out += "  ";
        }
        out += f.key == "time" ? f.value : f.key + " " + PlainText(f.value);
    }
    return out + "\n";
}

std::string ResultRecord::Json() const {
    std::string out = "{";
    for (const Field& f : fields_) {
        if (out.size() > 1) {
            out += ",";
        }
        out += JsonString(f.key) + ":" + (f.type == Type::Text ? JsonString(f.value) : f.value);
    }
    return out + "}\n";
}

std::string JsonString(const std::string& utf8) {
    return JsonQuoted(utf8);
}

std::string PlainText(const std::string& utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        // The length of a well-formed UTF-8 sequence starting here; 0 for a byte that starts none.
        const std::size_t length = u < 0x80                 ? 1
                                   : u >= 0xC2 && u <= 0xDF ? 2
                                   : u >= 0xE0 && u <= 0xEF ? 3
                                   : u >= 0xF0 && u <= 0xF4 ? 4
                                                            : 0;
        bool wellFormed = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!wellFormed) {
            out += Escape(u);  // not text: a stray byte (0x9B would start a terminal sequence)
            ++i;
        } else if (u < 0x20 || u == 0x7F) {
            out += Escape(u);
            ++i;
        } else if (u == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            out += Escape(static_cast<unsigned char>(utf8[i + 1]));  // C1 control U+0080..U+009F
            i += 2;
        } else {
            out.append(utf8, i, length);
            i += length;
        }
    }
    return out;
}
