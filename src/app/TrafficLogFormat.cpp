/*
 * Turns one log entry into text for the table's cells, the lines of a saved file and the
 * clipboard. Cell is the common source: it gives one column, Cells collects a whole row in Column
 * order, and Joined or TabSeparated makes one line of it. MeaningText supplies the last column,
 * wording each event and passing reasons through Printable. The functions keep no state of their
 * own.
 */
#include "TrafficLogFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include "FrameMeaning.h"

namespace TrafficLogFormat {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A reason from the port or the system may hold anything: line breaks and other control
// characters are written as \xNN so a row stays one line.
QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// what: a text with %1 for the number of bytes, marked for translation in context TrafficLogFormat.
QString Dropped(const char* what, const TrafficLogEntry& e) {
    // The lookup runs on a variable, so callers wrap their literal in QT_TRANSLATE_NOOP for the
    // translation tools to find it.
    return QCoreApplication::translate("TrafficLogFormat", what).arg(e.Bytes.size());
}

// A field is quoted only when a comma, quote or line break would otherwise break the row: say "a",
// b becomes "say ""a"", b".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // as well.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The list must hold all ColumnCount cells in Column order, as the text branch picks them by
// index. Padding never cuts: a longer cell pushes the rest of its line to the right. The 23 places
// for the time fit yyyy-MM-dd hh:mm:ss.zzz exactly, and the meaning comes last, unpadded, as its
// length is open.
QString Joined(const QStringList& cells, FileFormat format) {
    if (format == FileFormat::Csv) {
        QStringList fields;
        for (const QString& cell : cells) {
            fields << CsvField(cell);
        }
        return fields.join(QLatin1Char(','));
    }
    // Text: the short columns padded so the rows line up.
    return cells[Time].leftJustified(23) + QStringLiteral("  ") +
           cells[SinceRequest].rightJustified(6) + QStringLiteral("  ") +
           cells[Kind].leftJustified(6) + QStringLiteral("  ") + cells[Direction].leftJustified(5) +
           QStringLiteral("  ") + cells[Bytes].leftJustified(26) + QStringLiteral("  ") +
           cells[Meaning];
}

QStringList Cells(const TrafficLogEntry& e, bool withDate) {
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c) {
        cells << Cell(e, c, withDate);
    }
    return cells;
}

}  // namespace

QString Header(int column) {
    switch (column) {
        case Time:
            return QCoreApplication::translate("TrafficLogFormat", "Время");
        case SinceRequest:
            return QCoreApplication::translate("TrafficLogFormat", "+мс");
        case Kind:
            return QCoreApplication::translate("TrafficLogFormat", "Вид");
        case Direction:
            return QCoreApplication::translate("TrafficLogFormat", "Напр.");
        case Bytes:
            return QCoreApplication::translate("TrafficLogFormat", "Байты");
        default:
            return QCoreApplication::translate("TrafficLogFormat", "Значение");
    }
}

QString KindText(TrafficKind kind) {
    // Without a default label the compiler can warn when a new TrafficKind has no text here.
    switch (kind) {
        case TrafficKind::Request:
            return QCoreApplication::translate("TrafficLogFormat", "запрос");
        case TrafficKind::Answer:
            return QCoreApplication::translate("TrafficLogFormat", "ответ");
        case TrafficKind::Error:
            return QCoreApplication::translate("TrafficLogFormat", "ошибка");
        case TrafficKind::Port:
            return QCoreApplication::translate("TrafficLogFormat", "порт");
    }
    return QString();
}

QString Cell(const TrafficLogEntry& e, int column, bool withDate) {
    switch (column) {
        case Time:
            return QDateTime::fromMSecsSinceEpoch(e.WallMs).toString(
                withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                         : QStringLiteral("hh:mm:ss.zzz"));
        case SinceRequest:
            // A negative value means there is no time to show and leaves the cell blank; 0 still
            // reads +0.
            return e.SinceRequestMs < 0 ? QString()
                                        : QLatin1Char('+') + QString::number(e.SinceRequestMs);
        case Kind:
            return KindText(e.Kind());
        case Direction:
            switch (e.Event) {
                case TrafficEvent::Request:
                case TrafficEvent::NotSent:
                case TrafficEvent::WriteFailed:
                    return QStringLiteral("→");
                case TrafficEvent::Timeout:
                case TrafficEvent::Port:
                    return QString();
                // Every event not named above counts as incoming, ReadFailed and Collision among
                // them, so a new outgoing event needs its own label.
                default:
                    return QStringLiteral("←");
            }
        case Bytes:
            return QString::fromLatin1(HexBytes(e.Bytes).c_str());
        default:
            return MeaningText(e);
    }
}

