#pragma once

#include <optional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

// What the reading and the writing of the settings share; the shell's own, used by
// Settings.cpp and SettingsWrite.cpp alone.
namespace Settings::detail {

// ~/.config/Vemo
QString configFolder();

// The settings file, the database password file and their folder are their owner's alone.
constexpr QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The whole file, or nothing when it cannot be opened or read to its end (`error` then
// says why).
std::optional<QByteArray> contentOf(const QString &path, QString *error = nullptr);

// One line of the settings file, the line end taken off.
struct Line
{
    enum Kind { Blank, Comment, Section, Setting, NotRead } kind = Blank;
    QByteArray key;         // a setting's key; for a line not read, its first word
    QByteArray head;        // a setting's text up to its value: the key, the "=" and the blanks after
    QByteArray value;       // a setting's value as the file holds it, blanks around it taken off
    QByteArray section;     // a section's name
    bool cr = false;        // the line ended with CR LF
};
Line lineOf(QByteArray text);

// The lines of a settings file, each without its newline; a last line is one with or
// without its newline.
QList<QByteArray> linesOf(const QByteArray &bytes);

// `value` as the file holds it so that it reads as it stands: as typed where it reads so,
// otherwise in QSettings' quoted form.
QByteArray valueText(const QString &value);

// The settings text as QSettings reads the program's meaning of it: every line, the last
// one with its newline; a value typed by hand in the quoted form that reads it as it
// stands; a line that is not read left blank. `unread` says which lines those are
// ("line 4 (InstallFolder)"), `unreadKeys` the settings they name.
struct ReadableText
{
    QByteArray text;
    QStringList unread, unreadKeys;
};
ReadableText readableText(const QByteArray &bytes);

// Reads settings from `bytes`, read from `path`: the very bytes that were compared, not
// the file again, which may have changed since. QSettings reads only files, so they go
// through a private temporary copy (readableText), named afresh each time so that no
// cached reading of an earlier copy is taken for it. Where no copy can be made the file
// itself is read, and taken only if it still holds those bytes afterwards.
class ParsedSettings
{
public:
    ParsedSettings(const QString &path, const QByteArray &bytes);
    // False when the bytes are not an INI file, or the file changed while it was read.
    bool ok() const { return m_same && m_settings->status() == QSettings::NoError; }
    const QSettings *settings() const { return &*m_settings; }
    // The lines that could not be read, and the settings they name (readableText).
    const QStringList &unread() const { return m_text.unread; }
    const QStringList &unreadKeys() const { return m_text.unreadKeys; }

private:
    QTemporaryFile m_copy{QDir::tempPath() + QStringLiteral("/vemo-settings-XXXXXX.ini")};
    ReadableText m_text;
    std::optional<QSettings> m_settings;
    bool m_same = false;
};

} // namespace Settings::detail
