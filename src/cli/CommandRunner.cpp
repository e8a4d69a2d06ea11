/*
 * Runs one counterctl command over the serial line and turns what happened into an exit status.
 * ResolvePort merges the settings file with the options into a port, Run hands it to the method of
 * the chosen command, and that method sends requests through the link, either by ask for a plain
 * request and answer or in a loop led by a state object such as AddressChange, BusScan or
 * ProfileSession. Commands for several devices sweep the bus first and then work through what was
 * found. Results go to out_ and messages to err_, so the two can be redirected apart. The methods
 * share the line settings in settings_, the record collected in applied_, the message prefix in
 * stepPrefix_ and the first output error in outputError_, which Run checks last.
 */
#include "CommandRunner.h"

#include "CountCsv.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <set>

#include "AddressChange.h"
#include "CheckInput.h"
#include "CliText.h"
#include "CountCheck.h"
#include "DeviceLink.h"
#include "ExitCodes.h"
#include "Frame.h"
#include "IniFile.h"
#include "InputLines.h"
#include "LineTiming.h"
#include "ProfileFile.h"
#include "RecordsCommand.h"
#include "SettingsLocation.h"
#include "TComPort.h"
#include "TrCore.h"
#include "ValueText.h"

namespace {

// The word of a door state or counting mode; "unknown (0xNN)" for a byte without one.
std::string WordOr(const std::string& word, std::uint8_t byte) {
    // An empty word means that the byte has no name. The byte is then shown instead of being
    // dropped, so a device with an unexpected state still gives a readable result.
    return word.empty() ? "unknown (0x" + AddressText(byte) + ")" : word;
}

std::string DoorText(std::uint8_t door) {
    return WordOr(DoorStateWord(door), door);
}

std::string ModeText(std::uint8_t mode) {
    return WordOr(CountingModeWord(mode), mode);
}

// The mode's word as a message shows it, in the language of the message.
std::string ModeName(std::uint8_t mode) {
    // For messages only in the sense of this file's two paths: records are given ModeText's word
    // through Word(), messages take the one that went through ShownWord. An unknown byte passes
    // through here too, as the "unknown (0x..)" text.
    return ShownWord(ModeText(mode));
}

// tr: counterctl
const char* const kDeviceGone =
    QT_TRANSLATE_NOOP("CommandRunner", "the device is gone (unplugged, or the line hung up)");
// The value of the state field in watch's line and JSON output while the port is lost. The
// sentence for standard error is kDeviceGone, which is translated where it is used.
const char* const kDeviceGoneState = "device gone";

// What a Ctrl+C or SIGTERM found when it was let in after the device in hand was finished:
// written and notWritten name settings, "" for none.
std::string InterruptedText(const std::string& written, const std::string& notWritten) {
    // Both lists may be empty, and an empty one is shown as the word for nothing. With the
    // debounce step done and the address step not begun, the text ends in "written: debounce; not
    // written: address".
    const std::string nothing = TrCore("CommandRunner", "nothing");
    return TextArgs(
        TrCore("CommandRunner",
               "interrupted; the device in hand was finished first: written: %1; not "
               "written: %2"),
        {written.empty() ? nothing : written, notWritten.empty() ? nothing : notWritten});
}

// Whether an exchange that brought no answer heard bytes that made none (a wrong CRC, an answer
// cut short, stray bytes): several devices answering at once, or a noisy line.
bool Garbled(const ExchangeOutcome& r) {
    // A mismatch counts as garbled when no well-formed foreign answer came with it. If others
    // holds an answer, the bytes could be read and merely belonged to another request, so that
    // case stays a plain mismatch and its reason is reported instead.
    return r.garbled || (r.status == ExchangeOutcome::Status::Mismatch && r.others.empty());
}

// Holds Ctrl+C and SIGTERM off the link while one device is written: the writes in hand end within
// their time-outs, then the command sees the interrupt.
class InterruptHold {
public:
    // The hold lasts as long as the object, so the block around it decides which exchanges are
    // covered. The destructor also runs when EComPort is thrown out of an exchange, which gives
    // Ctrl+C back on the way to run's handler. Copying is deleted because a copy's destructor
    // would end the hold early.
    explicit InterruptHold(DeviceLink& link) : link_(link) { link_.HoldInterrupts(true); }
    ~InterruptHold() { link_.HoldInterrupts(false); }
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;

private:
    DeviceLink& link_;
};

}  // namespace

// Reads the port settings and the language from the file named by --config, or from the default
// place. Returns nothing and fills error only when a file named by the user cannot be read; error
// is left alone on success.
std::optional<LoadedSettings> LoadSettings(const CliOptions& options, std::string& error) {
    LoadedSettings loaded;
    loaded.path = options.config ? QString::fromStdString(*options.config) : DefaultSettingsPath();
    const TIniFile ini(QFileInfo(loaded.path).filesystemFilePath());
    // The window's rule: only a regular file of a settings file's size is read, without waiting.
    OsError why;
    // The status is asked for only with --config: a file the user named must be readable, or the
    // command would run on settings the user did not choose. A missing default file is not an
    // error here, and ReadPortSettings then works on an ini without entries.
    if (options.config && ini.Status(&why) != IniFileIo::ReadStatus::Ok) {
        error = TextArgs(TrCore("CommandRunner", "cannot read the settings file %1: %2"),
                         {*options.config, why.Reason()});
        return std::nullopt;
    }
    ReadPortSettings(ini, loaded.settings);
    loaded.language = ini.ReadValue(kCounterctlSection, "Language");
    return loaded;
}

