/*
 * Turns a finished print job into an e-mail that carries the job as a PDF. The device records the
 * drawing calls and measures text as the PDF writer does. When the job ends, the text before the
 * first page break is read as an instruction block, what follows is drawn into a PDF, and the two
 * become a MIME message. The message is written into the outbox under the data folder first and
 * then piped to the mail program, if one is set. A job without instructions is saved in the outbox
 * as a bare PDF. Settings live in one process-wide object, while a device keeps the copy it was
 * made with.
 */
#include "email_device.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "pdf_device.h"
#include "pdf_folder.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/sharing.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_codec.h"
#include "recording.h"

namespace print {
namespace {

// An instruction stands on a line as mark, value, end mark. The trailing space belongs to each
// mark, so "#_ email " does not match a line that starts "#_ emailsubject ".
constexpr std::string_view kEndMark = " _#";
constexpr std::string_view kToMark = "#_ email ";
constexpr std::string_view kSubjectMark = "#_ emailsubject ";
constexpr std::string_view kAttachmentMark = "#_ emailAttachmentName ";
constexpr std::string_view kBodyMark = "#_ emailbody ";
// Two minutes, during which the code that ended the job waits for the mail command.
constexpr int kMailCommandMilliseconds = 120000;
constexpr int kMostOutputShown = 500;

// Strips spaces and tabs but no line breaks; a text of blanks alone gives "".
std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    std::string right = TrimRight(text);
    size_t start = 0;
    while (start < right.size() && (right[start] == ' ' || right[start] == '\t'))
        ++start;
    return right.substr(start);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The cast matters where char is signed: a Windows-1252 letter such as 0xE4 would be negative
// there and count as below 0x20.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The dot is left out here because its place matters; PlausibleAddress tests it apart.
bool IsAtomChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

// local@domain.tld with the characters an unquoted address may hold.
bool PlausibleAddress(std::string_view address) {
    const size_t at = address.find('@');
    // Exactly one "@" is accepted, and not in first place, so `local` has at least one character
    // and front() and back() below are valid.
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return false;
    for (char c : local)
        if (!IsAtomChar(c) && c != '.') return false;
    // An empty domain already fails the search for a dot, which keeps front() and back() from
    // being reached on it.
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return false;
    for (char c : domain)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.'))
            return false;
    return true;
}

// One address, or several separated by "," or ";" (empty pieces skipped); gives them joined by
// ", ", or "" when any is bad or there is none.
std::string CheckedRecipients(std::string_view text) {
    std::string joined;
    size_t start = 0;
    // The bound is inclusive so that the piece after the last separator is taken too. At the end
    // of the text `start` becomes size + 1 and the loop stops. "A;;B," gives the pieces A, "", B
    // and "", joined as "A, B".
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string address = Trim(text.substr(start, end - start));
        start = end + 1;
        if (address.empty()) continue;
        // One bad piece drops the whole list, so a message does not go to some of its recipients
        // while the others are lost unnoticed.
        if (!PlausibleAddress(address)) return {};
        joined += (joined.empty() ? "" : ", ") + address;
    }
    return joined;
}

// The name later goes unescaped into quoted header parameters and, through its base name, into
// file names, hence no quotes, separators, colons, control or non-ASCII characters. The ending is
// compared with case, so "a.PDF" is refused, and ".pdf" alone is too short.
bool PlainPdfName(std::string_view name) {
    if (name.size() <= 4 || !EndsWith(name, ".pdf") || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '/' && c != '\\' && c != '"' && c != ':';
    });
}

// Starts from a fresh block, so no half-read instructions travel with a refusal.
EmailBlock Refused(std::string problem) {
    EmailBlock block;
    block.status = EmailBlock::Status::Refused;
    block.problem = std::move(problem);
    return block;
}

