#pragma once

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QString>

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

// Fills the settings texts of Module2 from `bytes`, the content of the settings file
// `path` (none where it could not be read), as the program's start does.
void loadBytes(const QString &path, const std::optional<QByteArray> &bytes, const QString &error = {});

} // namespace Settings::detail
