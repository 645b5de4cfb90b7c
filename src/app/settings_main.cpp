// vemo-settings: sets the owner name, the two sign-in passwords, the database password
// and the connection string, so that nobody edits hashes by hand.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>

#include "db/Connection.h"
#include "platform/PasswordHash.h"
#include "report/ReportDocument.h"
#include "shell/DatabaseFile.h"
#include "shell/Module2.h"
#include "shell/PlaceOfSupply.h"
#include "shell/Settings.h"
#include "shell/ShellQueries.h"

namespace {

// Reads one line from standard input; without echo when it is a terminal. Nothing when
// the input ends before the line does: piped text cut short, or Ctrl-D part-way on a
// terminal, is not the password that was meant.
std::optional<QString> readSecret(const QString &prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", qPrintable(prompt));
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    // getline sets eof only where no newline ended the line.
    const bool ended = std::getline(std::cin, line) && !std::cin.eof();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!ended)
        return std::nullopt;
    return QString::fromStdString(line);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "vemo-settings: %s\n", qPrintable(message));
    return 1;
}

// The receipt printer's port lives in the shop's database (PrinterSet.PortNo), where
// the billing program keeps it: it is written there, in the database that the settings
// name once the command's own are written, and never added as a row of guessed printer
// settings. It is set inside `portChange`, which the caller commits once the settings
// are written.
bool setReceiptPort(const Settings::Changes &changes, const QString &port, db::Connection &connection,
                    std::optional<db::Transaction> &portChange)
{
    Settings::loadAsWritten(changes);
    // A file that is no text holds no setting that can be read: no database is opened on
    // the built-in ones in its place.
    if (!Settings::loadFaultNotText().isEmpty()) {
        fail(QStringLiteral("the database cannot be opened, so nothing was written: the settings file %1 is not read, "
                            "since %2, and no database is opened in the place of the one it names. %3")
                 .arg(QDir::toNativeSeparators(Settings::filePath()), Settings::loadFault(), Settings::loadFaultMend()));
        return false;
    }
    // The database that a line not taken may name is not known: none is opened in its
    // place.
    if (const QString lines = Settings::connectionFault(); !lines.isEmpty()) {
        fail(QStringLiteral("the database cannot be opened, so nothing was written: %1 of the settings file %2 %3 "
                            "not read (%4), and no other database is opened in the place of the one it names.")
                 .arg(lines, QDir::toNativeSeparators(Settings::filePath()),
                      Settings::connectionFaultLines() > 1 ? QStringLiteral("are") : QStringLiteral("is"),
                      Settings::loadFault()));
        return false;
    }
    const db::ConnectionTarget target = db::ConnectionTarget::parse(Module2::ConnectionString, Module2::InstallFolder);
    // A file or folder that keeps the user from the database is named with its mend, as at
    // sign-in.
    if (bool unreadable = false; target.engine == db::Engine::Sqlite) {
        if (const QString fault = shell::databaseFileFault(target.sqliteFile, &unreadable); !fault.isEmpty()) {
            fail(QStringLiteral("the database cannot be opened, so nothing was written. %1").arg(fault));
            return false;
        }
    }
    if (!connection.open(target, Module2::DbUser, Module2::DbPassword)) {
        fail(QStringLiteral("the database cannot be opened, so nothing was written: %1")
                 .arg(db::withoutSecrets(connection.lastError(), Module2::ConnectionString, Module2::DbPassword)));
        return false;
    }
    try {
        portChange.emplace(connection);
        if (shell::setReceiptPrinterPort(connection, port) == 0) {
            fail(QStringLiteral("the table PrinterSet holds no row of the receipt printer's settings; the billing "
                                "program makes it. Nothing was written."));
            return false;
        }
    } catch (const db::DbError &e) {
        fail(QStringLiteral("the receipt port was not set, and nothing was written: %1").arg(e.message()));
        return false;
    }
    return true;
}

// Millimetres to a tenth, without the locale's decimal mark.
QString mm(double value)
{
    return QString::number(value, 'f', 1);
}

// The font a setting's header line prints in, as the templates name it.
QString headerFont(const report::HeaderSetting &h)
{
    return QStringLiteral("%1-point %2%3")
        .arg(QString::number(h.points), h.bold ? QStringLiteral("bold ") : QString(), QLatin1String(h.family));
}

