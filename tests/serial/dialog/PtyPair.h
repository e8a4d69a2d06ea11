// A pseudo-terminal pair for tests: the port under test opens the slave path, the test reads and
// writes the master side and looks at the line settings the port gave the slave.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdlib>

class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            return;
        }
        if (const char* name = ::ptsname(master_)) {
            slavePath_ = QString::fromLocal8Bit(name);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        // Open and close the slave once: from then on the master reports a hang-up whenever
        // nobody holds the slave (a pty whose slave was never opened does not).
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave >= 0) {
            ::close(slave);
        }
    }
    ~PtyPair() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !slavePath_.isEmpty(); }
    const QString& slavePath() const { return slavePath_; }

    // The slave's line settings as the port set them (a master's TCGETS reads its slave).
    bool slaveSettings(termios& t) const { return ::tcgetattr(master_, &t) == 0; }

    // True while the slave side is open somewhere (a master without its slave reports a hang-up).
    bool slaveHeld() const {
        pollfd p{master_, POLLIN, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }

    // Reads what the slave side has sent until `count` bytes are there or `waitMs` has passed.
    QByteArray read(int count, int waitMs = 2000) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < waitMs) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                char buf[256];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) {
                    got.append(buf, static_cast<int>(n));
                }
            }
        }
        return got;
    }

    // Sends bytes to the slave side; returns how many were taken.
    int write(const QByteArray& bytes) const {
        return static_cast<int>(::write(master_, bytes.constData(), bytes.size()));
    }

    // Drops whatever the slave has sent so far.
    void drain() const {
        char buf[256];
        while (::read(master_, buf, sizeof buf) > 0) {
        }
    }

private:
    int master_ = -1;
    QString slavePath_;
};