// MIME allows at most 76 characters of base64 to a line. 100 bytes encode to 136 characters and
// give lines of 76 and 60; empty data gives no line at all.
QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// A header value: as it is when plain ASCII, else an RFC 2047 encoded word per 45 bytes of UTF-8.
QByteArray HeaderText(const std::string& windows1252) {
    const QByteArray utf8 = ui::FromAnsi(windows1252).toUtf8();
    // Empty text passes as plain, so the code below has at least one character to encode. Control
    // characters fail the test as well, so a line break in the value is encoded and cannot begin
    // another header.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return utf8;
    QByteArray words;
    const QString text = ui::FromAnsi(windows1252);
    QByteArray chunk;
    // The split falls between characters, never inside the UTF-8 bytes of one, because each
    // encoded word must decode by itself.
    for (QChar c : text) {
        const QByteArray bytes = QString(c).toUtf8();
        // 45 bytes become 60 base64 characters, and with the 12 of the wrapping 72, under the
        // limit of 75 for one encoded word. Further words go on folded lines that begin with a
        // space.
        if (chunk.size() + bytes.size() > 45) {
            words += (words.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    words += (words.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return words;
}

QByteArray BodyPart(const std::string& body) {
    QByteArray utf8 = ui::FromAnsi(body).toUtf8();
    // "\r\n" must be replaced before the lone "\r", or each Windows line end would become two line
    // breaks.
    utf8.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> lines = utf8.split('\n');
    // 7bit is allowed for ASCII lines of up to 998 characters. A longer line or one character
    // outside ASCII sends the whole body as base64.
    const bool plain =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\n'; }) &&
        std::all_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.size() <= 998; });
    QByteArray part = "Content-Type: text/plain; charset=utf-8\r\n";
    if (!plain) return part + "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(utf8);
    // The lines are joined with CRLF again, as mail requires, and the closing CRLF puts the next
    // boundary at the start of a line.
    return part + "Content-Transfer-Encoding: 7bit\r\n\r\n" + lines.join("\r\n") + "\r\n";
}

// A value read from a file as a log line shows it: on one line, cut short when long.
std::string Shown(std::string_view text) {
    constexpr size_t kShownBytes = 120;
    std::string shown(text.substr(0, kShownBytes));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text.size() > kShownBytes ? shown + "..." : shown;
}

// Messages for the user are put together in the 8-bit encoding of the ui helpers, so Unicode text
// passes through here first.
std::string ToText(const QString& text) {
    return ui::ToAnsi(text);
}

// A path or a setting (UTF-8, as the system and the settings files give them) for a message.
std::string PathText(const std::string& path) {
    return ToText(QString::fromStdString(path));
}

void Tell(const std::string& message) {
    ui::MsgBox(message, ui::vbExclamation);
}

// A folder opened as itself (never through a link), closed with its object.
class Folder {
  public:
    Folder() = default;
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The source is left with -1, so the descriptor is closed once, by its new owner.
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands the old descriptor to the other object, whose destructor closes it. In
    // `folder = SubFolder(folder.fd(), ...)` the parent therefore stays open until the child has
    // been opened, and is closed at the end of the statement.
    Folder& operator=(Folder&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The folder `name` of the folder open as `parent`, made when missing. Not opened, with why in
// `refused`, when something else stands under the name (a link is never followed) or it cannot be
// made or opened.
Folder SubFolder(int parent, const std::string& name, std::string& refused) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name.c_str(), kFlags);
    // EEXIST from mkdirat means that another workstation made the folder in between. That counts
    // as success, and the second open decides under the same no-follow flags.
    if (fd < 0 && errno == ENOENT && (::mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST))
        fd = ::openat(parent, name.c_str(), kFlags);
    if (fd >= 0) return Folder(fd);
    // Saved at once, since the fstatat below may overwrite errno before the reason is put into
    // words.
    const int error = errno;
    struct stat st;
    // ELOOP and ENOTDIR are what a link or a non-folder under the name yields. The entry is looked
    // at without following it, so that the message can say what stands there.
    if ((error == ELOOP || error == ENOTDIR) &&
        ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
        const char* what = S_ISREG(st.st_mode) ? "a file" : table::NotAPlainFile(st.st_mode);
        refused = std::string(what) + " stands under the name \"" + name + "\", where only a folder is used";
    } else {
        refused = "the folder \"" + name + "\" could not be made or opened (" + std::strerror(error) + ")";
    }
    return Folder();
}

// The outbox of `settings`, opened part by part from the data folder as real folders of it. Not
// opened, with why in `refused`, when it is none: an absolute path, a ".." leading out, a link or a
// file on the way.
Folder OpenOutbox(const EmailSettings& settings, std::string& refused) {
    const std::string& outbox = settings.outbox;
    // Besides "/" this catches a leading backslash and a drive form such as "C:", since the
    // setting may be written in Windows style.
    if (!outbox.empty() &&
        (outbox.front() == '/' || outbox.front() == '\\' || (outbox.size() > 1 && outbox[1] == ':'))) {
        refused = "an absolute path names no folder of the data folder";
        return Folder();
    }
    // Opened without O_NOFOLLOW: the data folder itself may be reached through a link, and the
    // rule against links starts with the parts below it.
    Folder folder(::open(settings.dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        refused = "the data folder could not be opened (" + std::string(std::strerror(errno)) + ")";
        return Folder();
    }
    size_t start = 0;
    while (start < outbox.size()) {
        // Both kinds of slash separate parts. "mail\\out//" opens "mail", then "out" inside it,
        // and skips the empty piece; "." leaves the data folder itself open.
        size_t end = outbox.find_first_of("/\\", start);
        if (end == std::string::npos) end = outbox.size();
        const std::string part = outbox.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            refused = "\"..\" leads out of the data folder";
            return Folder();
        }
        // Each part is opened relative to the descriptor of the one before, not by a path from the
        // top, so swapping an upper folder for a link meanwhile does not redirect the walk.
        folder = SubFolder(folder.fd(), part, refused);
        if (!folder) return Folder();
    }
    return folder;
}

// A file name of the folder open as `folder` that no other job or workstation uses: time, host,
// process and a counter, then the base name of the attachment and the suffix.
std::string NewFileName(int folder, const std::string& attachmentName, const char* suffix) {
    // Shared by all jobs of the process, so two jobs within the same millisecond still get
    // different names. It is a plain int without locking.
    static int counter = 0;
    // The base name runs up to the last dot: "offer.v2.pdf" gives "offer.v2", to which ".eml" or
    // ".pdf" is added.
    const QString base = QFileInfo(QString::fromStdString(attachmentName)).completeBaseName();
    const QString stem = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz") + "-" +
                         QSysInfo::machineHostName() + "-" + QString::number(getpid());
    std::string name;
    struct stat st;
    do {
        name = (stem + "-" + QString::number(++counter) + "-" + base + suffix).toStdString();
    } while (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0);
    // The name was free when looked up but is not reserved; the caller creates the file
    // afterwards.
    return name;
}

// Makes `bytes` the file `name` of the folder open as `folder`: written under a name of its own,
// synced and renamed, so that no reader sees half of it; never through a link. False, errno set,
// when it cannot be.
bool WriteInto(int folder, const std::string& name, const QByteArray& bytes) {
    const std::string part = "." + name + ".part";
    // O_EXCL makes an existing ".part" file an error instead of overwriting what another writer
    // has there.
    const int fd = ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from `done`. An interrupted
        // call is repeated; any other failure ends the loop with errno telling why.
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO; // nothing written and no error told
        if (n <= 0) break;
        done += n;
    }
    // The file is synced before the rename, so that after a crash the final name does not stand
    // for data that never reached the disk. The error is saved because close may change errno.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (written && ::renameat(folder, part.c_str(), folder, name.c_str()) == 0) return true;
    // If the bytes were written, the rename failed and errno is its own; otherwise the saved error
    // of write or fsync counts. It is set again after unlinkat, which may change it.
    const int failed = written ? errno : error;
    ::unlinkat(folder, part.c_str(), 0);
    errno = failed;
    return false;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves no
// partial file under `path`.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Keeps the document `pdf` in the workstation user's folder, under a name of its own; what the
// user is told of it.
std::string KeepDocument(const EmailSettings& settings, const std::string& attachmentName,
                         const QByteArray& pdf) {
    // Used when the outbox is refused, so the folder is taken from the settings or from
    // PdfStartFolder(), not from below the outbox.
    const QString folder =
        QString::fromStdString(settings.keptFolder.empty() ? PdfStartFolder() : settings.keptFolder);
    const QString stem = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz") + "-";
    QString path = QDir(folder).filePath(stem + QString::fromStdString(attachmentName));
    // Runs until a free name is found: the second document in the same millisecond gets "2-"
    // before the attachment name, the next one "3-".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path =
            QDir(folder).filePath(stem + QString::number(n) + "-" + QString::fromStdString(attachmentName));
    if (QDir().mkpath(folder) && WriteFile(path, pdf)) return "it was kept as\n" + ToText(path);
    return "it could not be kept in " + ToText(folder) + " either";
}

// Hands the message `name` of the outbox open as `outbox` to the mail command; on success it moves
// to the outbox's "sent" folder.
void RunMailCommand(const EmailSettings& settings, int outbox, const std::string& name,
                    const QByteArray& message) {
    // Each setting is handed over as one argument, without a shell, so spaces and quotes in it
    // reach the program as they are.
    QStringList arguments;
    for (const std::string& argument : settings.mailArguments)
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(settings.mailProgram));
    process.setArguments(arguments);
    // Error output is merged into standard output so that readAll below can show both when the
    // command fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    const std::string messagePath = PathText(settings.OutboxPath() + "/" + name);
    const std::string kept = "\nThe message stays in the outbox:\n" + messagePath;
    if (!process.waitForStarted()) {
        Tell("The mail command " + settings.mailProgram + " could not be started." + kept);
        return;
    }
    process.write(message);
    // Ends the command's input. A program that reads its message up to end of file would otherwise
    // wait until the time runs out.
    process.closeWriteChannel();
    if (!process.waitForFinished(kMailCommandMilliseconds)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        Tell("The mail command " + settings.mailProgram + " did not finish in time." + kept);
        return;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        Tell("The mail command " + settings.mailProgram + " ended abnormally." + kept);
        return;
    }
    if (process.exitCode() != 0) {
        // The tail is shown, at most 500 characters, as the reason for a failure usually comes
        // last.
        const QString said = QString::fromLocal8Bit(process.readAll()).trimmed().right(kMostOutputShown);
        Tell("The mail command " + settings.mailProgram + " failed with exit status " +
             std::to_string(process.exitCode()) + (said.isEmpty() ? "." : ":\n" + ToText(said)) + kept);
        return;
    }
    // Reached with exit status 0 alone, so a message in "sent" was accepted by the command.
    // `refused` stays empty when the folder opened but the rename failed, and the brackets are
    // then left out.
    std::string refused;
    const Folder sent = SubFolder(outbox, "sent", refused);
    if (!sent || ::renameat(outbox, name.c_str(), sent.fd(), name.c_str()) != 0)
        Tell("The message was sent but could not be moved out of the outbox" +
             (refused.empty() ? std::string() : " (" + refused + ")") + ":\n" + messagePath);
}

// Keeps the job, measured as a PDF, and acts on it when it ends.
class EmailDevice : public RecordingDevice {
  public:
    // metrics_ is there for measuring and its output is discarded. It is the same class that
    // Render draws with, so widths and line heights given out during the job match the final PDF.
    explicit EmailDevice(EmailSettings settings)
        : settings_(std::move(settings)), metrics_([](const QByteArray&) {}) {}

    double printableWidth() const override { return metrics_.printableWidth(); }
    double printableHeight() const override { return metrics_.printableHeight(); }
    double textWidth(const FontSpec& font, std::string_view text) override {
        return metrics_.textWidth(font, text);
    }
    double lineHeight(const FontSpec& font) override { return metrics_.lineHeight(font); }
    std::vector<std::string> fonts() const override { return metrics_.fonts(); }
    // Drops whatever a job that never reached endJob left in the recording.
    void startJob() override { clear(); }
    void endJob() override {
        // The calls are copied out before the recording is cleared, so it is empty again whichever
        // way Send returns.
        std::vector<DrawCall> job = calls();
        clear();
        Send(job);
    }

  private:
    void Send(const std::vector<DrawCall>& job);
    QByteArray Render(std::vector<DrawCall>::const_iterator from, std::vector<DrawCall>::const_iterator to);

    EmailSettings settings_;
    PdfDevice metrics_;
};

QByteArray EmailDevice::Render(std::vector<DrawCall>::const_iterator from,
                               std::vector<DrawCall>::const_iterator to) {
    QByteArray pdf;
    // The sink stores the finished bytes in `pdf`; should it not be called, the result is empty.
    PdfDevice device([&pdf](const QByteArray& bytes) { pdf = bytes; });
    Replay(std::vector<DrawCall>(from, to), device);
    return pdf;
}

void EmailDevice::Send(const std::vector<DrawCall>& job) {
    // The instructions are looked for on the first page alone; a job of one page has firstBreak ==
    // job.end().
    const auto firstBreak = std::find_if(
        job.begin(), job.end(), [](const DrawCall& c) { return c.kind == DrawCall::Kind::PageBreak; });
    std::vector<std::string> lines;
    double lineY = -1;
    for (auto call = job.begin(); call != firstBreak; ++call) {
        if (call->kind != DrawCall::Kind::Text) continue;
        // Texts drawn one after another at the same height form one line, so an instruction
        // printed in several pieces is whole again. Pieces at y 240, 240 and 480 give two lines.
        // The heights are compared exactly, and other drawing calls between the texts do not end a
        // line.
        if (lines.empty() || call->y != lineY) lines.emplace_back();
        lines.back() += call->text;
        lineY = call->y;
    }
    const EmailBlock block = ReadEmailBlock(lines);
    // A faulty block stops the job here, before anything is drawn or written.
    if (block.status == EmailBlock::Status::Refused) {
        Tell(block.problem + "\nThe document was not e-mailed.");
        return;
    }

    if (settings_.dataFolder.empty() || settings_.outbox.empty()) {
        Tell("No outbox folder is set for e-mail.\nThe document was not e-mailed.");
        return;
    }
    if (block.status == EmailBlock::Status::Good && firstBreak == job.end()) {
        Tell("The document holds nothing after its e-mail instructions.\nThe document was not e-mailed.");
        return;
    }
    const bool instructed = block.status == EmailBlock::Status::Good;
    // With instructions, drawing starts after the first page break, so their page does not appear
    // in the attachment; without them the whole job is drawn. This comes before the outbox is
    // opened because a refused outbox still needs the PDF for KeepDocument.
    const QByteArray pdf = Render(instructed ? firstBreak + 1 : job.begin(), job.end());
    const std::string attachment = instructed ? block.instructions.attachmentName : "document.pdf";
    std::string refused;
    const Folder outbox = OpenOutbox(settings_, refused);
    if (!outbox) {
        // Whoever can write the shared folder must not lead a desk's messages out of it.
        table::ReportTableRepair(settings_.dataFolder + kEmailSettingsName,
                                 "outbox \"" + Shown(settings_.outbox) + "\" refused: " + refused);
        // `refused` may hold a folder name as the settings file spells it, in UTF-8, so it is
        // converted for the message box, while the log line above takes it unchanged.
        Tell("The outbox folder \"" + PathText(settings_.outbox) +
             "\" of the data folder is refused: " + PathText(refused) + ".\nThe document was not e-mailed" +
             (instructed ? " to " + block.instructions.to : std::string()) + "; " +
             KeepDocument(settings_, attachment, pdf));
        return;
    }
    if (!instructed) {
        const std::string name = NewFileName(outbox.fd(), attachment, ".pdf");
        const std::string path = PathText(settings_.OutboxPath() + "/" + name);
        if (WriteInto(outbox.fd(), name, pdf))
            Tell("The document holds no e-mail instructions. It was saved as\n" + path);
        else
            Tell("The document holds no e-mail instructions, and it could not be saved as\n" + path);
        return;
    }
    const std::string domain =
        QSysInfo::machineHostName().isEmpty() ? "localhost" : QSysInfo::machineHostName().toStdString();
    const QByteArray message =
        QByteArray::fromStdString(ComposeEmailMessage(block.instructions, settings_.from, pdf, domain));
    // The message is on disk before the mail command runs, so a command that fails or hangs loses
    // nothing.
    const std::string name = NewFileName(outbox.fd(), attachment, ".eml");
    if (!WriteInto(outbox.fd(), name, message)) {
        Tell("The message could not be written into the outbox:\n" +
             PathText(settings_.OutboxPath() + "/" + name) + "\nThe document was not e-mailed.");
        return;
    }
    if (!settings_.mailProgram.empty())
        RunMailCommand(settings_, outbox.fd(), name, message);
    else if (settings_.sharedMailCommandIgnored)
        Tell("The message stays in the outbox, not sent:\n" + PathText(settings_.OutboxPath() + "/" + name) +
             "\nThe mail command is set in " + kEmailSettingsName +
             " beside the program on each workstation, never in the data folder.");
}

// A few settings: a longer file is no settings file of ours and is not read.
constexpr size_t kMostSettingsBytes = 64 * 1024;

// Calls `use` with each "key=value" line of `bytes` (the key in small letters, both trimmed); blank
// lines and lines starting "#" are passed over.
void ForEachSetting(const std::string& bytes,
                    const std::function<void(const QString&, const std::string&)>& use) {
    for (const QByteArray& read : QByteArray::fromStdString(bytes).split('\n')) {
        const QString line = QString::fromUtf8(read).trimmed();
        // Split at the first "=", so a value may hold more of them: "mail_argument=--mode=fast"
        // gives the value "--mode=fast". Trimming also takes off the "\r" of a file with Windows
        // line ends.
        const qsizetype equals = line.indexOf('=');
        if (line.isEmpty() || line.startsWith('#') || equals < 0) continue;
        use(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed().toStdString());
    }
}

// The workstation's own settings file, read whole (it lies in the program's folder, where a link is
// the administrator's to make); false when there is none or it is longer than settings are.
bool ReadWorkstationFile(const std::string& path, std::string& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // One byte more than the limit is asked for, to tell a file of exactly 65536 bytes, which is
    // accepted, from a longer one.
    const QByteArray read = file.read(kMostSettingsBytes + 1);
    if (read.size() > static_cast<qsizetype>(kMostSettingsBytes)) {
        std::fprintf(stderr, "%s: longer than a settings file may be, not read\n", path.c_str());
        return false;
    }
    bytes = read.toStdString();
    return true;
}

// Whether the two folders are one.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Built on first use, so it is ready even when called while other static objects are still being
// set up.
EmailSettings& Settings() {
    static EmailSettings settings;
    return settings;
}

} // namespace

