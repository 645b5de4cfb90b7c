#include "platform/OfficeWorkbook.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/PathSubstitution.hpp>

using namespace com::sun::star;
using rtl::OUString;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

namespace platform {

Q_LOGGING_CATEGORY(lcOffice, "vemo.office")

void OfficeWatch::begin(int limitMs)
{
    std::lock_guard lock(m_mutex);
    m_deadline = m_clock.elapsed() + limitMs;
}

bool OfficeWatch::overdue() const
{
    std::lock_guard lock(m_mutex);
    return m_deadline >= 0 && m_clock.elapsed() > m_deadline;
}

void OfficeWatch::stop()
{
    std::function<void()> cut;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        cut = std::move(m_cut);
        m_cut = nullptr;
    }
    if (cut)
        cut();
}

bool OfficeWatch::stopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

void OfficeWatch::attach(std::function<void()> cut)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) {
            m_cut = std::move(cut);
            return;
        }
    }
    cut();
}

namespace {

OUString toOu(const QString &text)
{
    return OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), sal_Int32(text.size()));
}

QString fromOu(const OUString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength());
}

OfficeError stoppedError()
{
    return OfficeError(OfficeError::Kind::Stopped, QStringLiteral("The work with LibreOffice was ended."));
}

// The local UNO context, made once: the office's own bootstrap files tell where the
// type libraries and the bridge's components are.
Reference<uno::XComponentContext> localContext()
{
    static Reference<uno::XComponentContext> context = [] {
        // An office that dies while the bridge writes to its pipe must end the export
        // with an error, not end the program with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
            qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VEMO_OFFICE_PROGRAM "/fundamentalrc");
        return cppu::defaultBootstrap_InitialComponentContext(OUString("file://" VEMO_OFFICE_PROGRAM "/unorc"));
    }();
    return context;
}

// The office's context on the pipe, or null when nothing answers there. The bridge is
// made here (not through the URL resolver) so that a watch can cut it: a call blocked
// on an office that does not answer then returns.
Reference<uno::XComponentContext> tryReach(const OfficeOptions &options, OfficeWatch *watch)
{
    auto local = localContext();
    Reference<connection::XConnection> link;
    try {
        link = connection::Connector::create(local)->connect(toOu(QStringLiteral("pipe,name=%1").arg(options.pipeName)));
    } catch (const connection::NoConnectException &) {
        return {};
    }
    Reference<bridge::XBridge> bridge = bridge::BridgeFactory::create(local)->createBridge("", "urp", link, {});
    if (watch) {
        watch->attach([bridge] {
            try {
                Reference<lang::XComponent>(bridge, UNO_QUERY_THROW)->dispose();
            } catch (const uno::Exception &) {
                // already gone
            }
        });
    }
    return Reference<uno::XComponentContext>(bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY);
}

// Every UNO failure becomes an OfficeError worded for the user; the office's own words
// go to the log. With a watch, the step tells it when it begins and may take `limitMs`.
template<typename F>
auto guarded(OfficeWatch *watch, int limitMs, const QString &step, F &&f)
{
    if (watch) {
        if (watch->stopped())
            throw stoppedError();
        watch->begin(limitMs);
    }
    const auto failed = [&](OfficeError::Kind kind, const QString &message, const QString &detail) {
        qCWarning(lcOffice).noquote() << "LibreOffice failed to" << step << ":" << detail;
        if (watch && watch->stopped())
            return stoppedError();
        return OfficeError(kind, message);
    };
    try {
        return f();
    } catch (const OfficeError &) {
        throw;
    } catch (const cppu::BootstrapException &e) {
        throw failed(OfficeError::Kind::NotReached, QStringLiteral("LibreOffice is not installed as this program needs it."),
                     fromOu(e.getMessage()));
    } catch (const uno::RuntimeException &e) {
        // A disposed bridge among them: the office closed or crashed.
        throw failed(OfficeError::Kind::Lost, QStringLiteral("LibreOffice closed while it was asked to %1.").arg(step),
                     fromOu(e.Message));
    } catch (const uno::Exception &e) {
        throw failed(OfficeError::Kind::Refused, QStringLiteral("LibreOffice refused to %1.").arg(step), fromOu(e.Message));
    }
}

