#include "shell/SettingsFormat.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Settings::detail {

namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The lines of a settings file, each without its newline (a last line is one with or
// without it), and the byte order mark it began with, if any.
struct Text
{
    QByteArray bom;
    QList<QByteArray> lines;
};
Text textOf(const QByteArray &bytes)
{
    Text text;
    QByteArrayView body(bytes);
    if (body.startsWith(kBom)) {
        text.bom = kBom.toByteArray();
        body = body.sliced(kBom.size());
    }
    text.lines = body.toByteArray().split('\n');
    if (text.lines.last().isEmpty()) // the newline of the last line, or no bytes
        text.lines.removeLast();
    return text;
}

// `text` in QSettings' quoted form, which reads as `text` whatever it holds: a backslash
// or a double quote escaped, a control character as a hex escape (and a hex digit after
// one too, which the escape would take in), a leading "@" doubled (QSettings reads
// "@String(...)" and the like as other types even within quotes).
QByteArray quoted(QByteArrayView text)
{
    QByteArray out = text.startsWith('@') ? "\"@" : "\"";
    bool afterHex = false;
    for (const char c : text) {
        const auto u = static_cast<uchar>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
            afterHex = false;
        } else if (u < 0x20 || u == 0x7f || (afterHex && hexDigit(c))) {
            out += "\\x" + QByteArray::number(u, 16);
            afterHex = true;
        } else {
            out += c;
            afterHex = false;
        }
    }
    return out + '"';
}

// The value a setting's text reads as when it was typed by hand; none where it is in the
// form QSettings writes (and earlier versions of vemo-settings wrote):
// - a whole text in double quotes whose escapes are a backslash's, a quote's or a hex
//   character's ("MAIN ROAD, KOCHI", the hashes and values with commas or semicolons);
// - a text out of quotes whose every backslash escapes a backslash or a quote, with no
//   comma, semicolon or bare quote (SHOP\\SQLEXPRESS), or that begins with "@@".
// Anything else reads as typed: DbServer=SHOP\SQLEXPRESS, a UNC path \\server\x, a
// connection string with its semicolons, an address with its commas. A text in quotes
// whose backslashes are not of that form ("SHOP\SQLEXPRESS") reads as the text between
// its quotes.
std::optional<QByteArray> typedValue(QByteArrayView text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        const QByteArrayView inner = text.sliced(1, text.size() - 2);
        bool escapes = true;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == '"')
                return text.toByteArray(); // a quote inside: the quotes are part of the text
            if (inner[i] != '\\')
                continue;
            const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
            if (next == '\\' || next == '"' || (next == 'x' && i + 2 < inner.size() && hexDigit(inner[i + 2])))
                ++i;
            else
                escapes = false;
        }
        return escapes ? std::nullopt : std::optional(inner.toByteArray());
    }
    bool escaped = text.startsWith("@@");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' || c == ';' || c == '"')
            return text.toByteArray();
        if (c == '\\') {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next != '\\' && next != '"')
                return text.toByteArray();
            escaped = true;
            ++i;
        }
    }
    return escaped ? std::nullopt : std::optional(text.toByteArray());
}

// A value in the form QSettings writes (typedValue gives none for it), read as QSettings
// reads it: the quotes taken off, "\\" and "\"" as the character they escape, "\x" and
// the hex digits after it as one UTF-16 unit, and a leading "@@" as one "@".
QString settingsFormValue(QByteArrayView text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        text = text.sliced(1, text.size() - 2);
    QString value;
    QByteArray run; // plain UTF-8 bytes since the last escape
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            run += text[i];
            continue;
        }
        value += QString::fromUtf8(std::exchange(run, QByteArray()));
        const char next = text[++i];
        if (next != 'x') {
            value += QLatin1Char(next);
            continue;
        }
        uint unit = 0;
        while (i + 1 < text.size() && hexDigit(text[i + 1])) {
            const char d = text[++i];
            unit = (unit << 4) | uint(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
        }
        value += QChar(char16_t(unit & 0xffff));
    }
    value += QString::fromUtf8(run);
    return value.startsWith(QLatin1String("@@")) ? value.mid(1) : value;
}

// `value` as the file holds it so that it reads as it stands: as typed where it reads so,
// otherwise in QSettings' quoted form.
QByteArray valueText(const QString &value)
{
    const QByteArray text = value.toUtf8();
    const bool control = std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; });
    return !control && text == text.trimmed() && typedValue(text) == text ? text : quoted(text);
}