// The data folder's file gives the outbox and the sender, the file beside the program gives the
// mail command, and each one's other keys have no effect. What is missing keeps its default, so
// the result can be used without either file.
EmailSettings LoadEmailSettings(const std::string& dataFolder, const std::string& programFolder) {
    EmailSettings settings;
    settings.dataFolder = dataFolder;
    std::string bytes, ignored;
    if (table::ReadWholeFile(table::ResolveDataFile(dataFolder, kEmailSettingsName), bytes,
                             kMostSettingsBytes) == table::WholeFile::Read)
        ForEachSetting(bytes, [&](const QString& key, const std::string& value) {
            // A repeated "outbox" or "from" replaces the earlier one. Of the mail keys the first
            // is remembered, for the log line; even one with an empty value counts as ignored,
            // since its text still holds the key and "=".
            if (key == "outbox")
                settings.outbox = value;
            else if (key == "from")
                settings.from = value;
            else if ((key == "mail_program" || key == "mail_argument") && ignored.empty())
                ignored = key.toStdString() + "=" + value;
        });
    // Covers a missing file, a missing key and an empty value alike.
    if (settings.outbox.empty()) settings.outbox = "outbox";
    settings.sharedMailCommandIgnored = !ignored.empty();
    if (!ignored.empty())
        table::ReportTableRepair(dataFolder + kEmailSettingsName,
                                 Shown(ignored) +
                                     " ignored: the mail command is set on each workstation, in " +
                                     kEmailSettingsName + " beside the program, never in the data folder");
    // A program run from the data folder has no settings of its own there.
    if (SameFolder(dataFolder, programFolder) ||
        !ReadWorkstationFile(programFolder + kEmailSettingsName, bytes))
        return settings;
    ForEachSetting(bytes, [&](const QString& key, const std::string& value) {
        if (key == "mail_program")
            settings.mailProgram = value;
        else if (key == "mail_argument")
            settings.mailArguments.push_back(value);
    });
    return settings;
}