// Connects to the office on the pipe, and starts it when nothing answers there and
// `mayStart` allows it (an empty reference when it does not).
Reference<uno::XComponentContext> reach(const OfficeOptions &options, OfficeWatch *watch, bool mayStart = true)
{
    // An office that takes the connection and drops it (one busy starting does) is
    // asked again, a few times. One that is gone by then is not replaced by a start:
    // what ended it is not known, and a start would outlive this work unseen.
    const OfficeError notReached(OfficeError::Kind::NotReached, QStringLiteral("LibreOffice could not be reached."));
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        Reference<uno::XComponentContext> remote;
        try {
            remote = guarded(watch, options.answerTimeoutMs, QStringLiteral("answer on its pipe"),
                             [&] { return tryReach(options, watch); });
        } catch (const OfficeError &e) {
            if (e.kind() == OfficeError::Kind::Stopped)
                throw;
            if (e.kind() != OfficeError::Kind::Lost || attempt == attempts)
                throw notReached;
            QThread::msleep(300);
            continue;
        }
        if (remote.is())
            return remote;
        if (attempt > 1)
            throw notReached;
        if (!mayStart)
            return {};
        break;
    }

    QStringList arguments = options.arguments;
    arguments << QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ServiceManager").arg(options.pipeName)
              << QStringLiteral("--norestore") << QStringLiteral("--nologo") << QStringLiteral("--nodefault");
    if (!QProcess::startDetached(options.program, arguments))
        throw OfficeError(OfficeError::Kind::NotReached,
                          QStringLiteral("LibreOffice could not be started (%1).").arg(options.program));

    // The start tells its own time-out; the watch only steps in for a half-started
    // office that holds the wait in a call.
    if (watch)
        watch->begin(options.reachTimeoutMs + options.answerTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < options.reachTimeoutMs) {
        if (watch && watch->stopped())
            throw stoppedError();
        QThread::msleep(150);
        try {
            if (auto remote = tryReach(options, watch); remote.is())
                return remote;
        } catch (const uno::Exception &) {
            // still starting
        }
    }
    throw OfficeError(OfficeError::Kind::NotReached,
                      QStringLiteral("LibreOffice did not start within %1 seconds.").arg(options.reachTimeoutMs / 1000));
}

Sequence<beans::PropertyValue> properties(const char *name, const Any &value)
{
    Sequence<beans::PropertyValue> list(1);
    list.getArray()[0].Name = OUString::createFromAscii(name);
    list.getArray()[0].Value = value;
    return list;
}

