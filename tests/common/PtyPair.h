// A pseudo-terminal pair for tests: the code under test opens the slave path, the test plays the
// device on the master side (writes, reads, drains) and reads the line settings the port gave the
// slave through the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <cstdlib>

class PtyPair {
public:
    // What the pair does with the slave side when it is made.
    enum class Slave {
        // Never opened here: the master reports no hang-up until someone has opened the slave.
        Untouched,
        // Opened and closed once: from then on the master reports a hang-up whenever nobody
        // holds the slave.
        OpenedOnce,
        // Opened and kept open (slaveFd()), e.g. to hang the line up.
        Kept,
    };

    explicit PtyPair(Slave slave = Slave::OpenedOnce) {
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
        if (slave == Slave::Untouched) {
            return;
        }
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (slave == Slave::OpenedOnce && slave_ >= 0) {
            ::close(slave_);
            slave_ = -1;
        }
    }
    ~PtyPair() {
        if (slave_ >= 0) {
            ::close(slave_);
        }
        closeMaster();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !slavePath_.isEmpty(); }
    const QString& slavePath() const { return slavePath_; }
    // The slave descriptor the pair keeps (Slave::Kept), else -1.
    int slaveFd() const { return slave_; }

    // The other end vanishes: the slave's device node goes with it.
    void closeMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    // True while the slave side is open somewhere (a master without its slave reports a hang-up).
    bool slaveHeld() const {
        pollfd p{master_, POLLIN, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }

    // Sends all bytes to the slave side.
    bool write(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done,
                                      static_cast<size_t>(bytes.size() - done));
            if (n <= 0) {
                return false;
            }
            done += n;
        }
        return true;
    }

    // Everything the slave side has sent so far, without waiting.
    QByteArray drain() const {
        QByteArray got;
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<qsizetype>(n));
        }
        return got;
    }

    // What the slave side has sent, until count bytes are there or waitMs has passed; polls the
    // master without running the event loop.
    QByteArray read(int count, int waitMs = 3000) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < waitMs) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                got += drain();
            }
        }
        return got;
    }

    // The same while the event loop runs (for a sender driven by timers and port events).
    QByteArray readWithEvents(int count, int waitMs = 2000) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < waitMs) {
            got += drain();
            if (got.size() < count) {
                QTest::qWait(5);
            }
        }
        return got;
    }

    // The slave's line settings (a master's TCGETS/TCGETS2 read its slave).
    bool settings(termios& t) const { return ::tcgetattr(master_, &t) == 0; }
    termios settings() const {
        termios t{};
        settings(t);
        return t;
    }
    // The slave's output speed as a number, also for speeds without a B constant; 0 on failure.
    unsigned speed() const {
        KernelTermios2 t{};
        if (::ioctl(master_, _IOR('T', 0x2A, KernelTermios2), &t) != 0) {
            return 0;
        }
        return t.c_ospeed;
    }

private:
    // The kernel's termios2 (TCGETS2); <termios.h> and <asm/termbits.h> cannot be included
    // together.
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

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
