// Feeds arbitrary text to the list editor's smart-paste parsers and the report's CSV quoting;
// the first byte picks the function. Aborts when a result breaks the parsers' own rules.
#include "dialogs/cxSmartPaste.h"
#include "dialogs/cxHostRanges.h"
#include "gui/cxReport.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0: {
        // A token never holds a separator, a pipe or a backslash, and a slash only as the
        // address block it is.
        static const QRegularExpression separator(QStringLiteral("[\\s()<>=+^?#,\"|\\\\]"));
        for (const QString& token : cxSmartPaste::mxHostTokens(text)) {
            if (token.isEmpty() || token.contains(separator)
                || (token.contains(QLatin1Char('/')) && !cxHostRanges::mxIsRange(token)))
                std::abort();
        }
        break;
    }
    case 1: {
        // A port token is a number or a range of two, as it stands in the text.
        static const QRegularExpression port(QStringLiteral("^\\d{1,5}(-\\d{1,5})?$"));
        for (const QString& token : cxSmartPaste::mxPortTokens(text)) {
            if (!port.match(token).hasMatch() || !text.contains(token))
                std::abort();
        }
        break;
    }
    default: {
        // Taking the enclosing quotes off, halving the doubled ones and dropping the formula
        // guard gives the text back; a field with a quote, comma or line break is enclosed.
        static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
        static const QRegularExpression formula(QStringLiteral("^[=+\\-@\t\r]"));
        QString field = cxReport::mxCsvField(text, QLatin1Char(','));
        if (text.contains(needsQuotes)) {
            if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"')))
                std::abort();
            field = field.mid(1, field.size() - 2);
        }
        field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        if (text.contains(formula)) {
            if (!field.startsWith(QLatin1Char('\'')))
                std::abort();
            field.remove(0, 1);
        }
        if (field != text)
            std::abort();
        break;
    }
    }
    return 0;
}