OUString fileUrl(const QString &path)
{
    return toOu(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The office's import filters of the workbook formats taken: xls, xlsx, ods.
bool isWorkbookFilter(const QString &filter)
{
    static const QStringList filters = {
        QStringLiteral("MS Excel 97"),            QStringLiteral("MS Excel 95"),
        QStringLiteral("MS Excel 5.0/95"),        QStringLiteral("MS Excel 4.0"),
        QStringLiteral("Calc MS Excel 2007 XML"), QStringLiteral("Calc Office Open XML"),
        QStringLiteral("calc8"),
    };
    return filters.contains(filter);
}

QString filterOf(const Reference<frame::XModel> &model)
{
    const Sequence<beans::PropertyValue> args = model->getArgs();
    for (const auto &arg : args) {
        OUString name;
        if (arg.Name == "FilterName" && (arg.Value >>= name))
            return fromOu(name);
    }
    return {};
}

OfficeError notSpreadsheet(const QString &path)
{
    return OfficeError(OfficeError::Kind::NotSpreadsheet,
                       QStringLiteral("%1 is not a spreadsheet workbook (xls, xlsx or ods) that LibreOffice can open.")
                           .arg(QDir::toNativeSeparators(path)));
}

QString withoutSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// The lock file the office writes beside a workbook it has open. It names the host and
// the office profile of its holder; one left by an office of this host and of the
// profile of the office on the pipe (which does not have the workbook open) is stale:
// that office crashed with the workbook open. It is removed; any other is named.
void clearStaleLock(const QString &path, const Reference<uno::XComponentContext> &remote)
{
    const QFileInfo book(path);
    const QString lockPath = book.dir().filePath(QStringLiteral(".~lock.%1#").arg(book.fileName()));
    QFile lock(lockPath);
    if (!lock.exists())
        return;
    QString text;
    if (lock.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(lock.readAll()).trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    // The office's name of the user, the system's name of the user, the host, the
    // time, the profile.
    const QStringList fields = text.split(QLatin1Char(','));
    const QString host = fields.value(2);
    const QString profile = withoutSlash(fields.value(4));
    const OUString ownUser = util::PathSubstitution::create(remote)->substituteVariables("$(user)", false);
    const QString ownProfile = withoutSlash(fromOu(ownUser)).section(QLatin1Char('/'), 0, -2);
    // The office may write the host's full name where Qt has its short one.
    const bool thisHost = host.section(QLatin1Char('.'), 0, 0) == QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    if (!profile.isEmpty() && profile == ownProfile && thisHost && lock.remove()) {
        qCInfo(lcOffice).noquote() << "removed the stale lock file" << lockPath;
        return;
    }
    throw OfficeError(OfficeError::Kind::Locked,
                      QStringLiteral("The workbook %1 is in use by LibreOffice on %2 (its lock file %3). Close it "
                                     "there; if no LibreOffice has it open, delete the lock file.")
                          .arg(QDir::toNativeSeparators(path), host.isEmpty() ? QStringLiteral("another computer") : host,
                               QDir::toNativeSeparators(lockPath)));
}

} // namespace

void OfficeWorkbook::prepare()
{
    try {
        localContext();
    } catch (...) {
        // Told by the first step of the work, worded for the user.
    }
}

namespace {

// The document that the office has open from `url`, if any.
Reference<sheet::XSpreadsheetDocument> openDocument(const Reference<frame::XDesktop2> &desktop, const OUString &url)
{
    Reference<container::XEnumeration> it = desktop->getComponents()->createEnumeration();
    while (it->hasMoreElements()) {
        Reference<frame::XModel> model(it->nextElement(), UNO_QUERY);
        Reference<sheet::XSpreadsheetDocument> document(model, UNO_QUERY);
        if (model.is() && model->getURL() == url && document.is())
            return document;
    }
    return {};
}

} // namespace

struct OfficeWorkbook::Impl
{
    bool showWindows = true;
    int answerTimeoutMs = 30000;
    std::shared_ptr<OfficeWatch> watch;
    Reference<uno::XComponentContext> remote;
    Reference<frame::XDesktop2> desktop;
    Reference<sheet::XSpreadsheetDocument> document;

    Reference<sheet::XSpreadsheet> sheet(int index) const
    {
        Reference<container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        return Reference<sheet::XSpreadsheet>(sheets->getByIndex(index), UNO_QUERY_THROW);
    }

    Reference<sheet::XSpreadsheetView> view() const
    {
        Reference<frame::XModel> model(document, UNO_QUERY_THROW);
        Reference<sheet::XSpreadsheetView> v(model->getCurrentController(), UNO_QUERY);
        if (!v.is())
            throw OfficeError(OfficeError::Kind::Refused, QStringLiteral("LibreOffice has no window for the workbook."));
        return v;
    }

    // Shows the document's window in front, with the focus.
    void toFront() const;

    // Lets the office handle what it has queued (a window coming up does so in
    // steps, after the call that showed it has returned).
    void settle() const
    {
        Reference<awt::XToolkitExperimental> toolkit(
            remote->getServiceManager()->createInstanceWithContext("com.sun.star.awt.Toolkit", remote), UNO_QUERY);
        if (toolkit.is())
            toolkit->processEventsToIdle();
    }

    template<typename F>
    auto guard(const QString &step, F &&f) const
    {
        return guarded(watch.get(), answerTimeoutMs, step, std::forward<F>(f));
    }
};

OfficeWorkbook::OfficeWorkbook(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
OfficeWorkbook::~OfficeWorkbook()
{
    // The references go over the bridge; a dead office must not make the release throw.
    try {
        d.reset();
    } catch (...) {
    }
}

std::unique_ptr<OfficeWorkbook> OfficeWorkbook::bind(const QString &path, const OfficeOptions &options,
                                                     std::shared_ptr<OfficeWatch> watch)
{
    auto impl = std::make_unique<Impl>();
    impl->showWindows = options.showWindows;
    impl->answerTimeoutMs = options.answerTimeoutMs;
    impl->watch = std::move(watch);
    const auto remote = reach(options, impl->watch.get());
    impl->remote = remote;
    const OUString url = fileUrl(path);
    impl->guard(QStringLiteral("open the workbook"), [&] {
        impl->desktop = frame::Desktop::create(remote);
        // A document already open from this file is taken as it is, unsaved changes
        // and all.
        impl->document = openDocument(impl->desktop, url);
        if (impl->document.is())
            return;
        // An empty file would be opened as a new document of the kind its name tells.
        if (QFileInfo(path).size() == 0)
            throw notSpreadsheet(path);
        clearStaleLock(path, remote);
        Reference<frame::XComponentLoader> loader(impl->desktop, UNO_QUERY_THROW);
        const Sequence<beans::PropertyValue> args = properties("Hidden", Any(true));
        Reference<lang::XComponent> component;
        try {
            component = loader->loadComponentFromURL(url, "_blank", 0, args);
        } catch (const uno::RuntimeException &) {
            throw;
        } catch (const uno::Exception &e) {
            qCWarning(lcOffice).noquote() << "LibreOffice could not load" << path << ":" << fromOu(e.Message);
            throw notSpreadsheet(path);
        }
        Reference<frame::XModel> model(component, UNO_QUERY);
        impl->document.set(component, UNO_QUERY);
        const QString filter = model.is() ? filterOf(model) : QString();
        if (!impl->document.is() || !isWorkbookFilter(filter)) {
            qCWarning(lcOffice).noquote() << "LibreOffice opened" << path << "with the filter" << filter;
            impl->document.clear();
            Reference<util::XCloseable> closeable(component, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            throw notSpreadsheet(path);
        }
    });
    return std::unique_ptr<OfficeWorkbook>(new OfficeWorkbook(std::move(impl)));
}

void OfficeWorkbook::createEmpty(const QString &path, const OfficeOptions &options)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char *filter = suffix == QLatin1String("xlsx")  ? "Calc MS Excel 2007 XML"
                         : suffix == QLatin1String("ods") ? "calc8"
                                                          : "MS Excel 97";
    const auto remote = reach(options, nullptr);
    guarded(nullptr, 0, QStringLiteral("create the workbook"), [&] {
        Reference<frame::XComponentLoader> loader(frame::Desktop::create(remote), UNO_QUERY_THROW);
        const Sequence<beans::PropertyValue> args = properties("Hidden", Any(true));
        Reference<lang::XComponent> doc = loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, args);
        Reference<frame::XStorable> storable(doc, UNO_QUERY_THROW);
        const Sequence<beans::PropertyValue> store = properties("FilterName", Any(OUString::createFromAscii(filter)));
        storable->storeToURL(fileUrl(path), store);
        Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    });
}

bool OfficeWorkbook::isListening(const OfficeOptions &options)
{
    try {
        // Its desktop must answer, not only its pipe: an office that is starting, or
        // ending to start again (the first start of a new profile does), takes a
        // connection and then drops it.
        const auto remote = tryReach(options, nullptr);
        return remote.is() && frame::Desktop::create(remote)->getComponents().is();
    } catch (const uno::Exception &) {
        return false;
    } catch (const cppu::BootstrapException &) {
        return false;
    }
}

void OfficeWorkbook::terminate(const OfficeOptions &options)
{
    try {
        auto remote = tryReach(options, nullptr);
        if (remote.is())
            frame::Desktop::create(remote)->terminate();
    } catch (const cppu::BootstrapException &) {
    } catch (const uno::Exception &) {
        // The office went away while it was told to: that is the end sought.
    }
}

int OfficeWorkbook::sheetCount() const
{
    return d->guard(QStringLiteral("count the sheets"), [&] {
        Reference<container::XIndexAccess> sheets(d->document->getSheets(), UNO_QUERY_THROW);
        return int(sheets->getCount());
    });
}

int OfficeWorkbook::addSheet()
{
    return d->guard(QStringLiteral("add a sheet"), [&] {
        Reference<sheet::XSpreadsheets> sheets = d->document->getSheets();
        Reference<container::XIndexAccess> indexed(sheets, UNO_QUERY_THROW);
        const int count = int(indexed->getCount());
        // The office's own kind of name, the first "SheetN" not yet taken.
        for (int n = count + 1;; ++n) {
            const OUString name = toOu(QStringLiteral("Sheet%1").arg(n));
            if (!sheets->hasByName(name)) {
                sheets->insertNewByName(name, sal_Int16(count));
                return count;
            }
        }
    });
}

void OfficeWorkbook::writeBlock(int sheetIndex, int row, int column, const QList<QVariantList> &values)
{
    if (values.isEmpty())
        return;
    qsizetype width = 0;
    for (const auto &r : values)
        width = std::max(width, r.size());
    if (width == 0)
        return;
    d->guard(QStringLiteral("write cells"), [&] {
        Sequence<Sequence<Any>> data(sal_Int32(values.size()));
        auto *rows = data.getArray();
        for (qsizetype r = 0; r < values.size(); ++r) {
            Sequence<Any> line{sal_Int32(width)};
            auto *cells = line.getArray();
            const QVariantList &source = values[r];
            for (qsizetype c = 0; c < width; ++c) {
                const QVariant v = c < source.size() ? source[c] : QVariant();
                if (v.typeId() == QMetaType::QString)
                    cells[c] <<= toOu(v.toString());
                else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                         || v.typeId() == QMetaType::LongLong)
                    cells[c] <<= v.toDouble();
                else
                    cells[c] <<= OUString();
            }
            rows[r] = line;
        }
        Reference<table::XCellRange> range = d->sheet(sheetIndex)->getCellRangeByPosition(
            column, row, column + sal_Int32(width) - 1, row + sal_Int32(values.size()) - 1);
        Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
    });
}

void OfficeWorkbook::setNumberFormat(int sheetIndex, int row1, int column1, int row2, int column2,
                                     const QString &format)
{
    d->guard(QStringLiteral("format cells"), [&] {
        Reference<util::XNumberFormatsSupplier> supplier(d->document, UNO_QUERY_THROW);
        Reference<util::XNumberFormats> formats = supplier->getNumberFormats();
        const lang::Locale locale("en", "US", "");
        sal_Int32 key = formats->queryKey(toOu(format), locale, false);
        if (key < 0)
            key = formats->addNew(toOu(format), locale);
        Reference<table::XCellRange> range =
            d->sheet(sheetIndex)->getCellRangeByPosition(column1, row1, column2, row2);
        Reference<beans::XPropertySet>(range, UNO_QUERY_THROW)->setPropertyValue("NumberFormat", Any(key));
    });
}

QVariant OfficeWorkbook::cell(int sheetIndex, int row, int column) const
{
    return d->guard(QStringLiteral("read a cell"), [&]() -> QVariant {
        Reference<table::XCell> cell = d->sheet(sheetIndex)->getCellByPosition(column, row);
        switch (cell->getType()) {
        case table::CellContentType_EMPTY:
            return {};
        case table::CellContentType_VALUE:
            return cell->getValue();
        default:
            return fromOu(Reference<text::XTextRange>(cell, UNO_QUERY_THROW)->getString());
        }
    });
}

QString OfficeWorkbook::numberFormat(int sheetIndex, int row, int column) const
{
    return d->guard(QStringLiteral("read a cell format"), [&] {
        Reference<beans::XPropertySet> props(d->sheet(sheetIndex)->getCellByPosition(column, row), UNO_QUERY_THROW);
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        Reference<util::XNumberFormatsSupplier> supplier(d->document, UNO_QUERY_THROW);
        OUString code;
        supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
        return fromOu(code);
    });
}

void OfficeWorkbook::fitColumns(int sheetIndex, int columns)
{
    if (columns <= 0)
        return;
    d->guard(QStringLiteral("widen the columns"), [&] {
        Reference<table::XColumnRowRange> range(d->sheet(sheetIndex)->getCellRangeByPosition(0, 0, columns - 1, 0),
                                                UNO_QUERY_THROW);
        Reference<beans::XPropertySet>(range->getColumns(), UNO_QUERY_THROW)->setPropertyValue("OptimalWidth", Any(true));
    });
}

int OfficeWorkbook::columnWidth(int sheetIndex, int column) const
{
    return d->guard(QStringLiteral("read a column width"), [&] {
        Reference<table::XColumnRowRange> range(d->sheet(sheetIndex)->getCellRangeByPosition(column, 0, column, 0),
                                                UNO_QUERY_THROW);
        Reference<container::XIndexAccess> columns(range->getColumns(), UNO_QUERY_THROW);
        sal_Int32 width = 0;
        Reference<beans::XPropertySet>(columns->getByIndex(0), UNO_QUERY_THROW)->getPropertyValue("Width") >>= width;
        return int(width);
    });
}

void OfficeWorkbook::Impl::toFront() const
{
    Reference<frame::XController> controller(view(), UNO_QUERY_THROW);
    Reference<frame::XFrame> frame = controller->getFrame();
    Reference<awt::XWindow> window = frame->getContainerWindow();
    window->setVisible(true);
    // A window that has just come up is raised and given the focus only once the
    // office has shown it; before that the window manager ignores the request and the
    // workbook stays behind the program.
    settle();
    Reference<awt::XTopWindow> top(window, UNO_QUERY);
    if (top.is())
        top->toFront();
    frame->activate();
    window->setFocus();
    Reference<awt::XWindow2> shown(window, UNO_QUERY);
    if (shown.is() && !shown->isVisible())
        throw OfficeError(OfficeError::Kind::Refused, QStringLiteral("LibreOffice could not show the workbook."));
    settle();
}

bool OfficeWorkbook::bringToFront(const QString &path, const OfficeOptions &options,
                                  std::shared_ptr<OfficeWatch> watch)
{
    if (!options.showWindows)
        return true;
    Impl impl;
    impl.answerTimeoutMs = options.answerTimeoutMs;
    impl.watch = std::move(watch);
    impl.remote = reach(options, impl.watch.get(), false);
    if (!impl.remote.is())
        return false;
    return impl.guard(QStringLiteral("bring the workbook to the front"), [&] {
        impl.desktop = frame::Desktop::create(impl.remote);
        impl.document = openDocument(impl.desktop, fileUrl(path));
        if (!impl.document.is())
            return false;
        impl.toFront();
        return true;
    });
}

void OfficeWorkbook::show(int sheetIndex)
{
    d->guard(QStringLiteral("show the workbook"), [&] {
        Reference<sheet::XSpreadsheetView> view = d->view();
        if (d->showWindows)
            d->toFront();
        // Once the window is up: a window that comes up shows the sheet the document
        // was loaded with.
        d->settle();
        view->setActiveSheet(d->sheet(sheetIndex));
        d->settle();
    });
}

int OfficeWorkbook::activeSheet() const
{
    return d->guard(QStringLiteral("tell the sheet shown"), [&] {
        Reference<sheet::XCellRangeAddressable> address(d->view()->getActiveSheet(), UNO_QUERY_THROW);
        return int(address->getRangeAddress().Sheet);
    });
}

void OfficeWorkbook::close()
{
    d->guard(QStringLiteral("close the workbook"), [&] {
        Reference<util::XCloseable>(d->document, UNO_QUERY_THROW)->close(true);
    });
}

} // namespace platform
