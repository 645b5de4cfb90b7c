#include "shell/PlaceOfSupply.h"

#include <QRegularExpression>

namespace shell {

namespace {

struct GstState
{
    const char *code;
    const char *name;
    const char *formerNames[2];
};

// The GST state codes, each named as the GST portal's list of places of supply spells it
// ("&" for "and", and its "Lakshdweep"): the return tools take that text only. 25 (Daman
// and Diu) was merged into 26 in 2020 and 28 is Andhra Pradesh before Telangana was
// made: both stay for the returns of those years.
constexpr GstState kGstStates[] = {
    {"01", "Jammu & Kashmir", {}},
    {"02", "Himachal Pradesh", {}},
    {"03", "Punjab", {}},
    {"04", "Chandigarh", {}},
    {"05", "Uttarakhand", {"Uttaranchal"}},
    {"06", "Haryana", {}},
    {"07", "Delhi", {}},
    {"08", "Rajasthan", {}},
    {"09", "Uttar Pradesh", {}},
    {"10", "Bihar", {}},
    {"11", "Sikkim", {}},
    {"12", "Arunachal Pradesh", {}},
    {"13", "Nagaland", {}},
    {"14", "Manipur", {}},
    {"15", "Mizoram", {}},
    {"16", "Tripura", {}},
    {"17", "Meghalaya", {}},
    {"18", "Assam", {}},
    {"19", "West Bengal", {}},
    {"20", "Jharkhand", {}},
    {"21", "Odisha", {"Orissa"}},
    {"22", "Chhattisgarh", {}},
    {"23", "Madhya Pradesh", {}},
    {"24", "Gujarat", {}},
    {"25", "Daman & Diu", {}},
    {"26", "Dadra & Nagar Haveli & Daman & Diu", {"Dadra and Nagar Haveli"}},
    {"27", "Maharashtra", {}},
    {"28", "Andhra Pradesh", {"Andhra Pradesh (Old)", "Andhra Pradesh (Before Division)"}},
    {"29", "Karnataka", {}},
    {"30", "Goa", {}},
    {"31", "Lakshdweep", {"Lakshadweep"}},
    {"32", "Kerala", {}},
    {"33", "Tamil Nadu", {}},
    {"34", "Puducherry", {"Pondicherry"}},
    {"35", "Andaman & Nicobar Islands", {}},
    {"36", "Telangana", {}},
    {"37", "Andhra Pradesh", {}},
    {"38", "Ladakh", {}},
    {"97", "Other Territory", {}},
};

// A state's name as it is compared: in small letters, "&" as "and", single blanks.
QString comparable(const QString &name)
{
    QString text = name.toLower();
    text.replace(u'&', QStringLiteral(" and "));
    return text.simplified();
}

const GstState *stateOf(QStringView code)
{
    for (const GstState &state : kGstStates)
        if (code == QLatin1String(state.code))
            return &state;
    return nullptr;
}

bool namesState(const GstState &state, const QString &name)
{
    const QString given = comparable(name);
    if (given == comparable(QString::fromLatin1(state.name)))
        return true;
    for (const char *former : state.formerNames)
        if (former && given == comparable(QString::fromLatin1(former)))
            return true;
    return false;
}

// The state a value names, or what is wrong with it.
struct Reading
{
    const GstState *state = nullptr;
    QString problem;
};

Reading read(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {nullptr, QStringLiteral("is empty")};
    // ASCII digits only: a code in other digits is not what the return takes. Blanks
    // beside the hyphen are read only to be named.
    static const QRegularExpression form(QStringLiteral("^([0-9]{2})(\\s*)-(\\s*)(.*)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {nullptr, QStringLiteral("\"%1\" does not begin with a two-digit code and a hyphen").arg(text)};
    const bool before = match.capturedLength(2) > 0, after = match.capturedLength(3) > 0;
    if (before || after)
        return {nullptr, QStringLiteral("\"%1\" has %2 the hyphen")
                             .arg(text, before && after ? QStringLiteral("blanks around")
                                        : before        ? QStringLiteral("a blank before")
                                                        : QStringLiteral("a blank after"))};
    if (match.capturedLength(4) == 0)
        return {nullptr, QStringLiteral("\"%1\" has no state's name after the hyphen").arg(text)};
    const GstState *state = stateOf(match.capturedView(1));
    if (!state)
        return {nullptr, QStringLiteral("\"%1\": %2 is no GST state code (%3)")
                             .arg(text, match.captured(1), gstStateCodes())};
    if (!namesState(*state, match.captured(4)))
        return {nullptr, QStringLiteral("\"%1\": %2 is the GST state code of %3")
                             .arg(text, match.captured(1), QString::fromLatin1(state->name))};
    return {state, QString()};
}

QString spelling(const GstState &state)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(state.code), QLatin1String(state.name));
}

} // namespace

QString gstStateCodes()
{
    return QStringLiteral("01 to 38, or 97 for Other Territory");
}

QString placeOfSupplyForm()
{
    return QStringLiteral("the two-digit GST state code, a hyphen and the state's name (for example 32-Kerala)");
}

QString placeOfSupplyProblem(const QString &value)
{
    return read(value).problem;
}

std::optional<QString> placeOfSupply(const QString &value)
{
    const GstState *state = read(value).state;
    if (!state)
        return std::nullopt;
    return spelling(*state);
}

std::optional<QString> placeOfSupplyOfGstin(const QString &gstin)
{
    const GstState *state = stateOf(QStringView(gstin).trimmed().left(2));
    if (!state)
        return std::nullopt;
    return spelling(*state);
}

} // namespace shell
