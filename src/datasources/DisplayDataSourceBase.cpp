/*
 * Turns a data-source record or a type code into its runtime source through the kind table, and
 * writes a source back into a record. It also holds the shared due check that the kinds build on,
 * and turns value lines into integers, doubles or dates. CreateDerived builds the source and then
 * sets its value type, interval and the configuration it was built from. RefreshData's due time,
 * LastTimeout, is cleared by Reinitialize, so a reinitialized source is due at its next refresh.
 */
#include "datasources/DisplayDataSourceBase.h"

#include "config/VDataSource.h"
#include "datasources/DataSourceKinds.h"
#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"
#include "platform/TextPieces.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Null when the code is not in the table or its kind has no runtime class.
std::unique_ptr<TDisplayDataSourceBase> CreateByType(int dataSourceType, const std::string& name,
                                                     const std::string& configuration) {
    const TDataSourceKind* kind = DataSourceKindOf(dataSourceType);
    return kind != nullptr && kind->Create != nullptr ? kind->Create(name, configuration) : nullptr;
}

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits after $, x, X, 0x or 0X,
// up to the end. Hexadecimal numbers are 32-bit patterns, so $FFFFFFFF is -1.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    // When the text is all blanks, find_first_not_of returns npos, and the min turns that into the
    // whole length. Only spaces count as blanks.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the prefix, so "-$10" is read as negative hexadecimal 10.
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    // Reading into an unsigned type lets from_chars refuse a second sign such as "--5". Empty
    // text, or any character left over after the digits, also gives no number.
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    // Decimal "-2147483648" fits because a negative magnitude may reach 2^31. "2147483648" does
    // not fit. Hexadecimal takes any 32-bit pattern.
    const std::uint64_t limit = base == 16 ? std::numeric_limits<std::uint32_t>::max()
                                : negative ? std::uint64_t{1} << 31
                                           : std::numeric_limits<std::int32_t>::max();
    if (magnitude > limit) {
        return std::nullopt;
    }
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    // Negating in unsigned arithmetic wraps modulo 2^32, with no signed overflow. For example,
    // "-$1" gives 0xFFFFFFFF, which is -1, and "-2147483648" comes out exact.
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

} // namespace

TDisplayDataSourceBase::TDisplayDataSourceBase(const std::string& className, const std::string& name)
    : TDLogObject(className) {
    SetName(name);
}

// Description and the public flag come from the record. They replace the empty and false values
// that the other overload sets.
std::unique_ptr<TDisplayDataSourceBase> TDisplayDataSourceBase::CreateDerived(const TVDataSource& record) {
    auto source = CreateDerived(record.Name(), record.DataSourceType(), record.Configuration(),
                                record.Timeout(), static_cast<TValueType>(record.ValueType()));
    if (source) {
        source->SetDescription(record.Description());
        source->SetPublicChangable(record.PublicChangeable());
    }
    return source;
}

std::unique_ptr<TDisplayDataSourceBase>
TDisplayDataSourceBase::CreateDerived(const std::string& name, int dataSourceType,
                                      const std::string& configuration, std::int64_t timeoutMsec,
                                      TValueType valueType) {
    // The value type and interval are set after the kind's constructor runs. This overrides the
    // interval that the constructor chose for itself, such as 5000 ms for a file.
    auto source = CreateByType(dataSourceType, name, configuration);
    if (source) {
        source->SetValueType(valueType);
        source->SetTimeoutMsec(timeoutMsec);
        source->FLastConfiguration = configuration;
        source->SetPublicChangable(false);
        source->SetDescription({});
    }
    return source;
}

const std::string& TDisplayDataSourceBase::LastFailure() const {
    // A function-local static, so the returned reference stays valid for the program's lifetime.
    static const std::string none;
    return none;
}

void TDisplayDataSourceBase::Reinitialize(const std::string& /*configuration*/) {
    // Zero means never due before, so the next RefreshData is due at once.
    LastTimeout = 0;
}

bool TDisplayDataSourceBase::RefreshData() {
    if (FTimeout <= 0) {
        return false;
    }
    const std::int64_t now = MonotonicMsecs();
    // The source is due only once more than the interval has passed. With a 1000 ms interval last
    // due at 5000, a call at 6000 is not due and one at 6001 is. The first call is due.
    if (LastTimeout != 0 && now - LastTimeout <= FTimeout) {
        return false;
    }
    LastTimeout = now;
    // A due answer empties the value before the subclass fills it again.
    Value.Clear();
    return true;
}

void TDisplayDataSourceBase::AssignToJson(TVDataSource& record) const {
    record.SetName(Name());
    record.SetDescription(Description());
    record.SetPublicChangeable(PublicChangable());
    record.SetDataSourceType(static_cast<std::uint16_t>(GetDataSourceType()));
    record.SetValueType(ValueType());
    // The record holds the interval in 16 bits.
    record.SetTimeout(static_cast<std::uint16_t>(std::clamp<std::int64_t>(TimeoutMsec(), 0, 65535)));
    record.SetConfiguration(GetConfiguration());
    record.ResetChanged();
}

std::int32_t TDisplayDataSourceBase::AsInteger(std::uint8_t index, std::int32_t defaultValue) const {
    if (index >= Value.Count()) {
        return defaultValue;
    }
    // A missing line or text that does not parse gives the default.
    return ParseInteger(Value[index]).value_or(defaultValue);
}

double TDisplayDataSourceBase::AsDouble(std::uint8_t index, double defaultValue) const {
    long double value = 0;
    // A number beyond double's range (1e400) is no double at all.
    if (index >= Value.Count() || !TryTextToFloat(Value[index], RegionalSettings().DecimalSeparator, value) ||
        std::fabs(value) > std::numeric_limits<double>::max()) {
        return defaultValue;
    }
    return static_cast<double>(value);
}

TDateTime TDisplayDataSourceBase::AsDateTime(std::uint8_t index, TDateTime defaultValue) const {
    // A zero default stands for "now". That is what a missing line gives back.
    if (defaultValue == 0) {
        defaultValue = Now();
    }
    if (index >= Value.Count()) {
        return defaultValue;
    }
    TDateTime value = 0;
    if (!TryTextToDateTime(Value[index], value)) {
        // Unlike AsInteger and AsDouble, text that does not parse raises an error here rather than
        // giving the default.
        throw EVorlixError(SprintF("'%s' is not a valid date and time", Value[index]));
    }
    return value;
}

void TDisplayDataSourceBase::SetName(const std::string& name) {
    FName = StripBrackets(name);
}

std::string StripBrackets(const std::string& name) {
    return std::string(Trim(name, "[]"));
}