// Works in a fixed order: the file's settings, then --port, then the line options, then the check
// of the slot, then the label for messages. Each option given on the command line replaces the
// file's value in the returned copy; nothing is written back to the file.
std::optional<ResolvedPort> ResolvePort(const CliOptions& options, std::string& error) {
    const std::optional<LoadedSettings> loaded = LoadSettings(options, error);
    if (!loaded) {
        return std::nullopt;
    }
    ResolvedPort r;
    r.configPath = loaded->path;
    r.settings = loaded->settings;

    // Decides the label at the end: a port chosen by slot is shown with slot and device, as in
    // "COM3 (DEVICE)", a device path is shown alone because its slot is just a carrier for the
    // name.
    bool throughSlot = true;
    if (options.port) {
        // Up to three digits are matched, more than the range below allows, so that COM999 is
        // refused as a port that does not exist instead of being opened as a file of that name.
        // Case does not matter: com3 is COM3. Text that does not match is taken as a device path.
        static const QRegularExpression kSlot(QStringLiteral("^COM([0-9]{1,3})$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QString port = QString::fromStdString(*options.port);
        const QRegularExpressionMatch m = kSlot.match(port);
        if (m.hasMatch()) {
            const int n = m.captured(1).toInt();
            // COM0 has to stop here, since n - 1 would give a negative slot. COM9 to COM64 pass
            // this test and are refused further down, where the message also covers a slot that
            // came from the settings file.
            if (n < 1 || n > 64) {
                error = TextArgs(
                    TrCore("CommandRunner", "there is no port %1 (COM1..COM8 name devices)"),
                    {*options.port});
                return std::nullopt;
            }
            // The slots count from zero: COM3 becomes 2, and the text for messages adds the 1
            // again.
            r.settings.Port = static_cast<TPortType>(n - 1);
        } else {
            // A device path: it takes the first slot for this run only.
            r.settings.Port = COM1;
            // The path is stored in the file system's encoding and decoded again by
            // QFile::decodeName below, so the two calls must stay a pair for names that are not
            // plain ASCII.
            r.settings.PortNames[0] = QFile::encodeName(port).toStdString();
            throughSlot = false;
        }
    }
    r.settings.BaudRate = options.baudRate.value_or(r.settings.BaudRate);
    r.settings.DataBits = options.dataBits.value_or(r.settings.DataBits);
    r.settings.ParityBits = options.parity.value_or(r.settings.ParityBits);
    r.settings.StopBits = options.stopBits.value_or(r.settings.StopBits);

    const std::string slot = "COM" + std::to_string(int(r.settings.Port) + 1);
    // Tested after the merge because the slot may come from the file as well as from --port.
    // PortNames is indexed with it right after this, so the test has to stay in front of that
    // access.
    if (r.settings.Port >= kDevicePortCount) {
        error = TextArgs(TrCore("CommandRunner",
                                "%1 names no device (only COM1..COM8 are mapped to devices; "
                                "settings file %2)"),
                         {slot, QFile::encodeName(r.configPath).toStdString()});
        return std::nullopt;
    }
    const std::string& named = r.settings.PortNames[r.settings.Port];
    // A slot without a name of its own falls back to the default device of that slot. The label is
    // built from the same choice, so messages name the device that the settings lead to.
    const QString device = named.empty() ? TComPort::DefaultDeviceName(r.settings.Port)
                                         : QFile::decodeName(QByteArray::fromStdString(named));
    r.label = throughSlot ? QString::fromStdString(slot) + QStringLiteral(" (") + device +
                                QStringLiteral(")")
                          : device;
    return r;
}

CommandRunner::CommandRunner(const CliOptions& options, DeviceLink& link, std::FILE* out,
                             std::FILE* err)
    : o_(options), link_(link), out_(out), err_(err) {}

// Wraps run so that output errors are judged in one place. The methods write their results without
// testing each write; a failure is kept in outputError_ or shows up in this last flush. It
// replaces the command's own status, so a device that answered well still gives kExitOutput when
// the result could not be written to a full disk.
int CommandRunner::Run(const ResolvedPort& port) {
    const int rc = run(port);
    if (!outputError_.Empty() || !flushOut()) {
        // The result went nowhere: that is a failure, whatever the device answered.
        fail(OutputErrorText(outputError_));
        return kExitOutput;
    }
    return rc;
}

// Copies the port into the members first, since the methods below read them for time-outs and
// messages, and setRate changes settings_ later. An EComPort thrown by any request ends here with
// one message and kExitPort, so the methods need no handlers of their own for a port that cannot
// be written.
int CommandRunner::run(const ResolvedPort& port) {
    portLabel_ = port.label;
    settings_ = port.settings;
    configPath_ = port.configPath;
    try {
        switch (o_.command) {
            case Command::Info:
                return info();
            case Command::Address:
                return readAddress();
            case Command::SetAddress:
                return setAddress(o_.newAddress, true);
            case Command::Counters:
                return counters();
            case Command::Debounce:
                return debounce();
            case Command::SetDebounce:
                return setDebounce(o_.delay, o_.mode, true);
            case Command::Sensitivity:
                return sensitivity();
            case Command::SetSensitivity:
                return setSensitivity(o_.sensitivity, true);
            case Command::Watch:
                return o_.watchAll ? watchAll() : watch();
            case Command::Scan:
                return o_.everyBaud ? scanEverySpeed() : scan();
            case Command::FindBaud:
                return findBaud();
            case Command::ResetAll:
                return resetAll();
            case Command::AssignAddresses:
                return assignAddresses();
            case Command::Check:
                return check();
            case Command::Apply:
                // Without a profile the settings come from separate options and go out as steps.
                // With one, --all sends it to every device the sweep finds alone at its address,
                // otherwise it goes to the device at --address.
                return !profile_ ? apply() : o_.all ? applyAll() : applyProfile();
            case Command::SaveProfile:
                return saveProfile();
            case Command::DiffProfile:
                return diffProfile();
            case Command::Record:
                return record();
            // A command without a case here does not use the line; it leaves the switch and ends
            // in kExitUsage.
            default:
                break;
        }
    } catch (const EComPort& e) {
        fail(TextArgs(
            TrCore("CommandRunner", "%1: cannot write to the port (the device may be gone): %2"),
            {portLabel_.toStdString(), e.Os().Reason()}));
        return kExitPort;
    }
    return kExitUsage;
}

// ---- single requests ----

int CommandRunner::info() {
    Answer a;
    // The pattern of all the single requests: ask returns zero for success and has already written
    // the message for any other status, so the caller just passes the status on. A second message
    // here would report the same failure twice.
    if (const int rc = ask(DeviceInfoRequest(o_.address), a)) {
        return rc;
    }
    // The address shown is the sender of the answer, not the one asked. With a request to the
    // broadcast address FF this is what tells the user which device replied.
    print(ResultRecord()
              .Text("address", AddressText(a.Sender))
              .Text("description", DescriptionText(a.Description)));
    return kExitOk;
}

int CommandRunner::readAddress() {
    Answer a;
    if (const int rc = ask(ReadAddressRequest(o_.address), a)) {
        return rc;
    }
    // Here the address comes out of the answer's content, since the request asks the device for
    // it; info and counters show the sender instead.
    print(ResultRecord().Text("address", AddressText(a.Address)));
    return kExitOk;
}

// changeAddress does the checks, the write and the read-back, so the record is touched only after
// the device has the new address. With report false, as apply calls it, the value is just
// collected and apply prints the record at the end.
int CommandRunner::setAddress(std::uint8_t newAddress, bool report) {
    if (const int rc = changeAddress(newAddress, AddressChange::Mode::Change)) {
        return rc;
    }
    applied_.Text("address", AddressText(newAddress));
    return written(report);
}

int CommandRunner::counters() {
    Answer a;
    // Reading and resetting are one request. With --reset the answer carries the counts from the
    // reset, so they are printed from this answer and not read again.
    if (const int rc = ask(ReadCounters(o_.address, o_.reset), a)) {
        return rc;
    }
    print(ResultRecord()
              .Text("address", AddressText(a.Sender))
              .Number("in", a.In)
              .Number("out", a.Out)
              .Word("door", DoorText(a.Door))
              .Flag("reset", o_.reset));
    return kExitOk;
}

int CommandRunner::debounce() {
    Answer a;
    if (const int rc = ask(ReadJitter(o_.address), a)) {
        return rc;
    }
    print(ResultRecord()
              .Text("address", AddressText(a.Sender))
              .Number("delay", a.JitterDelay)
              .Word("mode", ModeText(a.JitterMode)));
    return kExitOk;
}

// Delay and mode travel in one write, so a value that was not given must be known before writing.
// It is read from the device first: with a delay of 10 on the device and only --mode given, 10 is
// written back together with the new mode. The device's answer to the write is then compared with
// what was sent, and with --verify a separate read is compared too.
int CommandRunner::setDebounce(std::optional<int> delay, std::optional<std::uint8_t> mode,
                               bool report) {
    if (!delay || !mode) {
        // The value not given stays as the device has it.
        Answer current;
        if (const int rc = ask(ReadJitter(o_.address), current)) {
            return rc;
        }
        delay = delay.value_or(current.JitterDelay);
        // Any mode byte other than kModeAlways is taken as kModeDoor, so the write below carries
        // one of the two known modes even when the device reported something else.
        mode = mode.value_or(current.JitterMode == kModeAlways ? kModeAlways : kModeDoor);
    }
    Answer a;
    if (const int rc = ask(WriteJitter(o_.address, static_cast<std::uint8_t>(*delay),
                                       *mode == kModeAlways ? kModeAlways : kModeDoor),
                           a)) {
        return rc;
    }
    // how: a pattern with %1 delay, %2 mode read, %3 delay, %4 mode written.
    const auto check = [&](const Answer& got, const std::string& how) {
        // Used for the answer to the write and for the read-back, which differ just in the wording
        // passed as how. It writes the message itself and the caller chooses the status. Both
        // values must match, as they were written together.
        if (got.JitterDelay == *delay && got.JitterMode == *mode) {
            return true;
        }
        fail(TextArgs(how, {std::to_string(got.JitterDelay), ModeName(got.JitterMode),
                            std::to_string(*delay), ModeName(*mode)}));
        return false;
    };
    if (!check(a, TrCore("CommandRunner",
                         "the device answered the write with: delay %1 mode %2, but delay %3 "
                         "mode %4 was written"))) {
        return kExitVerify;
    }
    // The answer to the write shows what the device took from the request; this second request
    // asks for what it keeps. A failure of the read itself returns ask's status, a different value
    // returns kExitVerify.
    if (o_.verify) {
        Answer back;
        if (const int rc = ask(ReadJitter(o_.address), back)) {
            return rc;
        }
        if (!check(back, TrCore("CommandRunner",
                                "verification failed: the device reads back: delay %1 mode %2, "
                                "but delay %3 mode %4 was written"))) {
            return kExitVerify;
        }
    }
    // Within apply the record is shared by all steps, so a step called with report false leaves
    // the address out; there it is added by the address step.
    if (report) {
        applied_.Text("address", AddressText(a.Sender));
    }
    applied_.Number("delay", *delay).Word("mode", ModeText(*mode));
    return written(report);
}

int CommandRunner::sensitivity() {
    Answer a;
    if (const int rc = ask(ReadSensitivity(o_.address), a)) {
        return rc;
    }
    print(ResultRecord()
              .Text("address", AddressText(a.Sender))
              .Number("sensitivity", SensitivityValue(a.SensitivityByte)));
    return kExitOk;
}

// The same course as setDebounce, without the first read since there is one value. The comparisons
// go through SensitivityValue, the same conversion the sensitivity command prints with, so a
// mismatch is reported in the numbers the user knows.
int CommandRunner::setSensitivity(int value, bool report) {
    Answer a;
    if (const int rc = ask(WriteSensitivity(o_.address, static_cast<std::uint8_t>(value)), a)) {
        return rc;
    }
    if (SensitivityValue(a.SensitivityByte) != value) {
        fail(
            TextArgs(TrCore("CommandRunner",
                            "the device answered the write with sensitivity %1, but %2 was "
                            "written"),
                     {std::to_string(SensitivityValue(a.SensitivityByte)), std::to_string(value)}));
        return kExitVerify;
    }
    if (o_.verify) {
        Answer back;
        if (const int rc = ask(ReadSensitivity(o_.address), back)) {
            return rc;
        }
        if (SensitivityValue(back.SensitivityByte) != value) {
            fail(TextArgs(
                TrCore("CommandRunner",
                       "verification failed: the sensitivity reads back as %1, %2 was "
                       "written"),
                {std::to_string(SensitivityValue(back.SensitivityByte)), std::to_string(value)}));
            return kExitVerify;
        }
    }
    // Reached only after the comparisons above, so the value put into the record is the one the
    // device confirmed.
    if (report) {
        applied_.Text("address", AddressText(a.Sender));
    }
    applied_.Number("sensitivity", value);
    return written(report);
}

namespace {

// What one exchange brought, as the address change takes it: bytes that made no valid answer
// (a wrong CRC, an answer cut short, stray bytes) are a garbled answer.
AddressReply ReplyOf(const ExchangeOutcome& r) {
    // The answer stays empty unless the exchange was answered, while garbled and others are passed
    // on in either case. The state object can therefore see that a valid answer came together with
    // stray bytes or with answers of other devices.
    AddressReply reply;
    if (r.status == ExchangeOutcome::Status::Answered) {
        reply.answer = r.answer;
    }
    reply.garbled = Garbled(r);
    reply.others = r.others;
    return reply;
}

}  // namespace

// The device at --address gets newAddress only when it answers there alone and nobody answers at
// newAddress (AddressChange has the rules); Check stops before the write.
int CommandRunner::changeAddress(std::uint8_t newAddress, AddressChange::Mode mode) {
    if (newAddress == BroadcastAddress) {
        // FF is no device's address (and needs --broadcast): written as asked, without checks.
        Answer a;
        // A check has nothing to find out for this address, so it ends before anything is sent.
        if (mode == AddressChange::Mode::Check) {
            return kExitOk;
        }
        if (const int rc = ask(WriteAddress(newAddress, o_.address), a)) {
            return rc;
        }
        if (a.Address != newAddress) {
            fail(TextArgs(TrCore("CommandRunner",
                                 "the device answered the new address %1 with %2: it was not "
                                 "taken"),
                          {AddressText(newAddress), AddressText(a.Address)}));
            return kExitVerify;
        }
        Answer back;
        if (o_.verify) {
            // The read goes to the new address, because that is where the device is expected after
            // the write.
            if (const int rc = ask(ReadAddressRequest(newAddress), back)) {
                return rc;
            }
            if (back.Address != newAddress) {
                fail(TextArgs(TrCore("CommandRunner",
                                     "verification failed: the address reads back as %1, %2 was "
                                     "written"),
                              {AddressText(back.Address), AddressText(newAddress)}));
                return kExitVerify;
            }
        }
        return kExitOk;
    }
    // AddressChange decides what to ask next and when the change is over; this loop only sends its
    // requests and reports back. Nothing is judged in the loop, so a new rule belongs in that
    // class and its message in the switch below.
    AddressChange change(o_.address, newAddress, o_.verify, mode);
    // These three outlive the loop because the messages describe the last exchange: which address
    // was asked, how long it was waited for and how many attempts were made.
    ByteString request;
    int wait = 0;
    ExchangeOutcome last;
    while (!change.Ended()) {
        request = change.Request();
        wait = change.WaitMs(timeoutMs());
        last = link_.Exchange(request, wait, o_.retries);
        // A lost port and an interrupt say nothing about the devices on the line, so they end the
        // change through Failed. Passed on as a reply they would look like silence, and silence at
        // the new address is what allows the write.
        if (last.status == ExchangeOutcome::Status::PortLost) {
            change.Failed(AddressStatus::PortLost);
        } else if (last.status == ExchangeOutcome::Status::Interrupted) {
            change.Failed(AddressStatus::Interrupted);
        } else {
            change.Told(ReplyOf(last));
        }
    }
    const AddressOutcome& out = change.Outcome();
    const std::string to = AddressText(newAddress);
    // Takes the address from the request and not from --address: the last request may have gone to
    // the new address, and the message must name the one that stayed silent.
    const std::string asked = addressLabel(ByteAt(request, 1));
    const std::string attempts = last.attempts > 1
                                     ? " " + TextArgs(TrCore("CommandRunner", "(%1 attempts)"),
                                                      {std::to_string(last.attempts)})
                                     : std::string();
    const std::string noAnswer =
        TextArgs(TrCore("CommandRunner", "no answer from %1 on %2 within %3 ms"),
                 {asked, portLabel_.toStdString(), std::to_string(wait)}) +
        attempts + PassedOverText(last.others);
    switch (out.status) {
        case AddressStatus::Done:
            return kExitOk;
        case AddressStatus::OldShared:
            fail(o_.address == BroadcastAddress
                     ? TextArgs(TrCore("CommandRunner",
                                       "several devices answer at the broadcast address FF: the "
                                       "write would give all of them the address %1; nothing was "
                                       "written (give --address)"),
                                {to})
                     : TextArgs(TrCore("CommandRunner",
                                       "several devices answer at %1: the change would move all "
                                       "of them; nothing was written"),
                                {AddressText(o_.address)}));
            return kExitCollision;
        case AddressStatus::OldSilent:
            fail(noAnswer + TrCore("CommandRunner", "; nothing was written"));
            return kExitNoAnswer;
        // Two texts for one result. If the answer is device information sent from the new address,
        // its description helps the user to recognise the device. Any other taker is an answer
        // that came late, and its kind and sender are given instead.
        case AddressStatus::NewTaken:
            if (out.taker && out.taker->Kind() == AnswerKind::DeviceInfo &&
                out.taker->Sender == newAddress) {
                fail(TextArgs(TrCore("CommandRunner",
                                     "address %1 is taken: a device answers there (\"%2\"); "
                                     "nothing was written"),
                              {to, PlainText(DescriptionText(out.taker->Description))}));
            } else {
                fail(TextArgs(TrCore("CommandRunner",
                                     "address %1 is taken: a device answers there (a late %2 "
                                     "answer from address %3); nothing was written"),
                              {to, out.taker ? KindName(out.taker->Kind()) : std::string(),
                               out.taker ? AddressText(out.taker->Sender) : to}));
            }
            return kExitAddressTaken;
        case AddressStatus::NewShared:
            fail(TextArgs(TrCore("CommandRunner",
                                 "address %1 is taken: two or more devices answer there at "
                                 "once; nothing was written"),
                          {to}));
            return kExitAddressTaken;
        case AddressStatus::NotTaken:
            fail(TextArgs(TrCore("CommandRunner",
                                 "the device answered the new address %1 with %2: it was not "
                                 "taken"),
                          {to, AddressText(out.answered)}));
            return kExitVerify;
        case AddressStatus::NoAnswer:
            fail(noAnswer);
            return kExitNoAnswer;
        case AddressStatus::Garbled:
            fail(portLabel_.toStdString() + ": " + garbledText(ByteAt(request, 1)) + attempts);
            return kExitMismatch;
        case AddressStatus::VerifyFailed:
            fail(TextArgs(TrCore("CommandRunner",
                                 "verification failed: the address reads back as %1, %2 was "
                                 "written"),
                          {AddressText(out.answered), to}));
            return kExitVerify;
        // More than one device at the new address after the write is reported as a collision, not
        // as a failed verification, so a script can tell it from an address that was not taken.
        case AddressStatus::VerifyShared:
            fail(TrCore("CommandRunner", "verification failed: ") + garbledText(newAddress));
            return kExitCollision;
        case AddressStatus::PortLost:
            fail(deviceGone());
            return kExitPort;
        case AddressStatus::Interrupted:
        case AddressStatus::Running:
            break;
    }
    fail(TrCore("CommandRunner", "interrupted"));
    return kExitInterrupted;
}

// ---- several requests ----

int CommandRunner::apply() {
    struct Step {
        const char* name;
        std::function<int()> run;
    };
    // Collects just the settings that were given, so the numbers in the messages count real steps:
    // with sensitivity and address given, the address is step 2 of 2. The steps are called with
    // report false and leave their values in applied_.
    std::vector<Step> steps;
    if (o_.applyDebounce || o_.mode) {
        steps.push_back(
            {"debounce", [this] { return setDebounce(o_.applyDebounce, o_.mode, false); }});
    }
    if (o_.applySensitivity) {
        steps.push_back(
            {"sensitivity", [this] { return setSensitivity(*o_.applySensitivity, false); }});
    }
    // The address comes last. The other steps send to --address, and the device would no longer
    // answer there once it has moved.
    if (o_.applyAddress) {
        steps.push_back({"address", [this] { return setAddress(*o_.applyAddress, false); }});
    }
    // The steps are one device's settings: an interrupt waits until they are all sent.
    InterruptHold hold(link_);
    std::size_t done = 0;
    int rc = kExitOk;
    // Stops after the first failure. The increment still runs for the failed step, so done is the
    // number of steps tried, not of those that succeeded; the interrupt text below depends on
    // this.
    for (; done < steps.size() && rc == kExitOk; ++done) {
        // Set before the step runs, because fail puts it in front of whatever message the step
        // writes: "apply: step 2 of 3 (sensitivity) failed: ...". It is cleared after the loop so
        // that later messages stand without it.
        stepPrefix_ = TextArgs(TrCore("CommandRunner", "apply: step %1 of %2 (%3) failed: "),
                               {std::to_string(done + 1), std::to_string(steps.size()),
                                TrCore("ResultRecord", steps[done].name)});
        rc = steps[done].run();
    }
    stepPrefix_.clear();
    if (rc == kExitOk) {
        // One record for all steps, printed only when each of them succeeded. After a failure the
        // messages alone tell how far it got.
        written(true);
    }
    if (!link_.InterruptNoted()) {
        return rc;
    }
    // What the interrupt found done: the steps that succeeded, and the rest.
    std::string took;
    std::string left;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Sorts each step into one of two lists. With three steps and the second failed, done is
        // 2: step 1 passes the first test (1 < 2), step 2 is equal to done but rc is not kExitOk,
        // so it goes to the steps not written, and step 3 follows it there.
        std::string& list = i + 1 < done || (i + 1 == done && rc == kExitOk) ? took : left;
        list += (list.empty() ? "" : ", ") + TrCore("ResultRecord", steps[i].name);
    }
    fail(InterruptedText(took, left));
    // A step that failed keeps its own status, as it says more than the interrupt that arrived
    // during the same device.
    return rc == kExitOk ? kExitInterrupted : rc;
}

int CommandRunner::watch() {
    // Built once and sent for each poll, without the reset flag, so watching leaves the counters
    // as they are.
    const ByteString request = ReadCounters(o_.address, false);
    QElapsedTimer clock;
    clock.start();
    long long firstOfRun = 0;  // the poll the clock counts from (it starts again after a loss)
    int lastFailure = kExitOk;
    const bool csv = o_.watchFormat == WatchFormat::Csv;
    // CSV is the counting check's layout: a row per poll, a missed poll and a loss as events.
    const auto csvRow = [this](const CountCsvRow& row) {
        std::fputs(CountCsvLine(row).c_str(), out_);
        flushOut();
    };
    const auto csvEvent = [&csvRow](const std::string& time, CountEvent event) {
        CountCsvRow row;
        row.time = time;
        row.events = {event};
        csvRow(row);
    };
    const auto output = [this](const ResultRecord& record) {
        std::fputs(
            o_.watchFormat == WatchFormat::Json ? record.Json().c_str() : record.Line().c_str(),
            out_);
        flushOut();
    };
    if (csv) {
        std::fputs(CountCsvHeader().c_str(), out_);
        flushOut();
    }
    // Polls whose rows cannot be written are not made: the first failed row ends watch.
    for (long long n = 0; (o_.count == 0 || n < o_.count) && outputError_.Empty();) {
        if (link_.Lost()) {
            // Hours of logging outlive an unplug: say so once, wait for the same device, go on.
            const std::string time = UtcNow(UtcPrecision::Milliseconds);
            fail(time + " " +
                 TextArgs(TrCore("CommandRunner", "%1; waiting for it to come back"),
                          {deviceGone()}));
            if (csv) {
                csvEvent(time, CountEvent::PortLost);
            } else {
                output(ResultRecord().Text("time", time).Word("state", kDeviceGoneState));
            }
            // False means that the wait ended without the device, and watch ends with it. The
            // return at the bottom then tells an interrupt from other endings.
            if (!link_.WaitForDevice()) {
                break;
            }
            // The schedule starts afresh here. Counted from the old start, all polls that fell
            // into the outage would be overdue and would be sent one after the other without a
            // pause.
            clock.restart();
            firstOfRun = n;
        }
        if (n > firstOfRun) {
            // The due time is counted from the start of the run, not from the previous poll, so
            // the time taken by exchanges does not add up. With an interval of 1000 ms the third
            // poll is due at 2000 ms; if the second one ended at 1080 ms, the wait is 920 ms. An
            // overdue poll is made at once.
            const qint64 due = (n - firstOfRun) * static_cast<qint64>(o_.intervalMs);
            const qint64 wait = due - clock.elapsed();
            if (wait > 0 && !link_.Pause(static_cast<int>(wait))) {
                if (link_.Interrupted()) {
                    break;
                }
                continue;  // lost while pausing
            }
        }
        // Taken before the request, so the row bears the time the poll was started, not the time
        // after retries and time-outs.
        const std::string time = UtcNow(UtcPrecision::Milliseconds);
        const ExchangeOutcome r = link_.Exchange(request, timeoutMs(), o_.retries);
        if (r.status == ExchangeOutcome::Status::Interrupted) {
            break;
        }
        if (r.status == ExchangeOutcome::Status::PortLost) {
            continue;  // the poll is made again when the device is back
        }
        ++n;
        if (r.status != ExchangeOutcome::Status::Answered) {
            // Bytes that made no valid answer: several devices answering, or a noisy line.
            const bool garbled = Garbled(r);
            // The formats differ here. CSV gets a row for each missed poll, silent or garbled,
            // while line and JSON output get a record for a garbled one only; a silent poll, or a
            // readable answer to something else, is then reported on standard error alone.
            if (csv) {
                csvEvent(time, garbled ? CountEvent::Garbled : CountEvent::NoAnswer);
            } else if (garbled) {
                output(ResultRecord()
                           .Text("time", time)
                           .Text("address", AddressText(o_.address))
                           .Word("state", CountEventWord(CountEvent::Garbled)));
            }
            // Later good polls do not clear this value, so one failure among many polls still
            // shows in the exit status of a run with --count.
            lastFailure =
                r.status == ExchangeOutcome::Status::NoAnswer ? kExitNoAnswer : kExitMismatch;
            // The garbled text goes first because such an exchange can have either status. What is
            // left is silence, with the time waited, or a readable answer to another request, for
            // which the link gives the reason.
            fail(time + " " +
                 (garbled ? garbledText(o_.address)
                  : r.status == ExchangeOutcome::Status::NoAnswer
                      ? TextArgs(TrCore("CommandRunner", "no answer from %1 within %2 ms"),
                                 {addressLabel(o_.address), std::to_string(timeoutMs())}) +
                            PassedOverText(r.others)
                      : r.reason));
            continue;
        }
        const Answer& a = r.answer;
        if (csv) {
            CountCsvRow row;
            row.time = time;
            row.in = a.In;
            row.out = a.Out;
            row.door = a.Door;
            csvRow(row);
        } else {
            output(ResultRecord()
                       .Text("time", time)
                       .Text("address", AddressText(a.Sender))
                       .Number("in", a.In)
                       .Number("out", a.Out)
                       .Word("door", DoorText(a.Door)));
        }
    }
    // Ctrl+C or SIGTERM is the normal end of watch, also after failed polls; --count ends with
    // the status of the last failed poll.
    return link_.Interrupted() ? kExitOk : lastFailure;
}

// Sweeps the address range once, keeps the devices that answered alone and polls those in rounds.
// The list stays as the sweep found it: a device connected later is not picked up, and one that
// falls silent stays in the rounds and is reported there.
int CommandRunner::watchAll() {
    BusScan bus;
    int scanWaitMs = 0;
    if (const int rc = sweep(bus, scanWaitMs)) {
        return rc;
    }
    std::vector<std::uint8_t> devices;
    for (const BusDevice& d : bus.Devices()) {
        // An address shared by several devices would bring garbled answers in each round, so it is
        // named once and left out. The other devices are still watched.
        if (d.result == BusResult::Collision) {
            fail(TextArgs(TrCore("CommandRunner",
                                 "address %1: more than one device answers (their answers "
                                 "collide); not polled"),
                          {AddressText(d.address)}));
        } else {
            devices.push_back(d.address);
        }
    }
    if (devices.empty()) {
        fail(TrCore("CommandRunner", "watch --all: no device found to poll"));
        return kExitNoAnswer;
    }
    const bool csv = o_.watchFormat == WatchFormat::Csv;
    const auto output = [this, csv](const std::string& time, std::uint8_t address, const Answer* a,
                                    const char* state) {
        if (csv) {
            // Both kinds of row fill the six columns of the header. An answer gives
            // "TIME,05,12,9,DOOR," with an empty last column, a missed poll gives
            // "TIME,05,,,,STATE" with the counts and the door empty.
            std::string line = time + "," + AddressText(address) + ",";
            line += a ? std::to_string(a->In) + "," + std::to_string(a->Out) + "," +
                            DoorText(a->Door) + ","
                      : std::string(",,,") + state;
            std::fputs((line + "\n").c_str(), out_);
        } else {
            const ResultRecord record = pollRecord(time, address, a, state);
            std::fputs(
                o_.watchFormat == WatchFormat::Json ? record.Json().c_str() : record.Line().c_str(),
                out_);
        }
        flushOut();
    };
    if (csv) {
        std::fputs("time,address,in,out,door,events\n", out_);
        flushOut();
    }
    int lastFailure = kExitOk;
    RoundHooks hooks;
    // Called for each finished exchange, with the position in devices rather than the address. The
    // lambda refers to locals of this method, which is fine because pollRounds returns before they
    // end.
    hooks.polled = [&](std::size_t device, const std::string& time, const ExchangeOutcome& r) {
        if (r.status == ExchangeOutcome::Status::Answered) {
            output(time, devices[device], &r.answer, nullptr);
        } else {
            const bool garbled = Garbled(r);
            output(time, devices[device], nullptr,
                   CountEventWord(garbled ? CountEvent::Garbled : CountEvent::NoAnswer));
            lastFailure = garbled ? kExitMismatch : kExitNoAnswer;
        }
    };
    hooks.slowText = TrCore("CommandRunner",
                            "watch --all: a round of %1 devices takes %2 ms on this line, "
                            "more than the interval of %3 ms: the rounds follow one another "
                            "without a pause");
    pollRounds(devices, hooks);
    // Ctrl+C is the normal end of watch
    return link_.Interrupted() ? kExitOk : lastFailure;
}

// Shared by watch --all and check so that both print polls alike. Either a points to the answer
// and state is not read, or a is null and state must be a word; the two callers keep to that.
ResultRecord CommandRunner::pollRecord(const std::string& time, std::uint8_t address,
                                       const Answer* a, const char* state) {
    ResultRecord record;
    record.Text("time", time).Text("address", AddressText(address));
    if (a) {
        record.Number("in", a->In).Number("out", a->Out).Word("door", DoorText(a->Door));
    } else {
        record.Word("state", state);
    }
    return record;
}

// Polls all devices in turn, round after round, until --count rounds are done, an interrupt comes,
// the wait for a lost device fails or output can no longer be written. The caller's part is in the
// hooks: between, lost and back may be left empty and are tested first, but polled is called
// without a test and has to be set. The results of a round are handed out as they come, not when
// the round is complete.
void CommandRunner::pollRounds(const std::vector<std::uint8_t>& devices, const RoundHooks& hooks) {
    // A round's wait in steps this short when something is to be done meanwhile.
    constexpr qint64 kStepMs = 50;
    const auto between = [&hooks] {
        if (hooks.between) {
            hooks.between();
        }
    };
    QElapsedTimer clock;
    clock.start();
    qint64 roundStart = 0;
    bool slowSaid = false;
    // As in watch, the round is counted in the body, once all its devices have been asked. A round
    // broken off by a lost port is therefore made again and does not use up one of the --count
    // rounds.
    for (long long round = 0; (o_.count == 0 || round < o_.count) && outputError_.Empty();) {
        between();
        // Looked at before the pause, so a loss noticed during the last round or while pausing is
        // told and waited out here, in one place. Both continue statements below lead back to it.
        if (link_.Lost()) {
            const std::string time = UtcNow(UtcPrecision::Milliseconds);
            fail(time + " " +
                 TextArgs(TrCore("CommandRunner", "%1; waiting for it to come back"),
                          {deviceGone()}));
            if (hooks.lost) {
                hooks.lost(time);
            }
            if (!link_.WaitForDevice()) {
                break;
            }
            if (hooks.back) {
                hooks.back(UtcNow(UtcPrecision::Milliseconds));
            }
        }
        // The first round starts at once. Later ones are due one interval after the start of the
        // round before: with 1000 ms and a round that took 300 ms, 700 ms are left to wait.
        if (round > 0) {
            bool paused = true;
            // The rest is worked out from the clock again after each step, so the time spent in
            // the between hook is part of the wait and does not lengthen it.
            for (qint64 wait = roundStart + o_.intervalMs - clock.elapsed(); wait > 0 && paused;
                 wait = roundStart + o_.intervalMs - clock.elapsed()) {
                // With a between hook the wait is cut into steps of at most 50 ms, which is how
                // soon the hook sees new input during a pause. Without one the whole wait is a
                // single call.
                paused =
                    link_.Pause(static_cast<int>(hooks.between ? std::min(wait, kStepMs) : wait));
                between();
            }
            if (!paused) {
                if (link_.Interrupted()) {
                    break;
                }
                continue;  // lost while pausing
            }
        }
        // The real start is kept, not the planned one. A round that ran over its interval moves
        // the following ones back, and there is no burst to catch up, unlike in watch, where the
        // polls keep to a fixed schedule.
        roundStart = clock.elapsed();
        bool lost = false;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (i > 0) {
                between();
            }
            const std::string time = UtcNow(UtcPrecision::Milliseconds);
            const ExchangeOutcome r =
                link_.Exchange(ReadCounters(devices[i], false), timeoutMs(), o_.retries);
            if (r.status == ExchangeOutcome::Status::Interrupted) {
                return;
            }
            if (r.status == ExchangeOutcome::Status::PortLost) {
                // The devices asked before the loss have already been passed to polled in this
                // round. They are asked again when the round is repeated, so their output can show
                // two polls for one counted round.
                lost = true;
                break;
            }
            hooks.polled(i, time, r);
        }
        if (lost) {
            continue;  // the round is made again when the device is back
        }
        ++round;
        const qint64 took = clock.elapsed() - roundStart;
        // Said once in a run, at the first round that is too long. With 20 devices and a round of
        // 1400 ms at an interval of 1000 ms the message gives exactly these three numbers.
        if (took > o_.intervalMs && !slowSaid) {
            slowSaid = true;
            fail(TextArgs(hooks.slowText, {std::to_string(devices.size()), std::to_string(took),
                                           std::to_string(o_.intervalMs)}));
        }
    }
}

