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

// The settings text as the program reads it: the lines written whole, each value typed by
// hand with commas quoted whole.
QByteArray readableText(const QByteArray &bytes);

// Reads settings from `bytes`, read from `path`: the very bytes that were compared, not
// the file again, which may have changed since. QSettings reads only files, so they go
// through a private temporary copy, named afresh each time so that no cached reading of
// an earlier copy is taken for it; the copy holds the lines written whole, each value
// typed by hand with commas quoted whole. Where no copy can be made the file itself is
// read, and taken only if it still holds those bytes afterwards.
class ParsedSettings
{
public:
    ParsedSettings(const QString &path, const QByteArray &bytes);
    // False when the bytes are not an INI file, or the file changed while it was read.
    bool ok() const { return m_same && m_settings->status() == QSettings::NoError; }
    const QSettings *settings() const { return &*m_settings; }

private:
    QTemporaryFile m_copy{QDir::tempPath() + QStringLiteral("/vemo-settings-XXXXXX.ini")};
    std::optional<QSettings> m_settings;
    bool m_same = false;
};

} // namespace Settings::detail
