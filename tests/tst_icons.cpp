// The desktop icons (desktopIcon(), which app/icon_png.cpp writes): each
// size is the window's 32 x 32 icon, or the same grid drawn for 16 pixels,
// scaled by a whole multiple without smoothing, so that the one-pixel lines
// stay crisp.

#include "platform/qt/peers.h"
#include "testmain.h"
#include "window/icon.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void scalesByWholeMultiples_data();
    void scalesByWholeMultiples();
    void refusesOtherSizes();
};

namespace {

// The grid drawn for 16 pixels: black lines at 0, 5, 10 and 15 both ways.
QImage sixteenPixelGrid()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, x % 5 == 0 || y % 5 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Runs the icon tool; returns its exit code.
int drawIcon(const QString &size, const QString &path)
{
    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_ICON), {size, path});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               ? process.exitCode()
               : -1;
}

} // namespace

void TestIcons::scalesByWholeMultiples_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QImage>("design");
    QTest::addColumn<bool>("written"); // the icon read back from the tool's PNG file
    const QImage window = qImage(vakkenwerkIcon());
    const QImage small = sixteenPixelGrid();
    // clang-format off
    QTest::newRow("16")  << 16  << small << false;
    QTest::newRow("32")  << 32  << window << false;
    QTest::newRow("48")  << 48  << small << true;
    QTest::newRow("64")  << 64  << window << false;
    QTest::newRow("128") << 128 << window << false;
    QTest::newRow("256") << 256 << window << true;
    // clang-format on
}

void TestIcons::scalesByWholeMultiples()
{
    QFETCH(int, size);
    QFETCH(QImage, design);
    QFETCH(bool, written);
    QImage icon = qImage(desktopIcon(size));
    if (written) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icon.png"));
        QCOMPARE(drawIcon(QString::number(size), path), 0);
        icon = QImage(path);
    }
    QCOMPARE(icon.size(), QSize(size, size));
    const int factor = size / design.width();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (icon.pixel(x, y) != design.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, the design's (%4, %5) %6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(icon.pixel(x, y), 0, 16)
                                     .arg(x / factor)
                                     .arg(y / factor)
                                     .arg(design.pixel(x / factor, y / factor), 0, 16)));
        }
    }
}

void TestIcons::refusesOtherSizes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    QVERIFY(desktopIcon(24).Pixels.empty());
    QCOMPARE(drawIcon(QStringLiteral("24"), path), 2);
    QVERIFY(!QFile::exists(path));
}

VAKKENWERK_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