// Compares counts made by hand with the counts of the devices. Polls and typed lines are handled
// in turn in this one loop: pollRounds makes the polls and calls takeInput in between, and both
// feed the CountCheck of the door in question with times from the same clock. At the end the
// report is made from these objects.
int CommandRunner::check() {
    const std::vector<std::uint8_t>& addresses = o_.addresses;
    // One entry for each address, in the same order, so one index serves for doors, for addresses
    // and for the position that pollRounds gives to its hook. The size is not changed afterwards.
    std::vector<CountCheck> doors(addresses.size());
    // An undo takes back the latest press on any door, so the order across the doors has to be
    // kept here. After an "in" at door 1 and an "out" at door 2, the first undo is for door 2 and
    // the next for door 1.
    std::vector<std::size_t> presses;  // the door of each count by hand standing, oldest first
    const bool csv = o_.watchFormat == WatchFormat::Csv;
    QElapsedTimer clock;
    const auto now = [&clock] { return static_cast<std::int64_t>(clock.elapsed()); };
    const auto put = [this](const std::string& text) {
        std::fputs(text.c_str(), out_);
        flushOut();
    };
    const auto record = [&](const ResultRecord& r) {
        put(o_.watchFormat == WatchFormat::Json ? r.Json() : r.Line());
    };
    // A row of the CSV: of a door (its hand counts beside), or of the whole check.
    const auto csvRow = [&](const std::string& time, std::optional<std::size_t> door,
                            const Answer* a, const std::vector<CountEvent>& events) {
        CountCsvRow row;
        row.time = time;
        // The hand counts are those standing when the row is written, so a row for a poll also
        // shows how far the manual count had got. Rows for the whole check have neither these
        // counts nor an address.
        if (door) {
            row.manualIn = doors[*door].ManualIn();
            row.manualOut = doors[*door].ManualOut();
        }
        if (a) {
            row.in = a->In;
            row.out = a->Out;
            row.door = a->Door;
        }
        row.events = events;
        put(CountCsvLine(row, door ? std::optional<std::uint8_t>(addresses[*door]) : std::nullopt));
    };
    // A count by hand or its undo, as it is taken.
    const auto pressed = [&](std::size_t door, CountEvent event) {
        const std::string time = UtcNow(UtcPrecision::Milliseconds);
        if (csv) {
            csvRow(time, door, nullptr, {event});
        } else {
            record(ResultRecord()
                       .Text("time", time)
                       .Text("address", AddressText(addresses[door]))
                       .Word("event", CountEventWord(event))
                       .Number("manual_in", doors[door].ManualIn())
                       .Number("manual_out", doors[door].ManualOut()));
        }
    };
    InputLines input;
    const auto takeInput = [&] {
        // Takes the lines that have come in and works through them in order. A line that cannot be
        // read is reported and skipped, so a typing mistake does not end a running check. The time
        // of a count is the moment it is taken here, which is why this is called often.
        for (const std::string& line : input.Take()) {
            const TallyLine t = ReadTallyLine(line, addresses);
            switch (t.kind) {
                case TallyLine::Kind::Blank:
                    break;
                case TallyLine::Kind::Bad:
                    fail(TextArgs(TrCore("CommandRunner", "check: line ignored: %1"), {t.error}));
                    break;
                case TallyLine::Kind::In:
                case TallyLine::Kind::Out: {
                    const bool in = t.kind == TallyLine::Kind::In;
                    // The count is added first and printed after it, since pressed reads the
                    // totals from the same object. In the other order each row would be one count
                    // behind.
                    doors[t.door].AddManual(in, now());
                    presses.push_back(t.door);
                    pressed(t.door, in ? CountEvent::ManualIn : CountEvent::ManualOut);
                    break;
                }
                case TallyLine::Kind::Undo:
                    if (presses.empty()) {
                        fail(TrCore("CommandRunner",
                                    "check: undo ignored: no count by hand is standing"));
                    } else {
                        // The press is removed from the list before the door is asked to undo it,
                        // so it is used up whatever Undo returns. A row is written only when Undo
                        // names an event.
                        const std::size_t door = presses.back();
                        presses.pop_back();
                        if (const std::optional<CountEvent> undone = doors[door].Undo()) {
                            pressed(door, *undone);
                        }
                    }
                    break;
            }
        }
    };

    // Has to come before anything that calls now(), because the elapsed time of a QElapsedTimer
    // that was not started is undefined.
    clock.start();
    if (csv) {
        put(CountCsvHeader(true));
        csvRow(UtcNow(UtcPrecision::Milliseconds), std::nullopt, nullptr, {CountEvent::Start});
    }
    input.Start();
    RoundHooks hooks;
    hooks.polled = [&](std::size_t door, const std::string& time, const ExchangeOutcome& r) {
        if (r.status == ExchangeOutcome::Status::Answered) {
            const Answer& a = r.answer;
            // AddAnswer stores the sample and returns what it noticed in it. Those events go into
            // the CSV row; the other formats show the poll alone.
            const std::vector<CountEvent> events =
                doors[door].AddAnswer(now(), a.In, a.Out, a.Door);
            if (csv) {
                csvRow(time, door, &a, events);
            } else {
                record(pollRecord(time, addresses[door], &a, nullptr));
            }
            return;
        }
        const CountEvent event = Garbled(r) ? CountEvent::Garbled : CountEvent::NoAnswer;
        if (csv) {
            csvRow(time, door, nullptr, {event});
        } else {
            record(pollRecord(time, addresses[door], nullptr, CountEventWord(event)));
        }
    };
    // Setting this hook also makes pollRounds wait in short steps, so typed counts are taken
    // during the pauses as well as between two doors.
    hooks.between = takeInput;
    hooks.lost = [&](const std::string& time) {
        // All doors hang on the one port, so its loss is noted for each of them, whichever door
        // was being asked.
        for (CountCheck& d : doors) {
            d.NoteLost(now());
        }
        if (csv) {
            csvRow(time, std::nullopt, nullptr, {CountEvent::PortLost});
        }
    };
    hooks.back = [&](const std::string& time) {
        if (csv) {
            csvRow(time, std::nullopt, nullptr, {CountEvent::PortBack});
        }
    };
    hooks.slowText = TrCore("CommandRunner",
                            "check: a round of %1 doors takes %2 ms on this line, more than the "
                            "interval of %3 ms: the rounds follow one another without a pause");
    // Returns for a finished count as well as for Ctrl+C, and the rest of the method runs in both
    // cases: an interrupt is the usual way to end a check and still gives the report.
    pollRounds(addresses, hooks);
    takeInput();  // what was typed while the last round was made
    if (csv) {
        csvRow(UtcNow(UtcPrecision::Milliseconds), std::nullopt, nullptr, {CountEvent::Stop});
    }

    // Holds pointers into doors, which stay valid because that vector no longer changes its size.
    std::vector<const CountCheck*> checked;
    for (const CountCheck& d : doors) {
        checked.push_back(&d);
    }
    const std::vector<ResultRecord> report = CheckReport(checked, addresses);
    // The place of the report depends on the format. JSON and plain text go to standard output
    // after the polls, the plain one set off by an empty line. With CSV it goes to standard error,
    // so that a redirected table contains rows of one layout and nothing else.
    if (o_.watchFormat == WatchFormat::Json) {
        put(CheckReportJson(report));
    } else if (csv) {
        std::fputs(CheckReportText(report).c_str(), err_);
    } else {
        put("\n" + CheckReportText(report));
    }
    int rc = kExitOk;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        // The exit status tells whether each door answered at least once, not whether the counts
        // agree: a difference is found in the report. One silent door is enough for kExitNoAnswer,
        // and each silent door gets its own message.
        if (doors[i].Samples().empty()) {
            fail(TextArgs(TrCore("CommandRunner", "check: door %1 (address %2) never answered"),
                          {std::to_string(i + 1), AddressText(addresses[i])}));
            rc = kExitNoAnswer;
        }
    }
    return rc;
}

