#include "shell/SettingsFormat.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace Settings::detail {

namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The lines of a settings file, each without its line end (LF, CR LF or CR alone, as
// QSettings reads them; a last line is one with or without it), each line's end, and the
// byte order mark it began with, if any.
struct Text
{
    QByteArray bom;
    QList<QByteArray> lines;
    QList<QByteArray> ends;
};
Text textOf(const QByteArray &bytes)
{
    Text text;
    QByteArrayView body(bytes);
    if (body.startsWith(kBom)) {
        text.bom = kBom.toByteArray();
        body = body.sliced(kBom.size());
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != '\n' && body[i] != '\r')
            continue;
        const qsizetype end = body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n' ? i + 2 : i + 1;
        text.lines.append(body.sliced(from, i - from).toByteArray());
        text.ends.append(body.sliced(i, end - i).toByteArray());
        from = end;
        i = end - 1;
    }
    if (from < body.size()) {
        text.lines.append(body.sliced(from).toByteArray());
        text.ends.append(QByteArray());
    }
    return text;
}

// `text` in the quoted form, which reads as `text` whatever it holds: a backslash or a
// double quote escaped, a control character as a hex escape (and a hex digit after one
// too, which the escape would take in), a leading "@" doubled.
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

// The length of the escape at `at` in `text`, a backslash and what follows it, where it
// is one of the quoted form: a backslash's, a quote's or a character's by its code
// ("\x1"); 0 for any other.
qsizetype escapeAt(QByteArrayView text, qsizetype at)
{
    if (text[at] != '\\' || at + 1 == text.size())
        return 0;
    const char next = text[at + 1];
    if (next == '\\' || next == '"')
        return 2;
    qsizetype end = at + 2;
    while (next == 'x' && end < text.size() && hexDigit(text[end]))
        ++end;
    return end > at + 2 ? end - at : 0;
}

// The code that the hex escape "\x..." of `length` bytes at `at` in `text` gives; past
// U+10FFFF, however many digits it has, it is one more than that.
char32_t codeAt(QByteArrayView text, qsizetype at, qsizetype length)
{
    char32_t code = 0;
    for (const char d : text.sliced(at + 2, length - 2))
        code = std::min<char32_t>((code << 4) | char32_t(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10), 0x110000);
    return code;
}

// The quoted form's text between its quotes, read: each escape as the character it
// stands for ("\x" and the hex digits after it as that character's code, or two of them
// as a UTF-16 pair), a leading "@@" as one "@". `fault` says which escape gives no
// character: a half of a pair alone, or a code past U+10FFFF.
QString unescaped(QByteArrayView text, QString *fault)
{
    QString value;
    QByteArray run; // plain UTF-8 bytes since the last escape
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = escapeAt(text, i);
        if (length == 0) {
            run += text[i];
            continue;
        }
        value += QString::fromUtf8(std::exchange(run, QByteArray()));
        const QByteArrayView escape = text.sliced(i, length);
        i += length - 1;
        if (escape[1] != 'x') {
            value += QLatin1Char(escape[1]);
            continue;
        }
        char32_t code = codeAt(escape, 0, length);
        if (QChar::isHighSurrogate(code) && i + 1 < text.size()) {
            const qsizetype low = escapeAt(text, i + 1);
            const char32_t next = low > 2 && text[i + 2] == 'x' ? codeAt(text, i + 1, low) : 0;
            if (QChar::isLowSurrogate(next)) {
                code = QChar::surrogateToUcs4(char16_t(code), char16_t(next));
                i += low;
            }
        }
        if (code > 0x10FFFF || QChar::isSurrogate(code)) {
            if (fault && fault->isEmpty())
                *fault = QStringLiteral("%1, which %2").arg(QString::fromLatin1(escape),
                                                          code > 0x10FFFF ? QStringLiteral("is the code of no character")
                                                                          : QStringLiteral("is half of a character "
                                                                                           "(a lone surrogate)"));
            continue;
        }
        value += QString::fromUcs4(&code, 1);
    }
    value += QString::fromUtf8(run);
    return value.startsWith(QLatin1String("@@")) ? value.mid(1) : value;
}

// The value that a setting's text (blanks around it taken off) reads as: as typed, but
// for a text wholly in double quotes, which reads as the text between them, unescaped
// where every backslash there begins an escape of the quoted form. `fault` says which
// escape there gives no character.
QString valueOf(QByteArrayView text, QString *fault = nullptr)
{
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return QString::fromUtf8(text);
    const QByteArrayView inner = text.sliced(1, text.size() - 2);
    bool escapes = true;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"')
            return QString::fromUtf8(text); // a quote alone inside: the quotes are part of the text
        if (const qsizetype length = escapeAt(inner, i))
            i += length - 1;
        else if (inner[i] == '\\')
            escapes = false;
    }
    return escapes ? unescaped(inner, fault) : QString::fromUtf8(inner);
}

