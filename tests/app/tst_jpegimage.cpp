// The logo decoder over libjpeg: the program's logo, and damaged data that must fail cleanly.
#include <QBuffer>
#include <QFile>
#include <QtTest>

#include "AppSetup.h"
#include "JpegImage.h"

namespace {

QByteArray Logo() {
    QFile file(QStringLiteral(":/configutil/logo.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Offset of the frame header's height field (SOF0 or SOF2), or -1.
qsizetype FrameHeightOffset(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            return i + 5;  // FF Cx, length (2), precision (1), then height (2)
        }
    }
    return -1;
}

}  // namespace

class TestJpegImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void logoDecodes();
    void damagedDataFails_data();
    void damagedDataFails();
};

void TestJpegImage::logoDecodes() {
    const QByteArray jpeg = Logo();
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QString error = QStringLiteral("stale");
    const QImage image = DecodeJpeg(jpeg, &error);
    QCOMPARE(image.size(), QSize(57, 54));
    QVERIFY(error.isEmpty());
    // Blue ground in the corner, the light cogwheel's rim right of the centre.
    const QColor corner = image.pixelColor(1, 1);
    QVERIFY2(corner.blue() > 150 && corner.red() < 80, qPrintable(corner.name()));
    const QColor rim = image.pixelColor(40, 26);
    QVERIFY2(rim.red() > 200 && rim.green() > 200 && rim.blue() > 200, qPrintable(rim.name()));
}

void TestJpegImage::damagedDataFails_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray logo = Logo();
    QVERIFY(logo.size() > 600);

    QByteArray zeroHeight = logo;
    QByteArray huge = logo;
    const qsizetype at = FrameHeightOffset(logo);
    QVERIFY(at > 0);
    zeroHeight[at] = 0;
    zeroHeight[at + 1] = 0;
    huge[at] = '\xFF';  // 65535 x 65535: refused before anything is allocated
    huge[at + 1] = '\xFF';
    huge[at + 2] = '\xFF';
    huge[at + 3] = '\xFF';

    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("hello, world");
    QTest::newRow("PNG") << png;
    QTest::newRow("start marker only") << logo.left(2);
    QTest::newRow("cut in the headers") << logo.left(100);
    QTest::newRow("cut in the picture data") << logo.left(logo.size() / 2);
    QTest::newRow("end marker missing") << logo.left(logo.size() - 2);
    QTest::newRow("zero height") << zeroHeight;
    QTest::newRow("huge dimensions") << huge;
}

void TestJpegImage::damagedDataFails() {
    QFETCH(QByteArray, data);
    QString error;
    const QImage image = DecodeJpeg(data, &error);
    QVERIFY(image.isNull());
    QVERIFY(!error.isEmpty());
    // Without a place for the message it fails the same way.
    QVERIFY(DecodeJpeg(data).isNull());
}

QTEST_MAIN(TestJpegImage)
#include "tst_jpegimage.moc"