// Asks each address from --from to --to and leaves the result in scan. The commands for several
// devices begin with it. It returns zero when the range was gone through, also when nobody
// answered or addresses collided, so the caller has to judge what was found. The callbacks may be
// left out by callers that look at the list afterwards.
int CommandRunner::sweep(BusScan& scan, int& waitMs,
                         const std::function<void(const BusDevice&)>& onFound,
                         const std::function<void(std::uint8_t)>& onCollision) {
    // The wait is worked out from the line settings unless a time-out was given, because most
    // addresses of a range are usually empty and each costs a full wait. It is handed back so that
    // scan can name it in its summary.
    waitMs = o_.timeoutMs.value_or(BusScan::TimeoutMs(settings_.BaudRate, settings_.DataBits,
                                                      settings_.ParityBits, settings_.StopBits));
    scan = BusScan(o_.from, o_.to, false);
    // Each device or collision is told as soon as the scan has it: a late description, while a
    // later address is asked or after the last one, names its device then.
    std::set<std::uint8_t> told;
    const auto tell = [&] {
        for (const BusDevice& d : scan.Devices()) {
            // The whole list is gone through after each step, and the set keeps an address from
            // being passed on twice. It is passed on with the result it has at that moment.
            if (!told.insert(d.address).second) {
                continue;
            }
            if (d.result == BusResult::Found && onFound) {
                onFound(d);
            } else if (d.result == BusResult::Collision && onCollision) {
                onCollision(d.address);
            }
        }
    };
    const auto late = [&](const std::vector<Answer>& others) {
        for (const Answer& other : others) {
            // Entered one at a time and told after each, so that the lines appear in the order in
            // which the late answers came.
            scan.Late(other);
            tell();
        }
    };
    while (!scan.Finished()) {
        const std::uint8_t a = scan.Current();
        const ExchangeOutcome r = link_.Exchange(scan.NextRequest(), waitMs, o_.retries);
        if (r.status == ExchangeOutcome::Status::Interrupted) {
            fail(TextArgs(TrCore("CommandRunner", "scan interrupted at address %1"),
                          {AddressText(a)}));
            return kExitInterrupted;
        }
        if (r.status == ExchangeOutcome::Status::PortLost) {
            fail(deviceGone());
            return kExitPort;
        }
        // Answers to earlier addresses may arrive while this one is being asked. They are entered
        // first, before the result of the present address.
        late(r.others);
        // An answer alone is not enough: scan.Answers decides whether it belongs to the address
        // being asked. One that does not is treated like no answer from this address, unless the
        // line was garbled as well.
        if (r.status == ExchangeOutcome::Status::Answered && scan.Answers(r.answer)) {
            scan.Answered(r.answer);
        } else if (r.garbled) {
            scan.Garbled();  // several drivers on the line at once
        } else {
            scan.Silent();
        }
        tell();
    }
    // The last addresses' late answers, waited for as long as any other answer (not the scan's
    // short wait).
    const ExchangeOutcome tail = link_.Listen(std::min(timeoutMs(), 1000));
    if (tail.status == ExchangeOutcome::Status::Interrupted) {
        fail(TextArgs(TrCore("CommandRunner", "scan interrupted at address %1"),
                      {AddressText(o_.to)}));
        return kExitInterrupted;
    }
    // The last late answers can still add devices and call the callbacks, so callers may rely on
    // the list only after sweep has returned.
    late(tail.others);
    return kExitOk;
}

