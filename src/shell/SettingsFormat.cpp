#include "shell/SettingsFormat.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include <QStringDecoder>

namespace Settings::detail {

namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The UTF-8 `text` as it stands, a byte order mark that begins it kept (QString::fromUtf8
// drops one).
QString text8(QByteArrayView text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(text);
}

// The length of the blank at `at` in `text`, a line that is UTF-8 text where `utf8`:
// an ASCII blank, or, in UTF-8 text, a character that no editor shows as a mark
// (Unicode's space separators and format characters: a no-break space, an em space, a
// zero-width space, a byte order mark, a soft hyphen, a direction mark, a word joiner);
// 0 for anything else. The one place that says what a blank is: the grammar takes
// blanks off around a key, a value and a header's name, before a "[", ";" or "#", and
// on a blank line, all alike, so that the owner's line reads as the editor shows it.
qsizetype blankAt(QByteArrayView text, qsizetype at, bool utf8)
{
    const auto lead = static_cast<uchar>(text[at]);
    if (lead < 0x80)
        return std::isspace(lead) ? 1 : 0;
    if (!utf8)
        return 0;
    // Decoded here: a character's length is known from its first byte.
    const qsizetype length = std::min<qsizetype>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2, text.size() - at);
    char32_t code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        code = code << 6 | (static_cast<uchar>(text[at + i]) & 0x3F);
    const QChar::Category kind = QChar::category(code);
    return kind == QChar::Separator_Space || kind == QChar::Other_Format ? length : 0;
}

// `text` without the blanks around it.
QByteArrayView stripped(QByteArrayView text, bool utf8)
{
    qsizetype from = 0;
    for (qsizetype length = 0; from < text.size() && (length = blankAt(text, from, utf8)) > 0;)
        from += length;
    qsizetype to = text.size();
    while (to > from) {
        qsizetype at = to - 1; // the first byte of the last character
        while (utf8 && at > from && (static_cast<uchar>(text[at]) & 0xC0) == 0x80)
            --at;
        if (blankAt(text, at, utf8) != to - at)
            break;
        to = at;
    }
    return text.sliced(from, to - from);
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
        value += text8(std::exchange(run, QByteArray()));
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
    value += text8(run);
    return value.startsWith(QLatin1String("@@")) ? value.mid(1) : value;
}

// The value that a setting's text (blanks around it taken off) reads as: as typed, but
// for a text wholly in double quotes, which reads as the text between them, unescaped
// where every backslash there begins an escape of the quoted form. `fault` says which
// escape there gives no character.
QString valueOf(QByteArrayView text, QString *fault = nullptr)
{
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return text8(text);
    const QByteArrayView inner = text.sliced(1, text.size() - 2);
    bool escapes = true;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"')
            return text8(text); // a quote alone inside: the quotes are part of the text
        if (const qsizetype length = escapeAt(inner, i))
            i += length - 1;
        else if (inner[i] == '\\')
            escapes = false;
    }
    return escapes ? unescaped(inner, fault) : text8(inner);
}