void SetEmailSettings(EmailSettings settings) {
    Settings() = std::move(settings);
}

// Gives a reference to the shared object, so a later SetEmailSettings changes what the caller sees
// through it.
const EmailSettings& CurrentEmailSettings() {
    return Settings();
}

// Collects the marked lines and passes over the rest of the page. Without any mark the status
// stays Absent; from the first mark on, the block must be complete or it is refused. A repeated
// instruction replaces the earlier one, and subject and body may be missing.
EmailBlock ReadEmailBlock(const std::vector<std::string>& lines) {
    EmailBlock block;
    bool haveTo = false, haveAttachment = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Trailing blanks would hide the end mark. Leading ones are kept, so a mark counts at the
        // very start of a line.
        const std::string line = TrimRight(lines[i]);
        std::string_view mark;
        for (std::string_view candidate : {kSubjectMark, kAttachmentMark, kBodyMark, kToMark})
            if (StartsWith(line, candidate)) {
                mark = candidate;
                break;
            }
        if (mark.empty()) continue;
        block.status = EmailBlock::Status::Good;
        // "#_ emailsubject Offer 12 _#" leaves "Offer 12 _#" here, and cutting the three
        // characters of the end mark gives "Offer 12".
        std::string value = line.substr(mark.size());
        if (mark == kBodyMark) {
            // The body runs on over the following lines up to its end mark.
            while (!EndsWith(value, kEndMark) && ++i < lines.size())
                value += "\r\n" + TrimRight(lines[i]);
            // The loop above moves `i` past the lines it takes, so a mark inside the body is plain
            // text. "#_ emailbody Hello", "" and "Bye _#" give "Hello\r\n\r\nBye". Reaching the
            // last line without an end mark refuses the job rather than sending the page's
            // remaining text.
            if (!EndsWith(value, kEndMark)) return Refused("The e-mail body has no end mark \" _#\".");
            block.instructions.body = value.substr(0, value.size() - kEndMark.size());
            continue;
        }
        if (!EndsWith(value, kEndMark))
            return Refused("The e-mail line \"" + line + "\" has no end mark \" _#\".");
        value.resize(value.size() - kEndMark.size());
        // These values become header lines, where a line break would start another header. The
        // body is exempt, as it goes into a part of its own.
        if (HasControl(value)) return Refused("The e-mail line \"" + line + "\" holds control characters.");
        if (mark == kToMark) {
            block.instructions.to = CheckedRecipients(value);
            if (block.instructions.to.empty())
                return Refused("\"" + Trim(value) + "\" is not a valid e-mail address.");
            haveTo = true;
        } else if (mark == kSubjectMark) {
            block.instructions.subject = Trim(value);
        } else {
            block.instructions.attachmentName = Trim(value);
            if (!PlainPdfName(block.instructions.attachmentName))
                return Refused("\"" + block.instructions.attachmentName +
                               "\" is not a plain file name ending \".pdf\" for the attachment.");
            haveAttachment = true;
        }
    }
    if (block.status == EmailBlock::Status::Absent) return block;
    // A subject or a body alone ends here: once any mark is present, address and attachment are
    // both required.
    if (!haveTo) return Refused("The e-mail instructions name no address.");
    if (!haveAttachment) return Refused("The e-mail instructions name no attachment.");
    return block;
}