// `value` as the file holds it so that it reads as it stands: as typed where it reads so,
// otherwise in the quoted form.
QByteArray valueText(const QString &value)
{
    const QByteArray text = value.toUtf8();
    return text == text.trimmed() && valueOf(text) == value ? text : quoted(text);
}

// Walks the lines of `text`, telling `each` every line, its index, whether it lies in
// [General] (before any header, or under a well-formed header of that name) and the
// header it lies under (a header line itself under its own), as a Line.
template <typename Each>
void walk(const Text &text, Each each)
{
    bool general = true;
    Line header;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Line line = lineOf(text.lines[i]);
        if (line.kind == Line::Section) {
            general = line.general;
            header = line;
        }
        each(line, i, general, header);
    }
}

// The length of what no editor shows at `at` in `text`: a byte order mark, or a no-break
// space in UTF-8 or in Latin-1 (as an ANSI editor saves it); 0 for anything else.
qsizetype hiddenAt(QByteArrayView text, qsizetype at)
{
    const QByteArrayView rest = text.sliced(at);
    if (rest.startsWith(kBom))
        return kBom.size();
    if (rest.startsWith("\xC2\xA0"))
        return 2;
    return rest.startsWith('\xA0') ? 1 : 0;
}

} // namespace

Line lineOf(const QByteArray &text)
{
    Line line;
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return line;
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) {
        line.kind = Line::Comment;
        return line;
    }
    // Every line begun by "[" is a header, so that no byte in it leaves the section before
    // it open. It is "[NAME]" in UTF-8 text, what follows its "]" a comment; anything else
    // is a header typed wrong, which opens no section.
    const bool text8 = QByteArrayView(text).isValidUtf8();
    qsizetype at = 0;
    bool hidden = false;
    for (qsizetype length = 0; at < text.size(); at += length) {
        const bool blank = std::isspace(static_cast<uchar>(text[at])) != 0;
        length = blank ? 1 : hiddenAt(text, at);
        if (length == 0)
            break;
        hidden = hidden || !blank;
    }
    if (at < text.size() && text[at] == '[') {
        line.kind = Line::Section;
        line.header = text.mid(at).trimmed();
        const qsizetype end = line.header.indexOf(']');
        line.wrong = end < 0 ? Line::Unended : !text8 ? Line::NotText : hidden ? Line::Hidden : Line::WellFormed;
        line.general = line.wrong == Line::WellFormed
            && line.header.sliced(1, end - 1).trimmed().compare("General", Qt::CaseInsensitive) == 0;
        return line;
    }
    const qsizetype eq = text.indexOf('=');
    line.key = (eq < 0 ? trimmed : text.left(eq).trimmed());
    // A line that is not read whole is not read at all: a value's bytes that are not
    // UTF-8 text would read as other characters.
    if (eq < 0 || line.key.isEmpty() || !text8) {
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

NotText notText(const QByteArray &bytes)
{
    const QString saveAsUtf8 = QStringLiteral("Open it in a text editor and save it as UTF-8");
    // UTF-32: its byte order mark, or the two NUL bytes that each character of a plain
    // text has at the same end of its four (little-endian: the last two), the character
    // at the other.
    const qsizetype groups = std::min<qsizetype>(bytes.size(), 64) / 4;
    bool utf32 = bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4))
        || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
    for (const int nulsAt : {0, 2}) {
        bool nuls = groups > 0;
        for (qsizetype g = 0; nuls && g < groups; ++g) {
            const qsizetype at = 4 * g + nulsAt, text = 4 * g + 2 - nulsAt;
            nuls = bytes[at] == '\0' && bytes[at + 1] == '\0' && (bytes[text] != '\0' || bytes[text + 1] != '\0');
        }
        utf32 = utf32 || nuls;
    }
    if (utf32)
        return {QStringLiteral("it is saved as UTF-32, not as UTF-8 text"), saveAsUtf8};
    // NUL bytes where the text begins, as a crash or a full disk can leave a file whose
    // length was written before its bytes.
    if (bytes.startsWith('\0') && (bytes.size() == 1 || bytes[1] == '\0'))
        return {QStringLiteral("it begins with NUL bytes, not with text (as a crash or a full disk can leave a file)"),
                QStringLiteral("Open it in a text editor, delete the NUL bytes (shown as ^@ or as blanks) and save "
                               "it; where nothing else is left in it, remove it and set the settings again")};
    // A byte order mark of UTF-16, or the NUL bytes that every other
    // character of plain text has in UTF-16 without one.
    bool wide = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const qsizetype head = std::min<qsizetype>(bytes.size(), 64);
    for (int parity = 0; parity < 2 && !wide && head >= 2; ++parity) {
        qsizetype nuls = 0;
        for (qsizetype i = parity; i < head; i += 2)
            nuls += bytes[i] == '\0' ? 1 : 0;
        wide = nuls * 2 >= head / 2;
    }
    if (!wide)
        return {};
    return {QStringLiteral("it is saved as UTF-16 (a Windows editor's \"Unicode\"), not as UTF-8 text"), saveAsUtf8};
}

