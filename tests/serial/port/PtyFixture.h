// A pseudo-terminal pair for the port tests: the port opens the slave path, the test writes and
// reads the master side and reads the slave's line settings through the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdlib>

// The kernel's termios2 (speed as a number, also for speeds without a B constant); <termios.h>
// and <asm/termbits.h> cannot be included together.
struct KernelTermios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};

class PtyFixture {
public:
    // keepSlave: the fixture keeps a slave descriptor of its own open (to hang the line up).
    explicit PtyFixture(bool keepSlave = false) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            return;
        }
        const char* name = ::ptsname(master_);
        if (name == nullptr) {
            return;
        }
        slavePath_ = QString::fromLocal8Bit(name);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (!keepSlave && slave_ >= 0) {
            ::close(slave_);
            slave_ = -1;
        }
    }
    ~PtyFixture() {
        if (slave_ >= 0) {
            ::close(slave_);
        }
        closeMaster();
    }
    PtyFixture(const PtyFixture&) = delete;
    PtyFixture& operator=(const PtyFixture&) = delete;

    bool ok() const { return master_ >= 0 && !slavePath_.isEmpty(); }
    const QString& slavePath() const { return slavePath_; }
    int slaveFd() const { return slave_; }

    // The other end vanishes: the slave's device node goes with it.
    void closeMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    bool write(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                return false;
            }
            done += n;
        }
        return true;
    }

    // What the slave side has sent, until count bytes are there or waitMs has passed.
    QByteArray read(int count, int waitMs = 3000) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < waitMs) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) {
                    got.append(buf, static_cast<int>(n));
                }
            }
        }
        return got;
    }

    // The slave's line settings (a master's TCGETS/TCGETS2 read its slave).
    termios settings() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }
    unsigned speed() const {
        KernelTermios2 t{};
        if (::ioctl(master_, _IOR('T', 0x2A, KernelTermios2), &t) != 0) {
            return 0;
        }
        return t.c_ospeed;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