// Expects `to` and `attachmentName` as ReadEmailBlock checked them: both are put into the headers
// without encoding or escaping. `from` and the subject may hold any Windows-1252 text and pass
// through HeaderText.
std::string ComposeEmailMessage(const EmailInstructions& instructions, const std::string& from,
                                const QByteArray& pdf, const std::string& messageDomain) {
    // The boundary must not occur in the parts. "_" is no base64 character, and the random number
    // makes a match in a plain text body practically impossible.
    const QByteArray boundary =
        "=_corvantile_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // Milliseconds and a random number, both in base 36, keep the ID unique across workstations
    // that send at the same moment.
    const QByteArray id = QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + "." +
                          QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@" +
                          QByteArray::fromStdString(messageDomain);
    const QByteArray name = QByteArray::fromStdString(instructions.attachmentName);
    QByteArray message;
    message += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    if (!from.empty()) message += "From: " + HeaderText(from) + "\r\n";
    message += "To: " + QByteArray::fromStdString(instructions.to) + "\r\n";
    message += "Subject: " + HeaderText(instructions.subject) + "\r\n";
    message += "Message-ID: <" + id + ">\r\n";
    message += "MIME-Version: 1.0\r\n";
    // The empty line after this header ends the message headers; what follows is the text part and
    // then the PDF.
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary + "\r\n" + BodyPart(instructions.body);
    message += "--" + boundary + "\r\n";
    message += "Content-Type: application/pdf; name=\"" + name + "\"\r\n";
    message += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    message += "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(pdf);
    // The two extra dashes at the end mark the last boundary and close the multipart message.
    message += "--" + boundary + "--\r\n";
    return message.toStdString();
}

// The device keeps these settings for its whole life; a later SetEmailSettings does not reach it.
std::shared_ptr<Device> MakeEmailDevice(EmailSettings settings) {
    return std::make_shared<EmailDevice>(std::move(settings));
}

} // namespace print