// `value` as the file holds it so that it reads as it stands: as typed where it reads so,
// otherwise in the quoted form.
QByteArray valueText(const QString &value)
{
    const QByteArray text = value.toUtf8();
    return text == stripped(text, true) && valueOf(text) == value ? text : quoted(text);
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

// True where `bytes` read as UTF-16 text without a byte order mark, in either byte order:
// every unit a character of text (no NUL, no half of a pair alone, no control but a tab
// or a line end), and a line end, "=" or "[" among them, as every settings file has.
bool readsAsUtf16(QByteArrayView bytes)
{
    for (const QStringDecoder::Encoding order : {QStringDecoder::Utf16LE, QStringDecoder::Utf16BE}) {
        QStringDecoder decoder(order, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        const auto plain = [](QChar c) { return c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r'; };
        const auto marked = [](QChar c) { return c == u'\n' || c == u'\r' || c == u'=' || c == u'['; };
        if (bytes.size() % 2 == 0 && !decoder.hasError() && std::all_of(text.begin(), text.end(), plain)
            && std::any_of(text.begin(), text.end(), marked))
            return true;
    }
    return false;
}

} // namespace

Line lineOf(const QByteArray &text)
{
    Line line;
    const bool utf8 = QByteArrayView(text).isValidUtf8();
    const QByteArrayView shown = stripped(text, utf8);
    if (shown.isEmpty())
        return line;
    if (shown.startsWith(';') || shown.startsWith('#')) {
        line.kind = Line::Comment;
        return line;
    }
    // A "[" before the first "=" (or with none) makes the line a header, whatever stands
    // before it, so that no byte on it leaves the section before it open. It is "[NAME]"
    // in UTF-8 text with only blanks before it, what follows its "]" a comment; anything
    // else is a header typed wrong, which opens no section.
    const qsizetype eq = text.indexOf('=');
    const qsizetype bracket = text.indexOf('[');
    if (bracket >= 0 && (eq < 0 || bracket < eq)) {
        line.kind = Line::Section;
        line.header = shown.toByteArray();
        const bool stray = !stripped(QByteArrayView(text).first(bracket), utf8).isEmpty();
        const qsizetype end = text.indexOf(']', bracket);
        line.wrong = end < 0 ? Line::Unended : !utf8 ? Line::NotText : stray ? Line::Stray : Line::WellFormed;
        line.general = line.wrong == Line::WellFormed
            && stripped(QByteArrayView(text).sliced(bracket + 1, end - bracket - 1), utf8)
                       .compare("General", Qt::CaseInsensitive)
                == 0;
        return line;
    }
    line.key = (eq < 0 ? shown : stripped(QByteArrayView(text).first(eq), utf8)).toByteArray();
    line.keyed = eq >= 0 && !line.key.isEmpty();
    // A line that is not read whole is not read at all: a value's bytes that are not
    // UTF-8 text would read as other characters.
    if (!line.keyed || !utf8) {
        line.kind = Line::NotRead;
        if (eq < 0)
            line.key = line.key.left(std::find_if(line.key.begin(), line.key.end(),
                                                  [](char c) { return c == ' ' || c == '\t' || c == ':'; })
                                     - line.key.begin());
        return line;
    }
    line.kind = Line::Setting;
    const QByteArrayView after = QByteArrayView(text).sliced(eq + 1);
    const QByteArrayView value = stripped(after, utf8);
    line.value = value.toByteArray();
    line.head = text.left(value.isEmpty() ? text.size() : value.data() - text.constData());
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
    // A byte order mark of UTF-16: its text may hold no NUL byte at all (Malayalam).
    const QString utf16 = QStringLiteral("it is saved as UTF-16 (a Windows editor's \"Unicode\"), not as UTF-8 text");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return {utf16, saveAsUtf8};
    // No text holds a NUL byte: one first counts as much as many, and one inside cuts what
    // follows it. Where the bytes read as UTF-16 without its mark, that is the mend.
    if (!bytes.contains('\0'))
        return {};
    if (readsAsUtf16(bytes))
        return {utf16, saveAsUtf8};
    const QString mend = QStringLiteral("Open it in a text editor, delete the NUL bytes (shown as ^@ or as blanks) and "
                                        "save it; where nothing else is left in it, remove it and set the settings "
                                        "again");
    if (bytes.startsWith('\0'))
        return {QStringLiteral("it begins with NUL bytes, not with text (as a crash or a full disk can leave a file)"),
                mend};
    return {QStringLiteral("it holds NUL bytes, which no text holds (as a crash or a full disk can leave a file)"),
            mend};
}

QString controlIn(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char('\t'))
            return QStringLiteral("a tab");
        // A line or paragraph separator is a line break to an editor, as U+0085 is.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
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
    QHash<QString, QList<qsizetype>> held; // the lines of the program's section that hold each of its settings
    QStringList order;
    walk(textOf(bytes), [&](const Line &line, qsizetype i, bool general, const Line &header) {
        const QString own = programKey(line.key);
        const QString key = own.isEmpty() ? text8(line.key) : own;
        if (general && line.keyed && !own.isEmpty()) {
            if (!held.contains(own))
                order << own;
            held[own] << i + 1;
        }
        const Unread::Place place = general                              ? Unread::Program
            : header.wrong != Line::WellFormed ? Unread::NoSection
                                               : Unread::Other;
        if (line.kind == Line::Section && line.wrong != Line::WellFormed) {
            constexpr Unread::Why kWhy[] = {Unread::NotKeyValue, Unread::Unended, Unread::HeaderNotText,
                                            Unread::HeaderStray};
            reading.unread.append({i + 1, {}, place, kWhy[line.wrong], {}});
        } else if (line.kind == Line::NotRead) {
            reading.unread.append({i + 1, key, place, Unread::NotKeyValue, {}});
        } else if (line.kind == Line::Setting && !general) {
            reading.elsewhere.append(
                {i + 1, key, text8(header.header), header.wrong != Line::WellFormed});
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
    for (const QString &key : order)
        if (held[key].size() > 1)
            reading.twice.append({key, held[key]});
    return reading;
}

QByteArray withValues(const QByteArray &bytes, const QList<std::pair<QString, QString>> &values)
{
    // Nothing to set, or no text to set it in: split, it would be other bytes.
    if (values.isEmpty() || !notText(bytes).why.isEmpty())
        return bytes;
    Text text = textOf(bytes);
    QList<QByteArray> &lines = text.lines;
    // The last line, typed without its line end, is given the file's first one.
    const QByteArray first = text.ends.isEmpty() || text.ends.first().isEmpty() ? QByteArray("\n") : text.ends.first();
    if (!text.ends.isEmpty() && text.ends.last().isEmpty())
        text.ends.last() = first;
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
            // A line added ends as the line before it does (the file's first, at its
            // head); a CR alone never meets an empty line's LF, with which it would make
            // one line end of two.
            QByteArray end = at > 0 ? text.ends[at - 1] : first;
            if (end == "\r" && at < lines.size() && lines[at].isEmpty() && text.ends[at].startsWith('\n'))
                end = "\r\n";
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
