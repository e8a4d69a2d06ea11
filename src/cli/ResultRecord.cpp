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

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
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

std::string ResultRecord::CsvHeader() const {
    std::string out;
    for (const Field& f : fields_) {
        out += (out.empty() ? "" : ",") + CsvField(f.key);
    }
    return out + "\n";
}

std::string ResultRecord::CsvRow() const {
    std::string out;
    bool first = true;
    for (const Field& f : fields_) {
        out += (first ? "" : ",") + CsvField(PlainText(f.value));
        first = false;
    }
    return out + "\n";
}

std::string JsonString(const std::string& utf8) {
    return JsonQuoted(utf8);
}

std::string PlainText(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x20 || u == 0x7F) {
            out += Escape(u);
        } else if (u == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            out += Escape(static_cast<unsigned char>(utf8[i + 1]));  // C1 control U+0080..U+009F
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}