// The widest report title and address that vemo-settings takes, for its help.
QString headerLimits()
{
    QStringList limits;
    for (const report::HeaderSetting &h : report::headerSettings)
        limits << QStringLiteral("%1 at most %2 mm of %3 (about %4 capital letters W)")
                      .arg(QLatin1String(h.setting), mm(h.room), headerFont(h))
                      .arg(report::headerLetters(h));
    return QStringLiteral("Every report's header prints them whole up to the width of its narrowest page, more of "
                          "narrower letters: %1. A wider one is refused.\n")
        .arg(limits.join(QStringLiteral(", ")));
}

// Why a report title or address is refused: wider in its header line's font than the
// narrowest report prints whole. Empty when it fits, or the key is not one of them.
QString headerProblem(const QString &key, const QString &value)
{
    for (const report::HeaderSetting &h : report::headerSettings) {
        if (key != QLatin1String(h.setting))
            continue;
        const double width = report::headerTextWidth(h, value);
        if (width <= h.room)
            return {};
        // Rounded up, so that a value just over the room never reads as no wider than it.
        return QStringLiteral("%1 is %2 mm wide in its line of the report headers (%3), and the narrowest report "
                              "prints at most %4 mm of it whole: about %5 capital letters W, more of narrower letters. "
                              "Nothing was written.")
            .arg(key, mm(std::ceil(width * 10) / 10), headerFont(h), mm(h.room))
            .arg(report::headerLetters(h));
    }
    return {};
}

// The owner's name that a command sets, as the sign-in reads it: the last of --owner
// `option` and the --set OwnerUserName= among `sets`; empty where it sets none.
QString ownerSet(const QString &option, const QStringList &sets)
{
    QString name = option;
    const QString key = QStringLiteral("OwnerUserName=");
    for (const QString &pair : sets)
        if (pair.startsWith(key))
            name = pair.mid(key.size());
    return name.trimmed().toUpper();
}