QString controlIn(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char('\t'))
            return QStringLiteral("a tab");
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return QStringLiteral("a line break");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the control character U+%1")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return {};
}

Reading readSettings(const QByteArray &bytes)
{
    Reading reading;
    reading.notText = notText(bytes);
    if (!reading.notText.why.isEmpty())
        return reading;
    using Unread = Reading::Unread;
    walk(textOf(bytes), [&](const Line &line, qsizetype i, bool general, const Line &header) {
        const QString own = programKey(line.key);
        const QString key = own.isEmpty() ? QString::fromUtf8(line.key) : own;
        const Unread::Place place = general                              ? Unread::Program
            : header.wrong != Line::WellFormed ? Unread::NoSection
                                               : Unread::Other;
        if (line.kind == Line::Section && line.wrong != Line::WellFormed) {
            constexpr Unread::Why kWhy[] = {Unread::NotKeyValue, Unread::Unended, Unread::HeaderNotText,
                                            Unread::HeaderHidden};
            reading.unread.append({i + 1, {}, place, kWhy[line.wrong], {}});
        } else if (line.kind == Line::NotRead) {
            reading.unread.append({i + 1, key, place, Unread::NotKeyValue, {}});
        } else if (line.kind == Line::Setting && !general) {
            reading.elsewhere.append(
                {i + 1, key, QString::fromUtf8(header.header), header.wrong != Line::WellFormed});
        } else if (line.kind == Line::Setting && own.isEmpty()) {
            reading.unread.append({i + 1, key, place, Unread::NotOurs, {}});
        } else if (line.kind == Line::Setting) {
            QString fault;
            const QString value = valueOf(line.value, &fault);
            if (!fault.isEmpty()) {
                reading.unread.append({i + 1, key, place, Unread::NoCharacter, fault});
                return;
            }
            if (const QString control = controlIn(value); !control.isEmpty()) {
                reading.unread.append({i + 1, key, place, Unread::Control, control});
                return;
            }
            if (const std::optional<Unread::Why> why = refusal(key, value)) {
                reading.unread.append({i + 1, key, place, *why, {}});
                return;
            }
            reading.values.insert(key, value);
            reading.lines.insert(key, i + 1);
        }
    });
    return reading;
}

QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values)
{
    Text text = textOf(bytes);
    QList<QByteArray> &lines = text.lines;
    // A line added ends as the file's first line does; the last line, typed without its
    // line end, is given one.
    const QByteArray end = text.ends.isEmpty() || text.ends.first().isEmpty() ? QByteArray("\n") : text.ends.first();
    if (!text.ends.isEmpty() && text.ends.last().isEmpty())
        text.ends.last() = end;
    for (const auto &[key, value] : values) {
        const QByteArray name = key.toUtf8();
        qsizetype own = -1;   // the last line of the key in [General], in any case (also one not read that names it)
        qsizetype after = -1; // where a new line goes: after the last setting there, or its header
        qsizetype firstHeader = -1;
        walk(text, [&](const Line &line, qsizetype i, bool general, const Line &) {
            if (line.kind == Line::Section) {
                if (firstHeader < 0)
                    firstHeader = i;
                if (general && after < 0)
                    after = i + 1;
            } else if (general && (line.kind == Line::Setting || line.kind == Line::NotRead)) {
                after = i + 1;
                if (line.key.compare(name, Qt::CaseInsensitive) == 0)
                    own = i;
            }
        });
        if (own >= 0) {
            const Line line = lineOf(lines[own]);
            lines[own] = (line.kind == Line::Setting ? line.head : name + '=') + valueText(value);
        } else {
            const qsizetype at = after >= 0 ? after : firstHeader >= 0 ? firstHeader : lines.size();
            lines.insert(at, name + '=' + valueText(value));
            text.ends.insert(at, end);
        }
    }
    QByteArray out = text.bom;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += lines[i] + text.ends[i];
    return out;
}

} // namespace Settings::detail