// Walks the lines of `text`, telling `each` every line, its index and whether it lies in
// [General] (before any section, or under a header of that name).
template <typename Each>
void walk(const Text &text, Each each)
{
    bool general = true;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Line line = lineOf(text.lines[i]);
        if (line.kind == Line::Section)
            general = line.general;
        each(line, i, general);
    }
}

} // namespace

Line lineOf(QByteArray text)
{
    Line line;
    line.cr = text.endsWith('\r');
    if (line.cr)
        text.chop(1);
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return line;
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) {
        line.kind = Line::Comment;
        return line;
    }
    // A header that is no UTF-8 text (a picture saved over the file) is not read.
    if (trimmed.startsWith('[') && QByteArrayView(text).isValidUtf8()) {
        // The name ends at "]"; what follows it, a comment, is no part of it. A header
        // whose "]" is missing still opens a section of its name, as QSettings reads it.
        const qsizetype end = trimmed.indexOf(']');
        line.kind = Line::Section;
        line.general = trimmed.sliced(1, (end < 0 ? trimmed.size() : end) - 1).trimmed().compare("General",
                                                                                                Qt::CaseInsensitive)
            == 0;
        return line;
    }
    const qsizetype eq = text.indexOf('=');
    line.key = (eq < 0 ? trimmed : text.left(eq).trimmed());
    // A line that is not read whole is not read at all: a value's bytes that are not
    // UTF-8 text would read as other characters.
    if (eq < 0 || line.key.isEmpty() || !QByteArrayView(text).isValidUtf8()) {
        line.kind = Line::NotRead;
        if (eq < 0)
            line.key = trimmed.left(std::find_if(trimmed.begin(), trimmed.end(),
                                                 [](char c) { return c == ' ' || c == '\t' || c == ':'; })
                                    - trimmed.begin());
        return line;
    }
    line.kind = Line::Setting;
    line.value = text.mid(eq + 1).trimmed();
    qsizetype valueAt = eq + 1;
    while (valueAt < text.size() && (text[valueAt] == ' ' || text[valueAt] == '\t'))
        ++valueAt;
    line.head = text.left(valueAt);
    return line;
}

Reading readSettings(const QByteArray &bytes)
{
    Reading reading;
    walk(textOf(bytes), [&](const Line &line, qsizetype i, bool general) {
        if (line.kind == Line::NotRead)
            reading.unread.append({i + 1, QString::fromUtf8(line.key), general});
        else if (line.kind == Line::Setting && general) {
            const std::optional<QByteArray> typed = typedValue(line.value);
            reading.values.insert(QString::fromUtf8(line.key),
                                  typed ? QString::fromUtf8(*typed) : settingsFormValue(line.value));
        }
    });
    return reading;
}

QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values)
{
    Text text = textOf(bytes);
    QList<QByteArray> &lines = text.lines;
    const bool crlf = !lines.isEmpty() && lines.first().endsWith('\r');
    if (crlf && !lines.last().endsWith('\r')) // the last line, typed without its line end
        lines.last() += '\r';
    for (const auto &[key, value] : values) {
        const QByteArray name = key.toUtf8();
        qsizetype own = -1;   // the last line of the key in [General] (also one not read that names it)
        qsizetype after = -1; // where a new line goes: after the last setting there, or its header
        qsizetype firstSection = -1;
        walk(text, [&](const Line &line, qsizetype i, bool general) {
            if (line.kind == Line::Section) {
                if (firstSection < 0)
                    firstSection = i;
                if (general && after < 0)
                    after = i + 1;
            } else if (general && (line.kind == Line::Setting || line.kind == Line::NotRead)) {
                after = i + 1;
                if (line.key == name)
                    own = i;
            }
        });
        if (own >= 0) {
            const Line line = lineOf(lines[own]);
            const QByteArray head = line.kind == Line::Setting ? line.head : name + '=';
            lines[own] = head + valueText(value) + (line.cr ? "\r" : "");
        } else {
            lines.insert(after >= 0 ? after : firstSection >= 0 ? firstSection : lines.size(),
                         name + '=' + valueText(value) + (crlf ? "\r" : ""));
        }
    }
    return text.bom + lines.join('\n') + '\n';
}

} // namespace Settings::detail