// Why the owner `name` is refused on the settings file as it stands: it holds no
// full-access password that is read (none, one on a line that cannot be read, one that is
// not a hash that this tool writes, or a file that cannot be read at all), so the sign-in
// would refuse the owner every password. Empty where a password is read.
QString ownerWithoutPassword(const QString &name)
{
    Settings::load();
    if (!Module2::FullAccessPasswordHash.isEmpty())
        return {};
    return QStringLiteral("no full-access password is set in %1, so the sign-in would refuse %2 every password. "
                          "Nothing was written. Set the owner with the password:\n"
                          "vemo-settings --owner %2 --full-password")
        .arg(QDir::toNativeSeparators(Settings::filePath()), name);
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts are measured through the platform's font database, which a QGuiApplication
    // brings; offscreen unless told otherwise, so that the tool runs in a plain terminal
    // and over ssh, without a display. The tool shows nothing: a platform named that
    // cannot start here (xcb without a display) gives way to offscreen, without Qt's
    // warnings about it.
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        platforms = "offscreen";
    } else if (!platforms.split(';').contains("offscreen")) {
        platforms += ";offscreen";
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*.info=false\nqt.qpa.*.warning=false"));
    }
    qputenv("QT_QPA_PLATFORM", platforms);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemo-settings"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sets the back-office program's settings. Passwords are read from standard input, "
        "one line each, without echo on a terminal.\n"
        "ShopTitle is the main window's caption and the title of its messages.\n"
        "Printed reports are headed by ReportTitle and ShopAddress.\n"
        "%1"
        "ShopPlaceOfSupply (the two-digit GST state code, a hyphen and the state's name, e.g. 32-Kerala) "
        "has no default; "
        "the B2B workbook export refuses until it is set.").arg(headerLimits()));
    parser.addHelpOption();
    const QCommandLineOption owner(QStringLiteral("owner"), QStringLiteral("Sign-in user name."), QStringLiteral("name"));
    const QCommandLineOption full(QStringLiteral("full-password"), QStringLiteral("Set the full-access sign-in password."));
    const QCommandLineOption restricted(QStringLiteral("restricted-password"),
                                        QStringLiteral("Set the restricted sign-in password (no profit reports)."));
    const QCommandLineOption dbPassword(QStringLiteral("db-password"), QStringLiteral("Set the database password."));
    const QCommandLineOption connection(QStringLiteral("connection-string"),
                                        QStringLiteral("\"SQLite:<file>\" or an ODBC connection string."), QStringLiteral("text"));
    const QCommandLineOption set(
        QStringLiteral("set"),
        QStringLiteral("Another setting, as KEY=VALUE. KEY is one of: %1. %2 are taken, as files of earlier "
                       "versions hold them, but the program does not use them: its reports read the database that "
                       "ConnectionString opens.")
            .arg(Settings::settableKeys().join(QStringLiteral(", ")),
                 Settings::keysNotUsed().join(QStringLiteral(" and "))),
        QStringLiteral("KEY=VALUE"));
    const QCommandLineOption receiptPort(
        QStringLiteral("receipt-port"),
        QStringLiteral("Where reprinted receipts go (PrinterSet.PortNo in the database): a printer device such as "
                       "/dev/usb/lp0, or a file; a relative name lies in the installation folder."),
        QStringLiteral("path"));
    const QCommandLineOption show(QStringLiteral("show"), QStringLiteral("Print the settings file's path."));
    const QCommandLineOption get(
        QStringLiteral("get"),
        QStringLiteral("Print a setting's value as the program reads it (its default where the file has none, a "
                       "folder's \"~/\" as the home folder), one line each, after the command's own settings are "
                       "written; KEY is one that --set takes. Fails where the settings file cannot be read whole."),
        QStringLiteral("KEY"));
    parser.addOptions({owner, full, restricted, dbPassword, connection, set, receiptPort, show, get});
    parser.process(app);
    // A word that is no option (a --get's second key, a setting without --set) is not
    // taken for nothing.
    if (const QStringList words = parser.positionalArguments(); !words.isEmpty())
        return fail(QStringLiteral("\"%1\" is no option of vemo-settings; each setting takes its own --set or --get "
                                   "(vemo-settings --help lists them). Nothing was written.")
                        .arg(words.first()));
    for (const QString &key : parser.values(get))
        if (!Settings::valueRead(key))
            return fail(QStringLiteral("unknown setting \"%1\"; the settings are: %2. Nothing was written.")
                            .arg(key, Settings::settableKeys().join(QStringLiteral(", "))));

    // Every --set is checked before anything is written.
    for (const QString &pair : parser.values(set)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("--set takes KEY=VALUE"));
        const QString key = pair.left(eq);
        if (key.contains(QStringLiteral("Password"), Qt::CaseInsensitive))
            return fail(QStringLiteral("passwords are set with their own options"));
        if (!Settings::settableKeys().contains(key))
            return fail(QStringLiteral("unknown setting \"%1\"; the settings are: %2")
                            .arg(key, Settings::settableKeys().join(QStringLiteral(", "))));
        if (key == QLatin1String("OwnerUserName") && pair.mid(eq + 1).trimmed().isEmpty())
            return fail(QStringLiteral("the user name must not be empty. Nothing was written."));
        // A folder the program would not take, or a connection that names no database.
        if (QString mend, problem = Settings::valueProblem(key, pair.mid(eq + 1), &mend); !problem.isEmpty())
            return fail(QStringLiteral("%1. Nothing was written. %2").arg(problem, mend));
        // Every report prints it whole in its header at its size.
        if (const QString problem = headerProblem(key, pair.mid(eq + 1)); !problem.isEmpty())
            return fail(problem);
        // The B2B export writes it into every invoice of the GST return.
        if (key == QLatin1String("ShopPlaceOfSupply")) {
            const QString problem = shell::placeOfSupplyProblem(pair.mid(eq + 1));
            if (!problem.isEmpty())
                return fail(QStringLiteral("ShopPlaceOfSupply %1; it must be %2. Nothing was written.")
                                .arg(problem, shell::placeOfSupplyForm()));
        }
    }

    if (QString mend, problem = Settings::valueProblem(QStringLiteral("ConnectionString"), parser.value(connection), &mend);
        parser.isSet(connection) && !problem.isEmpty())
        return fail(QStringLiteral("%1. Nothing was written. %2").arg(problem, mend));

    // Everything is read and checked before anything is written, and then written
    // together: the owner's name and both passwords, or none of them.
    Settings::Changes changes;
    if (parser.isSet(owner)) {
        const QString name = parser.value(owner).trimmed().toUpper();
        if (name.isEmpty())
            return fail(QStringLiteral("the user name must not be empty. Nothing was written."));
        changes.values.append({QStringLiteral("OwnerUserName"), name});
    }
    // An owner without a full-access password meets a sign-in that refuses every password,
    // whichever road sets the name. Judged before any password is typed.
    if (const QString name = ownerSet(parser.value(owner), parser.values(set));
        !name.isEmpty() && !parser.isSet(full)) {
        if (const QString refusal = ownerWithoutPassword(name); !refusal.isEmpty())
            return fail(refusal);
    }
    // Sign-in compares in capitals, so the hash is of the capitals.
    const auto inputEnded = [](const QString &what) {
        fail(QStringLiteral("the input ended before the line of the %1 did (a password counts only once Enter "
                            "ends it), so it was not taken. Nothing was written.")
                 .arg(what));
    };
    const auto addPassword = [&](const QString &key, const QString &prompt, const QString &what) -> bool {
        const std::optional<QString> line = readSecret(prompt);
        if (!line) {
            inputEnded(what);
            return false;
        }
        // Kept as typed (sign-in compares the box's text as it stands), only in capitals.
        const QString typed = line->toUpper();
        if (typed.isEmpty()) {
            fail(QStringLiteral("an empty password is not accepted. Nothing was written."));
            return false;
        }
        const QString hashed = PasswordHash::hash(typed);
        if (hashed.isEmpty()) {
            fail(QStringLiteral("the password could not be hashed. Nothing was written."));
            return false;
        }
        changes.values.append({key, hashed});
        return true;
    };
    if (parser.isSet(full)
        && !addPassword(QStringLiteral("FullAccessPasswordHash"), QStringLiteral("Full-access password: "),
                        QStringLiteral("full-access password")))
        return 1;
    if (parser.isSet(restricted)
        && !addPassword(QStringLiteral("RestrictedPasswordHash"), QStringLiteral("Restricted password: "),
                        QStringLiteral("restricted password")))
        return 1;
    if (parser.isSet(dbPassword)) {
        changes.dbPassword = readSecret(QStringLiteral("Database password: "));
        if (!changes.dbPassword) {
            inputEnded(QStringLiteral("database password"));
            return 1;
        }
        // The program reads the password file without blanks around it (as an editor
        // may leave them), so a password begun or ended by one would never be the one sent.
        if (*changes.dbPassword != changes.dbPassword->trimmed())
            return fail(QStringLiteral("the database password begins or ends with a blank, which the program does not "
                                       "read. Nothing was written. Type it without blanks around it."));
    }
    if (parser.isSet(connection))
        changes.values.append({QStringLiteral("ConnectionString"), parser.value(connection)});
    for (const QString &pair : parser.values(set)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        changes.values.append({key, key == QLatin1String("ShopPlaceOfSupply") ? *shell::placeOfSupply(value) : value});
    }
    // Set in the database that the command's own connection settings name, and kept only
    // once the settings are written.
    db::Connection database;
    std::optional<db::Transaction> portChange;
    if (parser.isSet(receiptPort)) {
        const QString port = parser.value(receiptPort).trimmed();
        if (port.isEmpty())
            return fail(QStringLiteral("the receipt port must not be empty. Nothing was written."));
        if (!setReceiptPort(changes, port, database, portChange))
            return 1;
    }
    QString error;
    QStringList warnings;
    if (!Settings::write(changes, &error, &warnings))
        return fail(error);
    for (const QString &warning : warnings)
        std::fprintf(stderr, "vemo-settings: warning: %s\n", qPrintable(warning));
    // A shop that sets one of these expects it to choose the server or the database.
    for (const QString &key : Settings::keysNotUsed())
        if (std::any_of(changes.values.cbegin(), changes.values.cend(), [&](const auto &c) { return c.first == key; }))
            std::fprintf(stderr,
                         "vemo-settings: %s was written, but the program does not use it: its reports read the "
                         "database that ConnectionString opens.\n",
                         qPrintable(key));
    if (portChange) {
        try {
            portChange->commit();
        } catch (const db::DbError &e) {
            return fail(QStringLiteral("the receipt port was not set, though the command's other settings were written: %1")
                            .arg(e.message()));
        }
    }
    // What the command kept of the file but the program does not read is told, though
    // the command's own settings were written.
    const bool readAgain = !changes.values.isEmpty();
    if (readAgain) {
        Settings::load();
        if (!Settings::loadFault().isEmpty())
            std::fprintf(stderr, "vemo-settings: the settings were written, but the settings file %s still cannot be "
                                 "read whole: %s. Those lines were kept as they stand. %s\n",
                         qPrintable(QDir::toNativeSeparators(Settings::filePath())), qPrintable(Settings::loadFault()),
                         qPrintable(Settings::loadFaultMend()));
    }
    if (parser.isSet(show))
        std::printf("%s\n", qPrintable(Settings::filePath()));
    if (parser.isSet(get)) {
        if (!readAgain) // else read just above, once the command's settings were written
            Settings::load();
        // The reading has said why on standard error.
        if (!Settings::loadFault().isEmpty()) {
            const QString mend = Settings::loadFaultMend();
            return fail(QStringLiteral("the settings file %1 cannot be read whole, so no setting is printed.%2")
                            .arg(QDir::toNativeSeparators(Settings::filePath()),
                                 mend.isEmpty() ? QString() : QLatin1Char(' ') + mend));
        }
        for (const QString &key : parser.values(get))
            std::printf("%s\n", qPrintable(*Settings::valueRead(key)));
    }
    return 0;
}
