/*
 * Lays one vehicle record out as an A4 PDF with its data, device table, counting checks, overall
 * accuracy and signature lines. WriteAcceptanceSheet opens the target, sets up the PDF writer,
 * lets Build fill a Sheet from the record and prints the Sheet's document on the writer before it
 * commits the file. Sheet holds the document and one cursor that moves on with each piece, so the
 * order of Build's calls is the order on paper. Small helpers turn values into text and put a dash
 * where one is missing, so the tables keep their shape.
 */
#include "AcceptanceSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The sheet's typeface (the Windows package carries it for the offscreen platform).
const char* const kSheetFont = "DejaVu Sans";

// The sheet's texts are Russian, translated with the program's language
// (QCoreApplication::translate, context "AcceptanceSheet").

QDateTime RecordTime(const QString& utc) {
    // "2026-12-18T08:15:02Z": the Z makes it a UTC time.
    return QDateTime::fromString(utc, Qt::ISODate).toUTC();
}

// The C locale keeps the decimal point whatever the system's language is: 98.04 becomes "98.0 %".
QString Percent(double value) {
    return QLocale::c().toString(value, 'f', 1) + QStringLiteral(" %");
}

// Parts of a second are cut off, and hours do not wrap at 24: 3725999 ms is 3725 s, shown as
// 1:02:05.
QString Duration(long long ms) {
    const long long s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The address is cut to its low byte and padded to two digits: 5 gives 05, 200 gives C8.
QString Hex2(int address) {
    return QStringLiteral("%1").arg(address & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// A mode that is neither of the two known words is printed as recorded, so nothing in the record
// is hidden.
QString ModeText(const QString& mode) {
    if (mode == QLatin1String("door")) {
        return QCoreApplication::translate("AcceptanceSheet", "по открытой двери");
    }
    if (mode == QLatin1String("always")) {
        return QCoreApplication::translate("AcceptanceSheet", "всегда");
    }
    return mode.isEmpty() ? QStringLiteral("—") : mode;
}

// A recorded 0 prints as 0; the dash is kept for a value that was not recorded.
QString Number(const std::optional<int>& n) {
    return n ? QString::number(*n) : QStringLiteral("—");
}

QString OrDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// The document, built through QTextCursor: every text goes in as plain text.
class Sheet {
public:
    // The document's own margin is 0 because the PDF page layout already sets the margins; both
    // together would make the text area smaller than the page allows.
    Sheet() : cursor_(&doc_) {
        QFont font{QLatin1String(kSheetFont)};
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(9.5);
        doc_.setDefaultFont(font);
        doc_.setDocumentMargin(0);
    }

    QTextDocument& Document() { return doc_; }

    void Title(const QString& text) {
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        block.setBottomMargin(4);
        QTextCharFormat chars;
        chars.setFontPointSize(16);
        chars.setFontWeight(QFont::Bold);
        first(block, chars);
        cursor_.insertText(text, chars);
    }

    // A size of 0 leaves the document's default font size of 9.5 points in force.
    void Paragraph(const QString& text, bool bold = false, double size = 0, int top = 0,
                   Qt::Alignment align = Qt::AlignLeft) {
        QTextBlockFormat block;
        block.setAlignment(align);
        block.setTopMargin(top);
        QTextCharFormat chars;
        if (bold) {
            chars.setFontWeight(QFont::Bold);
        }
        if (size > 0) {
            chars.setFontPointSize(size);
        }
        first(block, chars);
        cursor_.insertText(text, chars);
    }

    // A table of rows; the first row is the header (bold) when header is true.
    void Table(const std::vector<QStringList>& rows, bool header, bool borders,
               const std::vector<int>& widthsPercent = {}) {
        if (rows.empty()) {
            return;
        }
        // The empty paragraph keeps the table apart from the text above it, and on a fresh
        // document it takes up the first block.
        Paragraph(QString());
        QTextTableFormat format;
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(borders ? 0.5 : 0);
        format.setBorderStyle(borders ? QTextFrameFormat::BorderStyle_Solid
                                      : QTextFrameFormat::BorderStyle_None);
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        if (header) {
            // A header row is repeated at the top of the next page when the table breaks across
            // pages.
            format.setHeaderRowCount(1);
        }
        if (!widthsPercent.empty()) {
            QVector<QTextLength> widths;
            for (int w : widthsPercent) {
                widths.push_back(QTextLength(QTextLength::PercentageLength, w));
            }
            format.setColumnWidthConstraints(widths);
        }
        // The first row sets the number of columns. A shorter row leaves its last cells empty, and
        // cells beyond that number in a longer row are dropped, so the heading row must be
        // complete.
        const int columns = int(rows.front().size());
        QTextTable* table = cursor_.insertTable(int(rows.size()), columns, format);
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < columns && c < rows[r].size(); ++c) {
                QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
                QTextCharFormat chars;
                chars.setFontPointSize(borders ? 8.5 : 9.5);
                if (header && r == 0) {
                    chars.setFontWeight(QFont::Bold);
                    QTextTableCellFormat shade;
                    shade.setBackground(QColor(0xE8, 0xE8, 0xE8));
                    table->cellAt(r, c).setFormat(shade);
                }
                cell.insertText(rows[r][c], chars);
            }
        }
        // insertTable leaves the cursor inside the first cell; without this move the next
        // paragraph would land in the table.
        cursor_.movePosition(QTextCursor::End);
        started_ = true;
    }

private:
    // A new document already holds one empty block. The first text reuses it by setting its
    // formats; inserting a block there too would leave a blank line at the top of the sheet.
    void first(const QTextBlockFormat& block, const QTextCharFormat& chars) {
        if (started_) {
            cursor_.insertBlock(block, chars);
        } else {
            cursor_.setBlockFormat(block);
            cursor_.setCharFormat(chars);
            started_ = true;
        }
    }

    // doc_ must stay declared before cursor_: members are built in this order, and the cursor is
    // made on the document.
    QTextDocument doc_;
    QTextCursor cursor_;
    bool started_ = false;
};

void Build(Sheet& s, const VehicleRecord& v) {
    s.Title(QCoreApplication::translate("AcceptanceSheet", "Акт приёмки"));
    s.Paragraph(QCoreApplication::translate("AcceptanceSheet",
                                            "датчиков пассажиропотока транспортного средства"),
                false, 11, 0, Qt::AlignHCenter);

    // A time that cannot be parsed gives an invalid QDateTime: the UTC row then shows the text as
    // recorded and the local row a dash.
    const QDateTime utc = RecordTime(v.recordedUtc);
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    std::vector<QStringList> info = {
        {QCoreApplication::translate("AcceptanceSheet", "Бортовой номер"), OrDash(v.fleetNumber)},
        {QCoreApplication::translate("AcceptanceSheet", "Дата и время (UTC)"),
         utc.isValid() ? utc.toString(format) : OrDash(v.recordedUtc)},
        {QCoreApplication::translate("AcceptanceSheet", "Дата и время (местное)"),
         utc.isValid() ? utc.toLocalTime().toString(format) + QStringLiteral(" (") +
                             utc.toLocalTime().timeZoneAbbreviation() + QLatin1Char(')')
                       : QStringLiteral("—")},
        {QCoreApplication::translate("AcceptanceSheet", "Техник"), OrDash(v.technician)},
        {QCoreApplication::translate("AcceptanceSheet", "Примечание"), OrDash(v.note)},
        {QCoreApplication::translate("AcceptanceSheet", "Номер записи"), OrDash(v.id)},
    };
    s.Table(info, false, false, {28, 72});

    s.Paragraph(QCoreApplication::translate("AcceptanceSheet", "Устройства"), true, 11, 10);
    // Long headings break where a line separator is.
    const QString br(QChar::LineSeparator);
    std::vector<QStringList> devices = {
        {QCoreApplication::translate("AcceptanceSheet", "Дверь / место"),
         QCoreApplication::translate("AcceptanceSheet", "Адрес"),
         QCoreApplication::translate("AcceptanceSheet", "Описание"),
         QCoreApplication::translate("AcceptanceSheet", "Скорость,%1бит/с").arg(br),
         QCoreApplication::translate("AcceptanceSheet", "Дребезг,%1мс*4").arg(br),
         QCoreApplication::translate("AcceptanceSheet", "Режим счёта"),
         QCoreApplication::translate("AcceptanceSheet", "Чувстви-%1тельность").arg(br),
         QCoreApplication::translate("AcceptanceSheet", "Профиль")}};
    for (const VehicleDevice& d : v.devices) {
        QString profile = OrDash(d.profileName);
        // The first 12 characters of the hash are enough to compare by eye and still fit the
        // column.
        if (!d.profileHash.isEmpty()) {
            profile += QStringLiteral(" (") + d.profileHash.left(12) + QLatin1Char(')');
        }
        devices.push_back({OrDash(d.position), Hex2(d.address), OrDash(d.description),
                           Number(d.baud), Number(d.debounce), ModeText(d.mode),
                           Number(d.sensitivity), profile});
    }
    if (v.devices.empty()) {
        s.Paragraph(QCoreApplication::translate("AcceptanceSheet", "Устройства не записаны."));
    } else {
        // One width for each of the eight headings, in percent, adding up to 100; a new column
        // needs an entry here and in both the heading and the device row.
        s.Table(devices, true, true, {10, 9, 18, 11, 11, 13, 11, 17});
    }

    s.Paragraph(QCoreApplication::translate("AcceptanceSheet", "Проверка счёта"), true, 11, 10);
    if (v.checks.empty()) {
        s.Paragraph(QCoreApplication::translate("AcceptanceSheet", "Проверки счёта не записаны."));
    } else {
        std::vector<QStringList> checks = {
            {QCoreApplication::translate("AcceptanceSheet", "Дверь"),
             QCoreApplication::translate("AcceptanceSheet", "Адрес"),
             QCoreApplication::translate("AcceptanceSheet", "Вошли: датчик / вручную"),
             QCoreApplication::translate("AcceptanceSheet", "Вышли: датчик / вручную"),
             QCoreApplication::translate("AcceptanceSheet", "Точность"),
             QCoreApplication::translate("AcceptanceSheet", "Длитель-%1ность").arg(br),
             QCoreApplication::translate("AcceptanceSheet", "Файл CSV")}};
        for (const VehicleCheck& c : v.checks) {
            checks.push_back({OrDash(c.door), c.address ? Hex2(*c.address) : QStringLiteral("—"),
                              QStringLiteral("%1 / %2").arg(c.sensorIn).arg(c.manualIn),
                              QStringLiteral("%1 / %2").arg(c.sensorOut).arg(c.manualOut),
                              c.accuracyPercent ? Percent(*c.accuracyPercent) : QStringLiteral("—"),
                              Duration(c.durationMs), OrDash(c.csvName)});
        }
        s.Table(checks, true, true, {12, 9, 14, 14, 10, 10, 31});
        // The total is worked out from the raw counts of all checks, not as a mean of the
        // percentages in the rows, so a door with many passengers weighs more.
        const std::optional<double> total = VehicleAccuracyPercent(v);
        s.Paragraph(QCoreApplication::translate(
                        "AcceptanceSheet",
                        "Точность по транспортному средству (все двери, оба направления): %1")
                        .arg(total ? Percent(*total)
                                   : QCoreApplication::translate("AcceptanceSheet", "нет данных")),
                    true, 0, 6);
    }

    s.Paragraph(QCoreApplication::translate("AcceptanceSheet", "Подписи"), true, 11, 18);
    const QString line = QStringLiteral("______________________");
    s.Table({{QCoreApplication::translate("AcceptanceSheet", "Техник"), line,
              QStringLiteral("/ ") + OrDash(v.technician) + QStringLiteral(" /")},
             {QCoreApplication::translate("AcceptanceSheet", "Представитель перевозчика"), line,
              QStringLiteral("/ ______________ /")},
             {QCoreApplication::translate("AcceptanceSheet", "Дата"), line, QString()}},
            false, false, {34, 33, 33});
}

}  // namespace

