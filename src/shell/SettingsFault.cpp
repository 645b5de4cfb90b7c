#include "shell/SettingsFault.h"

#include <algorithm>

#include <QHash>

#include "db/Connection.h"
#include "shell/Settings.h"

namespace Settings {

using namespace detail;
using Unread = Reading::Unread;

namespace {

const QString kConnection = QStringLiteral("ConnectionString");
const QString kInstallFolder = QStringLiteral("InstallFolder");

// "line 3", "line 3 and line 5", "line 3, line 5 and line 9".
QString listed(const QStringList &lines)
{
    return lines.size() < 2 ? lines.value(0)
                            : lines.first(lines.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + lines.last();
}

// `one` or `several` (each with %1 for the list) of the lines `lines`; nothing for none.
QString told(const QStringList &lines, const QString &one, const QString &several)
{
    return lines.isEmpty() ? QString() : (lines.size() == 1 ? one : several).arg(listed(lines));
}

// "is" or "are", for `count` lines.
QString isOrAre(qsizetype count)
{
    return count > 1 ? QStringLiteral("are") : QStringLiteral("is");
}

// True where the database that `connection` names is a file named by a relative name,
// which lies in InstallFolder.
bool fileInInstallFolder(const QString &connection)
{
    const db::ConnectionTarget target = db::ConnectionTarget::parse(connection, {});
    return target.engine == db::Engine::Sqlite && target.inInstallFolder;
}

// The lines that keep the database shut. A database opens only from the ConnectionString
// line that the program took, or the built-in one where the file holds none, and none
// opens where:
// - ConnectionString is held on more than one line of the program's section: which of
//   them the shop meant is not known;
// - a ConnectionString line there is not taken, or one stands under a header typed wrong;
// - none is taken there, and one stands under another header or is not read anywhere;
// - none is taken there, and a line of the program's section or of no section is not
//   read: the built-in one would stand in for what it may have meant;
// - the database file is named relatively, and InstallFolder, the folder it lies in, is
//   held so (on more than one line, on a line not taken, or, none being taken, under
//   another header or on a line not read anywhere).
QList<qsizetype> databaseShutBy(const Reading &reading)
{
    // The lines of `key` that leave its value unsure; `wrongHeader`: one under a header
    // typed wrong counts even where a line of the program's section is taken.
    const auto unsure = [&](const QString &key, bool wrongHeader) {
        const bool taken = reading.lines.contains(key);
        QList<qsizetype> lines;
        for (const Reading::Twice &t : reading.twice)
            if (t.key == key)
                lines += t.lines;
        for (const Unread &u : reading.unread)
            if (u.key == key && (!taken || u.place == Unread::Program || (wrongHeader && u.place == Unread::NoSection)))
                lines << u.line;
        for (const Reading::Elsewhere &e : reading.elsewhere)
            if (e.key == key && (!taken || (wrongHeader && e.wrongHeader)))
                lines << e.line;
        return lines;
    };
    QList<qsizetype> shut = unsure(kConnection, true);
    if (shut.isEmpty() && !reading.lines.contains(kConnection)) {
        for (const Unread &u : reading.unread)
            if (u.place != Unread::Other)
                shut << u.line;
        for (const Reading::Elsewhere &e : reading.elsewhere)
            if (e.wrongHeader)
                shut << e.line;
    }
    if (fileInInstallFolder(reading.values.value(kConnection, builtIn(kConnection))))
        shut += unsure(kInstallFolder, false);
    std::sort(shut.begin(), shut.end());
    shut.erase(std::unique(shut.begin(), shut.end()), shut.end());
    return shut;
}

// What each kind of line not read is, said of one line and of several (%1, the lines).
struct Said
{
    Unread::Why why;
    const char *one, *several;
};
const Said kSaid[] = {
    {Unread::NotKeyValue, "%1 is not a setting of the form KEY=VALUE in UTF-8 text",
     "%1 are not settings of the form KEY=VALUE in UTF-8 text"},
    {Unread::Unended, "%1 begins a section header without its \"]\"", "%1 begin section headers without their \"]\""},
    {Unread::HeaderNotText, "%1 is a section header that is not UTF-8 text",
     "%1 are section headers that are not UTF-8 text"},
    {Unread::HeaderStray, "%1 is a section header with text before its \"[\"",
     "%1 are section headers with text before their \"[\""},
    {Unread::NotAHash, "%1 holds no password hash that vemo-settings writes",
     "%1 hold no password hash that vemo-settings writes"},
    {Unread::NotOurs, "%1 is no setting of the program's", "%1 are no settings of the program's"},
    {Unread::NoDatabase, "%1 names no database", "%1 name no database"},
    {Unread::NotWhole, "%1 is no whole path of this system (begun by / or ~/)",
     "%1 are no whole paths of this system (begun by / or ~/)"},
};

// The command that sets the owner and the two passwords, on a line of its own, short
// enough that a box does not break it at one of its hyphens.
const QString kOwnerCommand = QStringLiteral("vemo-settings --owner NAME --full-password --restricted-password");

// The command that gives `key` a value the program takes.
QString setCommand(const QString &key)
{
    if (key == kConnection)
        return QStringLiteral("vemo-settings --connection-string SQLite:/path/to/VemoData.db");
    if (key == kInstallFolder || key == QLatin1String("AppFolder"))
        return QStringLiteral("vemo-settings --set %1=/path/to/folder").arg(key);
    return QStringLiteral("vemo-settings --set %1=...").arg(key);
}

} // namespace

Fault &detail::lastFault()
{
    static Fault fault;
    return fault;
}

// A setting is lost where the last line that names it in [General] is not read, or where
// it stands only under another header.
Fault detail::faultOf(const Reading &reading)
{
    Fault fault;
    if (!reading.notText.why.isEmpty()) {
        fault.why = reading.notText.why;
        fault.notTextMend = reading.notText.mend;
        fault.effect = kAllBuiltIn;
        return fault;
    }
    const QStringList keys = programKeys();
    QHash<QString, qsizetype> lost; // each setting lost, and the last line of it not read
    QHash<int, QStringList> kinds;  // the lines of each kind
    QStringList holds;              // the lines that hold what no setting holds
    QHash<qsizetype, QString> labels; // each line told, as it is named
    for (const Unread &u : reading.unread) {
        const bool general = u.place == Unread::Program;
        const bool named = general && (keys.contains(u.key) || u.why == Unread::NotOurs);
        const QString line = named ? QStringLiteral("line %1 (%2)").arg(u.line).arg(u.key)
                                   : QStringLiteral("line %1").arg(u.line);
        labels[u.line] = line;
        if (u.why == Unread::Control || u.why == Unread::NoCharacter)
            holds << QStringLiteral("%1 holds %2").arg(line, u.detail);
        else
            kinds[u.why] << line;
        // A line of it read after this one holds, as the last line of a key does.
        if (!general || !keys.contains(u.key) || reading.lines.value(u.key) > u.line)
            continue;
        lost[u.key] = u.line;
        // A command sets anew the line it is on, the last of the key there: where an
        // earlier line of it is read, that would make a setting on two lines.
        if (!fault.keys.contains(u.key) && !reading.lines.contains(u.key))
            fault.keys << u.key;
    }
    // The lines under a header typed wrong, which are no section's, and the program's
    // settings that [General] lacks but another header holds, by header.
    QStringList headers;
    QHash<QString, QStringList> under;
    for (const Reading::Elsewhere &e : reading.elsewhere) {
        const bool lostHere = keys.contains(e.key) && !reading.lines.contains(e.key);
        if (!e.wrongHeader && !lostHere)
            continue;
        const QString line = QStringLiteral("line %1 (%2)").arg(e.line).arg(e.key);
        labels[e.line] = line;
        if (!under.contains(e.header))
            headers << e.header;
        under[e.header] << line;
        if (!fault.elsewhere.contains(e.key))
            fault.elsewhere << e.key;
        if (lostHere)
            lost[e.key] = e.line;
    }
    QStringList why;
    for (const Said &said : kSaid) {
        if (said.why == Unread::NotAHash)
            why << holds.join(QStringLiteral("; "));
        why << told(kinds.value(said.why), QLatin1String(said.one), QLatin1String(said.several));
    }
    for (const QString &header : headers)
        why << told(under[header], QStringLiteral("%1 stands under the header \"%2\", not under [General]"),
                    QStringLiteral("%1 stand under the header \"%2\", not under [General]"))
                   .arg(header);
    QList<qsizetype> numbers = labels.keys();
    std::sort(numbers.begin(), numbers.end());
    for (const qsizetype number : numbers)
        fault.unread << labels[number];
    // A setting held on more than one line: every line is told, and the last one read holds.
    QStringList held;
    for (const Reading::Twice &t : reading.twice) {
        QStringList lines;
        for (const qsizetype number : t.lines) {
            lines << QStringLiteral("line %1").arg(number);
            labels.insert(number, labels.value(number, lines.last()));
        }
        why << QStringLiteral("%1 each set %2").arg(listed(lines), t.key);
        fault.twice << t.key;
        if (t.key != kConnection && !lost.contains(t.key) && reading.lines.contains(t.key))
            held << QStringLiteral("line %1 holds %2").arg(reading.lines[t.key]).arg(t.key);
    }
    why.removeAll(QString());
    fault.why = why.join(QStringLiteral("; "));

    // The lines of the settings that the database hangs on.
    QList<qsizetype> ofDatabase;
    const auto isOfDatabase = [](const QString &key) { return key == kConnection || key == kInstallFolder; };
    for (const Unread &u : reading.unread)
        if (isOfDatabase(u.key))
            ofDatabase << u.line;
    for (const Reading::Elsewhere &e : reading.elsewhere)
        if (isOfDatabase(e.key))
            ofDatabase << e.line;
    for (const Reading::Twice &t : reading.twice)
        if (isOfDatabase(t.key))
            ofDatabase += t.lines;
    for (const qsizetype number : databaseShutBy(reading)) {
        fault.connection << labels.value(number, QStringLiteral("line %1").arg(number));
        fault.connectionLine = fault.connectionLine || ofDatabase.contains(number);
    }

    // What stands in for each setting lost: an earlier line of it, or the built-in value;
    // for the connection, nothing: no database but the one the file names is opened.
    QStringList builtIns, earlier;
    for (const QString &key : keys) {
        if (!lost.contains(key) || key == kConnection)
            continue;
        if (reading.lines.contains(key))
            earlier << QStringLiteral("line %1 stands in for %2").arg(reading.lines[key]).arg(key);
        else
            builtIns << key;
    }
    QStringList effect;
    if (!builtIns.isEmpty())
        effect << QStringLiteral("The built-in settings stand in for %1.").arg(builtIns.join(QStringLiteral(", ")));
    if (!earlier.isEmpty() || !held.isEmpty()) {
        QString text = (held + earlier).join(QStringLiteral("; ")) + QLatin1Char('.');
        text[0] = text[0].toUpper();
        effect << text;
    }
    fault.effect = effect.join(QLatin1Char(' '));
    return fault;
}

void detail::warnNotWhole(const QString &file, const Fault &fault)
{
    if (!fault.why.isEmpty())
        qWarning("The settings file %s cannot be read whole: %s. %s%s", qPrintable(file), qPrintable(fault.why),
                 qPrintable(fault.effect.isEmpty() ? QStringLiteral("The rest of it is read as it stands.")
                                                   : fault.effect),
                 qPrintable(fault.connection.isEmpty()
                                ? QString()
                                : QStringLiteral(" No database is opened until %1 %2 mended.")
                                      .arg(listed(fault.connection), isOrAre(fault.connection.size()))));
}

QString loadFault()
{
    return lastFault().why;
}

QString loadFaultNotText()
{
    return lastFault().notTextMend;
}

bool loadFaultInHand()
{
    return lastFault().inHand;
}

bool loadFaultUnreadable()
{
    return lastFault().unreadable;
}

QString loadFaultEffect()
{
    return lastFault().effect;
}

QStringList loadFaultElsewhere()
{
    return lastFault().elsewhere;
}

QString connectionFault()
{
    return listed(lastFault().connection);
}

qsizetype connectionFaultLines()
{
    return lastFault().connection.size();
}

QString ownerCommand()
{
    return kOwnerCommand;
}

QString loadFaultMend(const QString &signInMend)
{
    const Fault &fault = lastFault();
    if (!fault.notTextMend.isEmpty())
        return QStringLiteral("To mend it, %1.").arg(fault.notTextMend.left(1).toLower() + fault.notTextMend.mid(1));
    if (fault.unread.isEmpty() && fault.twice.isEmpty())
        return {};
    // The settings lost that a command sets anew on their very line: not one held on
    // several lines, where the command would set the last and leave the others.
    const bool credentialLost = std::any_of(fault.keys.begin(), fault.keys.end(), signInKey);
    QStringList setAnew;
    if (credentialLost)
        setAnew << kOwnerCommand;
    for (const QString &key : fault.keys)
        if (!signInKey(key) && !fault.twice.contains(key))
            setAnew << setCommand(key);
    QStringList mend;
    if (!fault.unread.isEmpty()) {
        const bool several = fault.unread.size() > 1;
        // Named where the lines of a setting held twice are told beside them.
        const QString those = !fault.twice.isEmpty() ? listed(fault.unread)
            : several                               ? QStringLiteral("those lines")
                                                    : QStringLiteral("that line");
        // Removed, a line of the program's under another header would leave the built-in
        // setting in its place, and a line the database hangs on would open the built-in
        // database.
        QString text = !fault.elsewhere.isEmpty()
            ? QStringLiteral("correct %1 in a text editor: the program's settings stand before any header or under "
                             "[General], and a header is [NAME] in UTF-8 text, with its \"]\" and nothing but blanks "
                             "before its \"[\"")
                  .arg(those)
            : fault.connectionLine ? QStringLiteral("correct %1 in a text editor").arg(those)
                                   : QStringLiteral("correct or remove %1 in a text editor").arg(those);
        text += setAnew.isEmpty() ? QStringLiteral(".")
                                  : QStringLiteral(", or set %1 anew:\n%2")
                                        .arg(several ? QStringLiteral("them") : QStringLiteral("it"),
                                             setAnew.join(QLatin1Char('\n')));
        mend << text;
    }
    if (!fault.twice.isEmpty())
        mend << QStringLiteral("keep the line meant of each setting set on more than one line, and remove the others in "
                               "a text editor.");
    QString text = QStringLiteral("To mend it, ") + mend.join(QStringLiteral("\nThen "));
    if (!signInMend.isEmpty() && !credentialLost)
        text += QLatin1Char('\n') + signInMend;
    return text;
}

} // namespace Settings