namespace {

std::string BaudText(TBaudRate rate) {
    return std::to_string(BaudRateValue(rate).value_or(0));
}

}  // namespace

// Changes the speed in the settings and on the link together. The waits, the speed column and the
// baud field are taken from settings_, so changing the link alone would make them describe another
// speed than the one in use.
void CommandRunner::setRate(TBaudRate rate) {
    settings_.BaudRate = rate;
    link_.SetBaudRate(rate);
}

// Prints devices and collisions as the sweep finds them, then a summary on standard error. Besides
// the scan command, scanEverySpeed calls it once for each speed where something was heard;
// settings_ then holds that speed, and o_.everyBaud adds it to the lines.
int CommandRunner::scan() {
    QElapsedTimer clock;
    clock.start();
    BusScan bus;
    int waitMs = 0;
    // With --baud all each device's line names the speed it answered at.
    const auto speed = [this](ResultRecord record) {
        return o_.everyBaud ? record.Number("baud", BaudRateValue(settings_.BaudRate).value_or(0))
                            : record;
    };
    // Set up before the sweep, which does not change the speed, so all lines of one scan carry the
    // same column. It is empty without --baud all, and the lines then have just address and
    // description.
    const std::string speedColumn = o_.everyBaud ? "  " + BaudText(settings_.BaudRate) : "";
    const auto report = [&](const BusDevice& d) {
        const std::string description = DescriptionText(d.description);
        const ResultRecord record = speed(ResultRecord()
                                              .Text("address", AddressText(d.address))
                                              .Text("description", description));
        if (o_.json) {
            std::fputs(record.Json().c_str(), out_);
        } else {
            std::fprintf(out_, "%s%s  %s\n", AddressText(d.address).c_str(), speedColumn.c_str(),
                         PlainText(description).c_str());
        }
        flushOut();
    };
    const auto collide = [&](std::uint8_t address) {
        if (o_.json) {
            std::fputs(
                speed(ResultRecord().Text("address", AddressText(address)).Flag("collision", true))
                    .Json()
                    .c_str(),
                out_);
        } else {
            std::fprintf(out_, "%s%s  %s\n", AddressText(address).c_str(), speedColumn.c_str(),
                         TrCore("CommandRunner",
                                "two or more devices answer at this address (garbled answers)")
                             .c_str());
        }
        flushOut();
    };
    if (const int rc = sweep(bus, waitMs, report, collide)) {
        return rc;
    }
    char seconds[32];
    // One decimal is enough for a summary: 12340 ms is shown as 12.3 s.
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(clock.elapsed()) / 1000.0);
    // %7, the collisions, only where there were any.
    const std::string pattern =
        bus.CollisionCount() == 0
            ? TrCore("CommandRunner",
                     "scan: %1 of %2 addresses answered (%3..%4, time-out %5 ms, %6 s)")
            : TrCore("CommandRunner",
                     "scan: %1 of %2 addresses answered, %7 of them by several devices at once "
                     "(%3..%4, time-out %5 ms, %6 s)");
    // All seven values are passed whichever pattern was chosen; the pattern without collisions has
    // no place for the last one. The first number is the size of the whole list, so addresses with
    // a collision count as answered.
    std::string summary =
        TextArgs(pattern, {std::to_string(bus.Devices().size()), std::to_string(bus.Done()),
                           AddressText(o_.from), AddressText(o_.to), std::to_string(waitMs),
                           seconds, std::to_string(bus.CollisionCount())});
    if (o_.everyBaud) {
        summary = TextArgs(TrCore("CommandRunner", "%1 bit/s: %2"),
                           {BaudText(settings_.BaudRate), summary});
    }
    std::fprintf(err_, "%s\n", summary.c_str());
    // A collision goes before the devices found: a scan with five good devices and one shared
    // address still ends with kExitCollision, because the list of devices is then not complete.
    if (bus.CollisionCount() != 0) {
        return kExitCollision;
    }
    return bus.FoundCount() == 0 ? kExitNoAnswer : kExitOk;
}

int CommandRunner::scanEverySpeed() {
    QElapsedTimer clock;
    clock.start();
    int rc = kExitNoAnswer;
    int speedsWithDevices = 0;
    for (const TBaudRate rate : BaudSearch::Order()) {
        setRate(rate);
        // Only devices of this speed understand a request sent at it; a broadcast reaches every
        // one of them, so a speed where nothing at all comes back has none and is not swept.
        const int waitMs = o_.timeoutMs.value_or(
            BusScan::TimeoutMs(rate, settings_.DataBits, settings_.ParityBits, settings_.StopBits));
        // Sent once, without retries, since it is repeated at each speed and serves only to find
        // out whether anything is there.
        const ExchangeOutcome probe =
            link_.Exchange(DeviceInfoRequest(BroadcastAddress), waitMs, 0);
        if (probe.status == ExchangeOutcome::Status::Interrupted) {
            fail(TextArgs(TrCore("CommandRunner", "scan interrupted at %1 bit/s"),
                          {BaudText(rate)}));
            return kExitInterrupted;
        }
        if (probe.status == ExchangeOutcome::Status::PortLost) {
            fail(deviceGone());
            return kExitPort;
        }
        // A valid answer is not needed. Several devices replying to the broadcast at once bring
        // garbage, and that is just as good a sign that the sweep is worth its time. Complete
        // silence passes on to the next speed.
        if (probe.status != ExchangeOutcome::Status::Answered && !probe.garbled &&
            probe.others.empty()) {
            continue;
        }
        ++speedsWithDevices;
        const int speedRc = scan();
        // After these endings the next speed would meet the same trouble or go against the user's
        // interrupt. The other statuses describe just this speed and are combined below.
        if (speedRc == kExitInterrupted || speedRc == kExitPort || speedRc == kExitOutput) {
            return speedRc;
        }
        // A collision anywhere is the result; else one speed with devices is enough for 0.
        if (speedRc == kExitCollision || rc == kExitCollision) {
            rc = kExitCollision;
        } else if (speedRc == kExitOk) {
            rc = kExitOk;
        }
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(clock.elapsed()) / 1000.0);
    std::fprintf(
        err_, "%s\n",
        TextArgs(TrCore("CommandRunner", "scan: devices answered at %1 of %2 line speeds (%3 s)"),
                 {std::to_string(speedsWithDevices), std::to_string(kBaudRateCount), seconds})
            .c_str());
    return rc;
}