// The differences are summed as absolute values for each check and direction. With 10 counted by
// hand at each of two doors and sensors showing 12 and 8, the error is 2 + 2 = 4 of 20, so 80 %,
// although both sums are 20.
std::optional<double> VehicleAccuracyPercent(const VehicleRecord& vehicle) {
    if (vehicle.checks.empty()) {
        return std::nullopt;
    }
    long long missed = 0;
    long long manual = 0;
    long long sensor = 0;
    for (const VehicleCheck& c : vehicle.checks) {
        // Widened before the subtraction, so that counts at the ends of the int range cannot
        // overflow.
        missed += std::llabs(static_cast<long long>(c.sensorIn) - c.manualIn) +
                  std::llabs(static_cast<long long>(c.sensorOut) - c.manualOut);
        manual += static_cast<long long>(c.manualIn) + c.manualOut;
        sensor += static_cast<long long>(c.sensorIn) + c.sensorOut;
    }
    // With no hand count the error has no base: exact when the sensors counted nothing too.
    if (manual == 0) {
        return sensor == 0 ? std::optional<double>(100.0) : std::nullopt;
    }
    // Without the lower bound a sensor counting far too much would go negative: 10 against 2 by
    // hand is an error of 8, and 100 - 400 = -300 becomes 0.
    return std::max(0.0, 100.0 - 100.0 * double(missed) / double(manual));
}

