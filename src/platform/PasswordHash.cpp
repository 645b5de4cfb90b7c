#include "platform/PasswordHash.h"

#include <crypt.h>
#include <cstdlib>
#include <cstring>

#include <QRegularExpression>

namespace PasswordHash {

namespace {
// crypt_ra allocates its own working area, which also holds the phrase: wipe and free it.
QString cryptWith(const QByteArray &phrase, const QByteArray &setting)
{
    void *data = nullptr;
    int size = 0;
    const char *out = crypt_ra(phrase.constData(), setting.constData(), &data, &size);
    QString result;
    if (out && out[0] != '*')
        result = QString::fromLatin1(out);
    if (data) {
        std::memset(data, 0, static_cast<size_t>(size));
        std::free(data);
    }
    return result;
}
} // namespace

QString hash(const QString &password)
{
    char *setting = crypt_gensalt_ra("$y$", 0, nullptr, 0);
    if (!setting)
        return QString();
    const QString result = cryptWith(password.toUtf8(), QByteArray(setting));
    std::free(setting);
    return result;
}

bool isHash(const QString &text)
{
    // crypt's own alphabet of 64 characters, in every field; the whole text, so that a
    // line end after it (which "$" lets by) is no part of a hash.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\$y\\$[./0-9A-Za-z]+\\$[./0-9A-Za-z]+\\$[./0-9A-Za-z]{43}")));
    return form.match(text).hasMatch();
}

bool verify(const QString &password, const QString &storedHash)
{
    if (storedHash.isEmpty() || !storedHash.startsWith(QLatin1Char('$')))
        return false;
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray computed = cryptWith(password.toUtf8(), stored).toLatin1();
    if (computed.size() != stored.size())
        return false;
    // Compare without an early exit, so the time taken says nothing about the text.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < stored.size(); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return diff == 0;
}

} // namespace PasswordHash