// Tries one speed after another until BaudSearch is finished, starting from the speed in the
// settings. Each outcome must be reported to the search, since that is what moves it on; the two
// ways out of the loop with a return are an interrupt and a lost port.
int CommandRunner::findBaud() {
    QElapsedTimer clock;
    clock.start();
    BaudSearch search(o_.address, settings_.BaudRate);
    while (!search.Finished()) {
        // NextRate is dereferenced without a test, which holds because the loop runs only while
        // the search is not finished.
        const TBaudRate rate = *search.NextRate();
        setRate(rate);
        const int waitMs = o_.timeoutMs.value_or(
            BusScan::TimeoutMs(rate, settings_.DataBits, settings_.ParityBits, settings_.StopBits));
        const ExchangeOutcome r = link_.Exchange(search.NextRequest(), waitMs, o_.retries);
        if (r.status == ExchangeOutcome::Status::Interrupted) {
            fail(TextArgs(TrCore("CommandRunner", "find-baud interrupted at %1 bit/s"),
                          {BaudText(rate)}));
            return kExitInterrupted;
        }
        if (r.status == ExchangeOutcome::Status::PortLost) {
            fail(deviceGone());
            return kExitPort;
        }
        // An answer is checked by the search before it counts. Anything else that was heard is
        // kept as garbled, which does not end the search: a wrong speed can turn good bytes into
        // garbage, and the right one may still come.
        if (r.status == ExchangeOutcome::Status::Answered && search.Answers(r.answer)) {
            search.Answered(r.answer);
        } else if (r.garbled || r.status == ExchangeOutcome::Status::Mismatch ||
                   !r.others.empty()) {
            search.Garbled();
        } else {
            search.Silent();
        }
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(clock.elapsed()) / 1000.0);
    // Printed whether or not the speed was found. When the search failed these lines are the hint
    // that something is connected after all.
    for (const TBaudRate rate : search.GarbledRates()) {
        std::fprintf(err_, "%s\n",
                     TextArgs(TrCore("CommandRunner",
                                     "find-baud: at %1 bit/s bytes came but no valid answer "
                                     "(another speed read as garbage, or several devices at "
                                     "once)"),
                              {BaudText(rate)})
                         .c_str());
    }
    if (!search.Found()) {
        fail(TextArgs(TrCore("CommandRunner",
                             "find-baud: no answer from %1 at any of the %2 line speeds (%3 s)"),
                      {addressLabel(o_.address), std::to_string(search.Done()), seconds}));
        return kExitNoAnswer;
    }
    // From here on a device was found, so Device and FoundRate have their values; the return above
    // is what guarantees it.
    const BusDevice& d = search.Device();
    print(ResultRecord()
              .Number("baud", BaudRateValue(search.FoundRate()).value_or(0))
              .Text("address", AddressText(d.address))
              .Text("description", DescriptionText(d.description)));
    std::fprintf(
        err_, "%s\n",
        TextArgs(TrCore("CommandRunner", "find-baud: %1 bit/s, after %2 of %3 speeds (%4 s)"),
                 {BaudText(search.FoundRate()), std::to_string(search.Done()),
                  std::to_string(search.Total()), seconds})
            .c_str());
    // The result is already printed when the file is written. A failed save therefore changes the
    // exit status and adds a message, but the speed that was found is not lost.
    if (o_.save) {
        try {
            TIniFile ini(QFileInfo(configPath_).filesystemFilePath());
            // Stores the TBaudRate value as it is, without BaudRateValue's conversion to bit/s, so
            // the number in the file is not the one in the message below.
            ini.WriteInteger(kMainParameters, "ComBaudRate", search.FoundRate());
        } catch (const EIniFileException& e) {
            fail(e.MessageWithReason());
            return kExitPort;
        }
        std::fprintf(
            err_, "%s\n",
            TextArgs(TrCore("CommandRunner", "find-baud: %1 bit/s kept in %2"),
                     {BaudText(search.FoundRate()), QFile::encodeName(configPath_).toStdString()})
                .c_str());
    }
    return kExitOk;
}

// Resets the devices one after another and prints the counts each one had. A device that fails
// does not stop the others; its failure is kept for the exit status. The last messages tell how
// many resets were confirmed, so a user can see whether some devices still hold their counts.
int CommandRunner::resetAll() {
    BusScan bus;
    int waitMs = 0;
    if (const int rc = sweep(bus, waitMs)) {
        return rc;
    }
    int worst = bus.FoundCount() == 0 ? kExitNoAnswer : kExitOk;
    int reset = 0;
    for (const BusDevice& d : bus.Devices()) {  // in address order
        if (d.result == BusResult::Collision) {
            fail(TextArgs(TrCore("CommandRunner",
                                 "address %1: more than one device answers (their answers "
                                 "collide); skipped, give each its own address first"),
                          {AddressText(d.address)}));
            worst = kExitCollision;
            continue;
        }
        Answer a;
        int rc = kExitOk;
        {
            // A reset sent is waited for: its answer holds the only copy of the counters.
            InterruptHold hold(link_);
            // A device that the sweep heard only late gets at least the longer wait of the address
            // check; -1 leaves ask at its usual time-out. With a short wait the reset could take
            // place and its answer be missed.
            rc = ask(ReadCounters(d.address, true), a,
                     d.late ? std::max(timeoutMs(), AddressChange::kFreeWaitMs) : -1);
        }
        // These two end the command, as no further device could be asked. Other failures concern
        // this device alone.
        if (rc == kExitInterrupted || rc == kExitPort) {
            return rc;
        }
        if (rc != kExitOk) {
            // A collision noted earlier is kept, otherwise the latest failure is the result. A
            // later success changes nothing, so one failed device is enough for a failing status.
            worst = worst == kExitCollision ? worst : rc;
        } else {
            ++reset;
            const ResultRecord record = ResultRecord()
                                            .Text("address", AddressText(a.Sender))
                                            .Number("in", a.In)
                                            .Number("out", a.Out)
                                            .Word("door", DoorText(a.Door))
                                            .Flag("reset", true);
            std::fputs(o_.json ? record.Json().c_str() : record.Line().c_str(), out_);
            flushOut();
        }
        // Asked after the record was written and flushed, so the counts of the device in hand are
        // out before the command ends. The return comes before the next device is touched.
        if (link_.InterruptNoted()) {
            fail(TrCore("CommandRunner",
                        "reset-all interrupted; the devices after it keep their "
                        "counters"));
            return kExitInterrupted;
        }
    }
    std::fprintf(err_, "%s\n",
                 TextArgs(TrCore("CommandRunner",
                                 "reset-all: the counters of %1 of %2 devices found were reset"),
                          {std::to_string(reset), std::to_string(bus.FoundCount())})
                     .c_str());
    return worst;
}

// Gives new devices their addresses one at a time, beginning at --from, while the user connects
// one sensor after the other. AddressAssignment chooses the requests, the waits and the addresses;
// this method sends, listens and turns the job's notes into output. Guidance goes to standard
// error, each finished device to standard output.
int CommandRunner::assignAddresses() {
    AddressAssignment job(o_.factory, o_.from, {}, static_cast<int>(o_.count));
    const std::string factory = AddressText(o_.factory);
    const auto say = [this](const std::string& text) {
        std::fprintf(err_, "assign-addresses: %s\n", text.c_str());
        std::fflush(err_);
    };
    const auto tell = [&] {
        // TakeNotes hands over what has happened since the last call, and one exchange may have
        // caused several notes. They are told in their order, so the user reads that an address
        // was passed over before the device gets the next one.
        for (const AssignNote& n : job.TakeNotes()) {
            switch (n.event) {
                case AssignEvent::Waiting:
                    say(TextArgs(TrCore("CommandRunner",
                                        "waiting for a device at %1: connect the next sensor"),
                                 {factory}));
                    break;
                case AssignEvent::Shared:
                    say(TextArgs(TrCore("CommandRunner",
                                        "several devices answer at %1 at once: none is moved; "
                                        "leave one new sensor on the line"),
                                 {factory}));
                    break;
                case AssignEvent::Taken:
                    say(TextArgs(TrCore("CommandRunner", "address %1 is taken: passed over"),
                                 {AddressText(n.address)}));
                    break;
                case AssignEvent::Failed:
                    say(TextArgs(TrCore("CommandRunner",
                                        "the move to %1 failed; %1 is not handed out again, the "
                                        "device is asked for at %2 again"),
                                 {AddressText(n.address), factory}));
                    break;
                case AssignEvent::NoAddressLeft:
                    say(TrCore("CommandRunner", "no free address is left up to FE"));
                    break;
                case AssignEvent::Assigned: {
                    const ResultRecord record =
                        ResultRecord()
                            .Text("address", AddressText(n.address))
                            .Text("description", DescriptionText(n.description))
                            .Text("factory", factory);
                    std::fputs(o_.json ? record.Json().c_str() : record.Line().c_str(), out_);
                    flushOut();
                    break;
                }
            }
        }
    };
    // Tells what the job has to say before the first exchange, for instance that it waits for a
    // device, so the user is not left in front of an empty screen.
    tell();
    while (!job.Finished()) {
        // Pause returns false for a lost port and for an interrupt alike, so the link is asked
        // which it was. The job is told before the loop is left, because the ending below is
        // chosen by its status.
        if (job.PauseMs() > 0 && !link_.Pause(job.PauseMs())) {
            job.Failed(link_.Lost() ? AddressStatus::PortLost : AddressStatus::Interrupted);
            break;
        }
        ExchangeOutcome r;
        {
            // A move is finished once begun: no device is left half-renumbered by Ctrl+C.
            std::optional<InterruptHold> hold;
            // The hold is created only during a move. While the job just waits for a sensor,
            // Ctrl+C has to work at once, and that wait can last for minutes.
            if (job.Moving()) {
                hold.emplace(link_);
            }
            // No retries in the link: the job sees the outcome of each single attempt and decides
            // itself what is sent next.
            r = link_.Exchange(job.Request(), job.WaitMs(timeoutMs()), 0);
        }
        if (r.status == ExchangeOutcome::Status::PortLost) {
            job.Failed(AddressStatus::PortLost);
        } else if (r.status == ExchangeOutcome::Status::Interrupted) {
            job.Failed(AddressStatus::Interrupted);
        } else {
            job.Told(ReplyOf(r));
            // An interrupt held back during a move is acted on here, once the reply has taken the
            // job out of the move. While it is still moving, the interrupt stays noted and the
            // loop goes on.
            if (!job.Moving() && link_.InterruptNoted()) {
                job.Failed(AddressStatus::Interrupted);
            }
        }
        tell();
    }
    // The loop can be left by break, past its own call, so the remaining notes are told here.
    tell();
    const std::string done = TextArgs(TrCore("CommandRunner", "%1 devices addressed"),
                                      {std::to_string(job.Assigned().size())});
    switch (job.EndStatus()) {
        case AddressStatus::Done:
            say(done);
            return kExitOk;
        case AddressStatus::Interrupted:
            say(done);
            // With --count the user asked for a number of devices, and an interrupt means it was
            // not reached. Without it the job has no end of its own, and Ctrl+C is the normal way
            // to finish.
            return o_.count > 0 ? kExitInterrupted : kExitOk;
        case AddressStatus::PortLost:
            fail(deviceGone());
            return kExitPort;
        default:
            say(done);
            return kExitAddressTaken;  // no free address left
    }
}

// ---- device profiles ----