QString MeaningText(const TrafficLogEntry& e) {
    switch (e.Event) {
        case TrafficEvent::Request:
            return e.Text.isEmpty() ? FromUtf8(FrameMeaning(e.Bytes))
                                    : FromUtf8(FrameMeaning(e.Bytes)) + QStringLiteral(" (") +
                                          Printable(e.Text) + QLatin1Char(')');
        case TrafficEvent::NotSent:
            // A closed port is the reason given when the entry brings none.
            return e.Text.isEmpty()
                       ? QCoreApplication::translate("TrafficLogFormat",
                                                     "запрос не отправлен: порт закрыт")
                       : QCoreApplication::translate("TrafficLogFormat", "запрос не отправлен: %1")
                             .arg(Printable(e.Text));
        case TrafficEvent::WriteFailed:
            return QCoreApplication::translate("TrafficLogFormat", "ошибка записи: %1")
                .arg(Printable(e.Text));
        case TrafficEvent::Received:
            return Dropped(QT_TRANSLATE_NOOP("TrafficLogFormat", "принято байт: %1"), e);
        case TrafficEvent::Accepted:
            return FromUtf8(FrameMeaning(e.Bytes)) +
                   QCoreApplication::translate("TrafficLogFormat", "; CRC верна");
        case TrafficEvent::Noise:
            return Dropped(QT_TRANSLATE_NOOP("TrafficLogFormat", "шум отброшен, байт: %1"), e);
        case TrafficEvent::BadCrc:
            return Dropped(
                QT_TRANSLATE_NOOP("TrafficLogFormat", "неверная CRC, отброшено байт: %1"), e);
        case TrafficEvent::UnknownCode:
            // The code shown is the third byte, at offset 2. The substr call throws
            // std::out_of_range on fewer than 2 bytes, so an entry with this event must carry the
            // start of its frame. Both values go into one arg call, which fills %1 and %2
            // together.
            return QCoreApplication::translate("TrafficLogFormat",
                                               "неизвестный код ответа %1, отброшено байт: %2")
                .arg(QString::fromLatin1(HexBytes(e.Bytes.substr(2, 1)).c_str()),
                     QString::number(e.Bytes.size()));
        case TrafficEvent::Overflow:
            // The 250 here, like the 300 ms of Timeout, is fixed wording and not read from the
            // entry: change it together with the limit it describes.
            return Dropped(QT_TRANSLATE_NOOP("TrafficLogFormat",
                                             "больше 250 байт без ответа, отброшено байт: %1"),
                           e);
        case TrafficEvent::ReadFailed:
            return QCoreApplication::translate("TrafficLogFormat", "ошибка чтения: %1")
                .arg(Printable(e.Text));
        case TrafficEvent::Timeout:
            return QCoreApplication::translate("TrafficLogFormat", "нет ответа за 300 мс");
        case TrafficEvent::Port:
        case TrafficEvent::Collision:
            return Printable(e.Text);
    }
    return QString();
}

// Only the end of the name counts: log.CSV gives Csv, log.csv.txt gives Text.
FileFormat FormatFor(const QString& path) {
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? FileFormat::Csv
                                                                      : FileFormat::Text;
}

// The titles go through Joined like any row, so in text files they get the same widths and stand
// over their columns.
QString HeaderLine(FileFormat format) {
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c) {
        cells << Header(c);
    }
    return Joined(cells, format);
}

QString Line(const TrafficLogEntry& entry, FileFormat format) {
    return Joined(Cells(entry, true), format);
}

// No quoting is done, so a tab or line break inside a cell would split the row; Printable keeps
// both out of reasons.
QString TabSeparated(const TrafficLogEntry& entry) {
    return Cells(entry, false).join(QLatin1Char('\t'));
}

}  // namespace TrafficLogFormat
