#include "InputLines.h"

#include <QFile>
#include <thread>
#include <utility>

InputLines::InputLines() : shared_(std::make_shared<Shared>()) {}

void InputLines::Start() {
    std::thread([shared = shared_] {
        const auto add = [&shared](std::string line) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->lines.push_back(std::move(line));
        };
        QFile in;
        // Unbuffered: one byte per read, so a line is passed on as soon as it ends.
        if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return;
        }
        std::string line;
        char c = 0;
        while (in.getChar(&c)) {
            if (c == '\n') {
                add(std::exchange(line, std::string()));
            } else {
                line += c;
            }
        }
        if (!line.empty()) {
            add(line);  // the last line without its line end
        }
    }).detach();
}

std::vector<std::string> InputLines::Take() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->lines, {});
}