namespace {

// Indexed by the numeric value of ProfileField, so the order has to follow that enum. The words
// serve as keys in the records and, translated, as names in messages. The address has a key of its
// own because "address" already names the device that answered.
const char* const kFieldKeys[] = {"delay", "mode", "sensitivity", "device_address"};

// Turns the plain int in which a profile field is kept into its text: a word for the mode, the
// address form for an address and a decimal number for the others.
std::string FieldValue(ProfileField field, int value) {
    switch (field) {
        case ProfileField::Mode:
            return ModeText(static_cast<std::uint8_t>(value));
        case ProfileField::Address:
            return AddressText(static_cast<std::uint8_t>(value));
        default:
            return std::to_string(value);
    }
}

// FieldValue as a message shows it: the mode's word translated.
std::string ShownValue(ProfileField field, int value) {
    return field == ProfileField::Mode ? ModeName(static_cast<std::uint8_t>(value))
                                       : FieldValue(field, value);
}

// The device's settings as a record, each setting followed by the profile's value where the two
// differ ("profile_<key>").
void AddSettings(ResultRecord& record, const ProfileOutcome& outcome,
                 const ProfileSettings& wanted) {
    const ProfileSettings& device = outcome.device;
    // Writes one setting and, if it differs, the wanted value next to it. A device with delay 10
    // under a profile with 20 gives delay 10 and profile_delay 20; equal values give the first
    // field alone, so the presence of a "profile_" key marks a difference.
    const auto add = [&](ProfileField field, int deviceValue, int wantedValue) {
        const std::string key = kFieldKeys[static_cast<int>(field)];
        if (field == ProfileField::Mode) {
            record.Word(key, FieldValue(field, deviceValue));
        } else if (field == ProfileField::Address) {
            record.Text(key, FieldValue(field, deviceValue));
        } else {
            record.Number(key, deviceValue);
        }
        if (deviceValue != wantedValue) {
            if (field == ProfileField::Mode) {
                record.Word("profile_" + key, FieldValue(field, wantedValue));
            } else if (field == ProfileField::Address) {
                record.Text("profile_" + key, FieldValue(field, wantedValue));
            } else {
                record.Number("profile_" + key, wantedValue);
            }
        }
    };
    add(ProfileField::Debounce, device.debounce, wanted.debounce);
    add(ProfileField::Mode, device.mode, wanted.mode);
    add(ProfileField::Sensitivity, device.sensitivity, wanted.sensitivity);
    // The address is left out unless both sides have one. A profile without an address makes no
    // demand on it, so there is nothing to compare.
    if (wanted.address && device.address) {
        add(ProfileField::Address, *device.address, *wanted.address);
    }
}

// The settings the device answered a write for (written) or not (!written), "" for none.
std::string WrittenFields(const ProfileOutcome& outcome, bool written) {
    std::string text;
    for (const ProfileChange& c : outcome.changes) {
        // A change has an after value once the device has answered its write. This splits the
        // changes of a session that stopped halfway: called with true and then with false it gives
        // the two lists of the interrupt message.
        if (c.after.has_value() == written) {
            text += (text.empty() ? "" : ", ") +
                    TrCore("ResultRecord", kFieldKeys[static_cast<int>(c.field)]);
        }
    }
    return text;
}

// "mode, sensitivity"; "nothing" when nothing was written.
std::string WrittenText(const ProfileOutcome& outcome) {
    // Lists all changes without looking at whether they were answered, so it fits a session that
    // ended well, and both callers use it for one. The keys stay untranslated here because the
    // text goes into a record.
    std::string text;
    for (const ProfileChange& c : outcome.changes) {
        text += (text.empty() ? "" : ", ") + std::string(kFieldKeys[static_cast<int>(c.field)]);
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace

// Carries a session to its end and turns its outcome into a message and an exit status. ask writes
// the message when an exchange fails; the outcomes that the session finds by comparing answers get
// their message in the switch. Callers that need more than the status read session.Outcome()
// afterwards.
int CommandRunner::runSession(ProfileSession& session, int timeout) {
    while (!session.Ended()) {
        Answer a;
        const int rc = ask(session.Request(), a, timeout);
        if (rc != kExitOk) {
            // The session has to be told the reason, since applyAll takes its result word from the
            // session's status and not from rc. Statuses other than the three named are passed on
            // as an interrupt.
            session.Failed(rc == kExitNoAnswer   ? ProfileStatus::NoAnswer
                           : rc == kExitMismatch ? ProfileStatus::Mismatch
                           : rc == kExitPort     ? ProfileStatus::PortLost
                                                 : ProfileStatus::Interrupted);
            return rc;
        }
        session.Answered(a);
    }
    const ProfileOutcome& outcome = session.Outcome();
    switch (outcome.status) {
        case ProfileStatus::NotTaken:
            // One message for each setting that came back different from what was written.
            // Settings whose write was not answered have no after value and are skipped.
            for (const ProfileChange& c : outcome.changes) {
                if (c.after && !c.Took()) {
                    fail(TextArgs(TrCore("CommandRunner",
                                         "%1 did not take the profile: %2 %3 after writing %4"),
                                  {addressLabel(outcome.address),
                                   TrCore("ResultRecord", kFieldKeys[static_cast<int>(c.field)]),
                                   ShownValue(c.field, *c.after), ShownValue(c.field, c.wanted)}));
                }
            }
            return kExitVerify;
        case ProfileStatus::Mismatch:
            fail(TextArgs(TrCore("CommandRunner", "%1 answered another request than the one asked"),
                          {addressLabel(outcome.address)}));
            return kExitMismatch;
        case ProfileStatus::Unusable:
            fail(TextArgs(TrCore("CommandRunner",
                                 "%1 keeps the counting mode %2, which a profile cannot hold"),
                          {addressLabel(outcome.address), ModeName(outcome.device.mode)}));
            return kExitMismatch;
        // Reached also by a comparison that found differences. For the session that is a success,
        // and diffProfile makes its own status from the list of changes.
        default:
            return kExitOk;
    }
}

int CommandRunner::saveProfile() {
    ProfileSession session(ProfileTask::Save, o_.address, ProfileSettings(), false, o_.withAddress);
    if (const int rc = runSession(session)) {
        return rc;
    }
    const ProfileOutcome& outcome = session.Outcome();
    // Only the settings come from the session. Name and note are the user's, and the origin fields
    // are filled from the answers, so the file tells later which device it was taken from.
    DeviceProfile profile = session.Profile();
    profile.name = o_.profileName;
    profile.note = o_.profileNote;
    profile.originDescription = DescriptionText(outcome.description);
    // The sender of the answers is noted, not --address, which may be the broadcast address and
    // would then name no device.
    profile.originAddress = AddressText(outcome.sender);
    profile.originDate = UtcNow(UtcPrecision::Seconds);
    const QString file = QString::fromStdString(*o_.profile);
    OsError why;
    // Written after all answers are in, so a device that fails halfway leaves no file with half of
    // its settings. The reason of the system goes into the message together with the path as the
    // user typed it.
    if (!WriteProfileFile(QFileInfo(file).filesystemFilePath(), profile, &why)) {
        fail(TextArgs(TrCore("CommandRunner", "cannot write the profile %1: %2"),
                      {*o_.profile, why.Reason()}));
        return kExitProfile;
    }
    ResultRecord record;
    record.Text("address", AddressText(outcome.sender))
        .Text("description", *profile.originDescription)
        .Number("delay", profile.settings.debounce)
        .Word("mode", ModeText(profile.settings.mode))
        .Number("sensitivity", profile.settings.sensitivity);
    if (profile.settings.address) {
        record.Text("device_address", AddressText(*profile.settings.address));
    }
    print(record.Text("saved", *o_.profile));
    return kExitOk;
}

int CommandRunner::diffProfile() {
    ProfileSession session(ProfileTask::Compare, o_.address, profile_->settings);
    if (const int rc = runSession(session)) {
        return rc;
    }
    const ProfileOutcome& outcome = session.Outcome();
    ResultRecord record;
    record.Text("address", AddressText(outcome.sender));
    AddSettings(record, outcome, profile_->settings);
    print(record.Flag("equal", outcome.changes.empty()));
    // A difference has a status of its own, so a script can tell a device with other settings from
    // one that could not be asked.
    return outcome.changes.empty() ? kExitOk : kExitDiffers;
}

int CommandRunner::applyProfile() {
    const std::optional<std::uint8_t> newAddress = profile_->settings.address;
    // Refused before the line is used at all. An address sent to FF would be taken by each device
    // that hears it, and they would then all share it. --broadcast is the user's word that there
    // is just one.
    if (newAddress && o_.address == BroadcastAddress && !o_.broadcast) {
        fail(TextArgs(TrCore("CommandRunner",
                             "the profile sets the address %1, which would go to the broadcast "
                             "address FF, which every device on the line takes; give the "
                             "device's --address, or --broadcast when it is alone on the line"),
                      {AddressText(*newAddress)}));
        return kExitUsage;
    }
    // A new address another device already answers to, or an old one several devices share, is
    // refused before anything is written.
    if (newAddress && *newAddress != o_.address) {
        if (const int rc = changeAddress(*newAddress, AddressChange::Mode::Check)) {
            return rc;
        }
    }
    ProfileSession session(ProfileTask::Apply, o_.address, profile_->settings, o_.verify);
    int rc = kExitOk;
    {
        InterruptHold hold(link_);
        rc = runSession(session);
    }
    // The session has run to its end by now. The message names what was written and what was not;
    // if all went well the record is printed too, as the device does have the profile, and the
    // status still tells of the interrupt. A failure of the session keeps its own status.
    if (link_.InterruptNoted()) {
        fail(InterruptedText(WrittenFields(session.Outcome(), true),
                             WrittenFields(session.Outcome(), false)));
        if (rc == kExitOk) {
            printApplied(session.Outcome());
        }
        return rc == kExitOk ? kExitInterrupted : rc;
    }
    if (rc != kExitOk) {
        return rc;
    }
    printApplied(session.Outcome());
    return kExitOk;
}

// Shows the profile's values as those of the device, which holds because it is called only after a
// session that succeeded. The written field names the settings that had to be changed, "nothing"
// if the device had them all before.
void CommandRunner::printApplied(const ProfileOutcome& outcome) {
    ResultRecord record;
    record.Text("address", AddressText(outcome.sender))
        .Number("delay", profile_->settings.debounce)
        .Word("mode", ModeText(profile_->settings.mode))
        .Number("sensitivity", profile_->settings.sensitivity)
        .Words("written", WrittenText(outcome));
    if (o_.verify) {
        record.Flag("verified", true);
    }
    print(record);
}

// Sends the profile to each device of the range in address order and prints one record for each,
// whatever became of it. A device that fails or shares its address is noted and the next one is
// tried; an interrupt, or a lost port, ends the loop.
int CommandRunner::applyAll() {
    // Checked before the sweep: one address for all devices would make them collide, so the bus is
    // not even asked.
    if (profile_->settings.address) {
        fail(TextArgs(TrCore("CommandRunner",
                             "the profile sets the address %1: it cannot be given to several "
                             "devices"),
                      {AddressText(*profile_->settings.address)}));
        return kExitUsage;
    }
    BusScan bus;
    int waitMs = 0;
    if (const int rc = sweep(bus, waitMs)) {
        return rc;
    }
    const std::vector<BusDevice>& devices = bus.Devices();  // in address order
    int worst = kExitOk;
    int applied = 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::uint8_t address = devices[i].address;
        const bool collision = devices[i].result == BusResult::Collision;
        ResultRecord record;
        record.Text("address", AddressText(address));
        int rc = kExitOk;
        if (collision) {
            fail(TextArgs(TrCore("CommandRunner",
                                 "address %1: more than one device answers (their answers "
                                 "collide); skipped, give each its own address first"),
                          {AddressText(address)}));
            rc = kExitCollision;
            record.Word("result", "collision");
        } else {
            ProfileSession session(ProfileTask::Apply, address, profile_->settings, o_.verify);
            {
                InterruptHold hold(link_);
                // A device heard only late gets the longer wait of the free-address check.
                rc = runSession(session, devices[i].late
                                             ? std::max(timeoutMs(), AddressChange::kFreeWaitMs)
                                             : -1);
            }
            // Indexed by the numeric value of ProfileStatus, so it needs one word for each status
            // in the order of the enum; a status added there needs its word here. Two statuses
            // share the word "mismatch", as runSession also gives them the same exit status.
            static const char* const kResults[] = {"running",   "applied",   "differs",
                                                   "not-taken", "no-answer", "mismatch",
                                                   "mismatch",  "port-lost", "interrupted"};
            const ProfileOutcome& outcome = session.Outcome();
            // A device that had all the settings already is shown as "equal" instead of "applied".
            // It still counts in applied, since the number in the summary is of devices that have
            // the profile, not of devices that were written.
            const bool equal = outcome.status == ProfileStatus::Done && outcome.changes.empty();
            record.Word("result", equal ? "equal" : kResults[static_cast<int>(outcome.status)]);
            if (outcome.status == ProfileStatus::Done) {
                ++applied;
                record.Words("written", WrittenText(outcome));
                // Nothing written means nothing was read back for a check, so the flag is left out
                // for a device that was equal.
                if (o_.verify && !outcome.changes.empty()) {
                    record.Flag("verified", true);
                }
            }
        }
        std::fputs(o_.json ? record.Json().c_str() : record.Line().c_str(), out_);
        flushOut();
        // Asked after the record of this device is out. The addresses behind it are listed, so the
        // user knows where to go on: interrupted at the second of four devices, the message names
        // the third and the fourth.
        if (link_.InterruptNoted()) {
            // The device in hand was finished; the rest is not begun.
            std::string rest;
            for (std::size_t j = i + 1; j < devices.size(); ++j) {
                rest += (rest.empty() ? "" : ", ") + AddressText(devices[j].address);
            }
            fail(TextArgs(TrCore("CommandRunner",
                                 "interrupted: the profile is on %1 of %2 devices found; not "
                                 "begun: %3"),
                          {std::to_string(applied), std::to_string(devices.size()),
                           rest.empty() ? TrCore("CommandRunner", "none") : rest}));
            return kExitInterrupted;
        }
        if (rc == kExitPort || rc == kExitInterrupted) {
            return rc;  // the rest cannot be reached
        }
        // The highest status number of all devices wins, so the result does not depend on the
        // order of the devices.
        worst = std::max(worst, rc);
    }
    std::fprintf(
        err_, "%s\n",
        TextArgs(TrCore("CommandRunner", "apply: the profile is on %1 of %2 devices found"),
                 {std::to_string(applied), std::to_string(devices.size())})
            .c_str());
    // An empty range would otherwise end with kExitOk, since the loop had no failure to note.
    if (devices.empty()) {
        fail(TextArgs(TrCore("CommandRunner", "no device answered between %1 and %2"),
                      {AddressText(o_.from), AddressText(o_.to)}));
        return kExitNoAnswer;
    }
    return worst;
}

// ---- the commissioning records ----

int CommandRunner::record() {
    // The database first: a scan of the bus is not spent on a record that cannot be kept.
    RecordStore store;
    const QString location = RecordsDbFor(o_, configPath_);
    std::string unreachable;
    std::string error;
    // Opens the database that the options or the settings name. unreachable is filled when that
    // place could not be reached and a local file is used instead; this counts as success here and
    // is told at the end, with the advice to send the record later.
    if (const int rc = OpenStoreForRecord(store, location, &unreachable, &error)) {
        fail(error);
        return rc;
    }
    // Opening alone does not show that a record can be added, so this is tried before the time for
    // the sweep is spent.
    if (!store.CheckWritable()) {
        fail(store.Error().toStdString());
        return kExitRecords;
    }
    QByteArray profileHash;
    if (profile_) {
        QFile file(QString::fromStdString(*o_.profile));
        if (!file.open(QIODevice::ReadOnly)) {
            fail(TextArgs(TrCore("CommandRunner", "cannot read the profile %1: %2"),
                          {*o_.profile, file.errorString().toStdString()}));
            return kExitProfile;
        }
        // The hash is taken over the bytes of the file as they are on disk, not over the settings
        // read from it. A changed note or name gives another hash too, so the record points to one
        // exact state of the file.
        profileHash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

    BusScan bus;
    int waitMs = 0;
    if (const int rc = sweep(bus, waitMs)) {
        return rc;
    }
    std::set<std::uint8_t> found;
    for (const BusDevice& d : bus.Devices()) {
        // A single shared address ends the command, unlike in the other commands that sweep. A
        // record of the vehicle with a device missing or two mixed up would be wrong, so none is
        // made.
        if (d.result == BusResult::Collision) {
            fail(TextArgs(TrCore("CommandRunner",
                                 "address %1: more than one device answers (their answers "
                                 "collide); nothing stored, give each its own address first"),
                          {AddressText(d.address)}));
            return kExitCollision;
        }
        found.insert(d.address);
    }
    if (found.empty()) {
        fail(TextArgs(
            TrCore("CommandRunner", "no device answered between %1 and %2; nothing stored"),
            {AddressText(o_.from), AddressText(o_.to)}));
        return kExitNoAnswer;
    }
    // Each --door must name a device that answered. A mistyped address is found here, before the
    // devices are read, instead of leaving a door without its name in the record.
    for (const auto& door : o_.doors) {
        if (found.count(door.first) == 0) {
            fail(TextArgs(
                TrCore("CommandRunner", "--door %1: no device answered at %1; nothing stored"),
                {AddressText(door.first)}));
            return kExitNoAnswer;
        }
    }

    VehicleRecord vehicle;
    vehicle.fleetNumber = QString::fromStdString(*o_.vehicle);
    vehicle.technician = RecordsTechnicianFor(o_, configPath_);
    vehicle.note = QString::fromStdString(o_.profileNote.value_or(std::string()));
    for (const BusDevice& d : bus.Devices()) {
        const int wait = d.late ? std::max(timeoutMs(), AddressChange::kFreeWaitMs) : -1;
        Answer jitter;
        Answer sensitivity;
        // Each failed read ends the command with ask's status. The vehicle exists only in memory
        // until all devices are read, so nothing half done has to be taken back.
        if (const int rc = ask(ReadJitter(d.address), jitter, wait)) {
            return rc;
        }
        if (const int rc = ask(ReadSensitivity(d.address), sensitivity, wait)) {
            return rc;
        }
        VehicleDevice device;
        // The list is gone through to its end, so if an address was given twice the later position
        // stays. A device without a --door keeps an empty position.
        for (const auto& door : o_.doors) {
            if (door.first == d.address) {
                device.position = QString::fromStdString(door.second);
            }
        }
        device.address = d.address;
        device.description = QString::fromStdString(DescriptionText(d.description));
        device.baud = BaudRateValue(settings_.BaudRate);
        device.debounce = jitter.JitterDelay;
        device.mode = QString::fromStdString(ModeText(jitter.JitterMode));
        device.sensitivity = SensitivityValue(sensitivity.SensitivityByte);
        if (profile_) {
            // The profile is named only where the device has its settings.
            const ProfileSettings& p = profile_->settings;
            // The three settings are compared with what was just read. The address of a profile
            // plays no part. If one value differs, the record is still made, without the profile,
            // and a message says so.
            if (p.debounce == jitter.JitterDelay && p.mode == jitter.JitterMode &&
                p.sensitivity == *device.sensitivity) {
                // A profile without a name is recorded under the path it was given by.
                device.profileName = QString::fromStdString(profile_->name.value_or(*o_.profile));
                device.profileHash = QString::fromLatin1(profileHash);
            } else {
                fail(TextArgs(TrCore("CommandRunner",
                                     "address %1 does not have the settings of the profile %2: "
                                     "recorded without it"),
                              {AddressText(d.address), *o_.profile}));
            }
        }
        vehicle.devices.push_back(device);
    }
    // The last moment at which an interrupt can still prevent the record; after this the store is
    // written.
    if (link_.InterruptNoted()) {
        fail(TrCore("CommandRunner", "interrupted; nothing stored"));
        return kExitInterrupted;
    }
    // The whole vehicle is added in one call, with all its devices, and it is printed only after
    // that call succeeded, so a record on standard output is one that was stored.
    if (!store.Add(vehicle)) {
        fail(store.Error().toStdString());
        return kExitRecords;
    }
    std::fputs(o_.json ? VehicleJson(vehicle).c_str() : VehicleText(vehicle).c_str(), out_);
    flushOut();
    std::fprintf(
        err_, "%s\n",
        TextArgs(TrCore("CommandRunner", "record: stored in %1"), {store.Location().toStdString()})
            .c_str());
    // Comes after the result and does not change the status: the record exists, just in another
    // place than intended. The advice names the place that was meant, so the user can copy the
    // command.
    if (!unreachable.empty()) {
        fail(TextArgs(TrCore("CommandRunner",
                             "%1; the record is kept in the local file %2: send it later with "
                             "counterctl records push --to %3"),
                      {unreachable, store.Location().toStdString(), location.toStdString()}));
    }
    return kExitOk;
}

// ---- helpers ----

int CommandRunner::written(bool report) {
    // Prints the record collected in applied_, or does nothing when a caller such as apply wants
    // to print later. The setters return before this when a comparison fails, so with --verify the
    // flag is true for each value in the record.
    if (report) {
        if (o_.verify) {
            applied_.Flag("verified", true);
        }
        print(applied_);
    }
    return kExitOk;
}

int CommandRunner::ask(const ByteString& request, Answer& answer, int timeout) {
    // A negative time-out stands for the usual one, which lets callers write -1 for an ordinary
    // device and a number for one that answered late. The value is replaced before sending, so the
    // message shows the time really waited.
    if (timeout < 0) {
        timeout = timeoutMs();
    }
    // The one place where a plain request is sent and its failure is put into words. Each status
    // but Answered writes exactly one message and returns its exit status, so callers must not add
    // their own.
    const ExchangeOutcome r = link_.Exchange(request, timeout, o_.retries);
    const std::string attempts =
        r.attempts > 1
            ? " " + TextArgs(TrCore("CommandRunner", "(%1 attempts)"), {std::to_string(r.attempts)})
            : std::string();
    const std::string asked = addressLabel(ByteAt(request, 1));
    switch (r.status) {
        case ExchangeOutcome::Status::Answered:
            // answer is filled in this case alone; after any other status it is as the caller
            // passed it in, so callers return before using it.
            answer = r.answer;
            return kExitOk;
        case ExchangeOutcome::Status::NoAnswer:
            fail(TextArgs(TrCore("CommandRunner", "no answer from %1 on %2 within %3 ms"),
                          {asked, portLabel_.toStdString(), std::to_string(timeout)}) +
                 attempts + PassedOverText(r.others));
            return kExitNoAnswer;
        case ExchangeOutcome::Status::Mismatch: {
            // Several devices answering the broadcast address at once garble the line.
            const std::string hint =
                ByteAt(request, 1) == BroadcastAddress && r.others.empty()
                    ? TrCore("CommandRunner", "; if several devices share the line, give --address")
                    : std::string();
            // Unreadable bytes get the text about several devices or a noisy line. A readable
            // answer that does not fit is described by the link's reason, together with the
            // address asked, since the two may be different devices.
            fail((r.garbled ? portLabel_.toStdString() + ": " + garbledText(ByteAt(request, 1))
                            : TextArgs(TrCore("CommandRunner", "%1: %2 (asked %3)"),
                                       {portLabel_.toStdString(), r.reason, asked})) +
                 attempts + hint);
            return kExitMismatch;
        }
        case ExchangeOutcome::Status::PortLost:
            fail(deviceGone());
            return kExitPort;
        case ExchangeOutcome::Status::Interrupted:
            fail(TrCore("CommandRunner", "interrupted"));
            return kExitInterrupted;
    }
    return kExitNoAnswer;
}

int CommandRunner::timeoutMs() const {
    // The wait for one answer unless a time-out was given. The sweeps and the speed searches take
    // their shorter or longer wait from BusScan::TimeoutMs instead.
    return o_.timeoutMs.value_or(300);
}

bool CommandRunner::flushOut() {
    // Once an output error is noted it stays: the stream is not flushed again and the first reason
    // is kept for Run's message. The loops of watch and pollRounds look at the same field to stop
    // polling when nobody can receive the rows.
    if (!outputError_.Empty()) {
        return false;
    }
    return FlushOutput(out_, &outputError_);
}

void CommandRunner::print(const ResultRecord& record) {
    // The single-result commands print the record in its Human form, while the commands with one
    // line for each device or poll use Line. JSON is the same call in both.
    std::fputs(o_.json ? record.Json().c_str() : record.Human().c_str(), out_);
    flushOut();
}

void CommandRunner::fail(const std::string& message) {
    // All messages of this class that report trouble pass through here, which is what makes the
    // prefix of apply work without the steps knowing of it. MessageLine adds the program's name
    // and the line end.
    std::fputs(MessageLine(stepPrefix_ + message).c_str(), err_);
}

std::string CommandRunner::addressLabel(std::uint8_t address) const {
    // The broadcast address is named in words, so a message does not read as if there were a
    // device with the number FF.
    return address == BroadcastAddress
               ? TrCore("CommandRunner", "the broadcast address FF")
               : TextArgs(TrCore("CommandRunner", "address %1"), {AddressText(address)});
}

std::string CommandRunner::garbledText(std::uint8_t address) const {
    // One device with a bad CRC garbles its answers too: a collision is likely, not certain.
    return TextArgs(
        TrCore("CommandRunner", "the answer came garbled: several devices on %1, or a noisy line"),
        {addressLabel(address)});
}

std::string CommandRunner::deviceGone() const {
    // kDeviceGone holds the marked source text, and the translation is looked up here, at the time
    // of use, when the language of the messages is known.
    return portLabel_.toStdString() + ": " + TrCore("CommandRunner", kDeviceGone);
}