// Letters of any script stay, so a Cyrillic number keeps its letters, while blanks, slashes and
// dots turn into '_': "12/3 A" becomes "12_3_A". An empty number gives a single '_'.
QString AcceptanceSheetFileName(const VehicleRecord& vehicle) {
    QString fleet = vehicle.fleetNumber.trimmed();
    for (QChar& c : fleet) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) {
            c = QLatin1Char('_');
        }
    }
    const QDateTime utc = RecordTime(vehicle.recordedUtc);
    // Without a readable record time the name takes today's date, so there is still a file name.
    const QString date = (utc.isValid() ? utc.toLocalTime() : QDateTime::currentDateTime())
                             .toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral("akt-%1-%2.pdf").arg(fleet.isEmpty() ? QStringLiteral("_") : fleet, date);
}

// error must not be null: each failure below writes its reason there without a check.
bool WriteAcceptanceSheet(const VehicleRecord& vehicle, const QString& path, QString* error) {
    // With no font at all (a platform that finds none: only the generic families are left, with
    // no letters) the sheet would come out without a word.
    if (!QFontMetrics(QFont(QLatin1String(kSheetFont))).inFont(QLatin1Char('A'))) {
        *error =
            QCoreApplication::translate("AcceptanceSheet", "%1 не записан: не найден ни один шрифт")
                .arg(path);
        return false;
    }
    // The data goes to a temporary file until commit(); a return before that drops it and leaves
    // the target alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QCoreApplication::translate("AcceptanceSheet", "не удаётся записать %1: %2")
                     .arg(path, file.errorString());
        return false;
    }
    {
        // The writer lives in a block of its own so that it is gone before the file is committed,
        // and the Sheet, declared after it, goes first, so its layout never points to a dead paint
        // device.
        QPdfWriter writer(&file);
        writer.setTitle(QCoreApplication::translate("AcceptanceSheet", "Акт приёмки") +
                        QLatin1Char(' ') + vehicle.fleetNumber);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // Laid out on the writer itself, one page its printable area: points are points.
        Sheet sheet;
        sheet.Document().documentLayout()->setPaintDevice(&writer);
        // The printable area in pixels at 300 dpi: A4 less 15 mm on each side is 180 mm wide,
        // about 2126 pixels.
        sheet.Document().setPageSize(
            writer.pageLayout().paintRectPixels(writer.resolution()).size());
        Build(sheet, vehicle);
        // Because the page size is set, print() uses these pages as they are; otherwise it would
        // break up a copy, with margins and page numbers of its own.
        sheet.Document().print(&writer);
    }
    // Errors from writing the data, such as a full disk, also come to light here, not just a
    // failed rename.
    if (!file.commit()) {
        *error = QCoreApplication::translate("AcceptanceSheet", "не удаётся записать %1: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}
