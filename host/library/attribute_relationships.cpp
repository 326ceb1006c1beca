/*
 * Turns the comma-separated text of an attribute filter into typed values and back into text, and
 * edits a specification's relationships by index. AddFilter has the whole text converted before it
 * touches the stored filters, so the resulting values alone decide whether a filter is replaced,
 * added or taken away. The methods that take an index share one range check and change nothing
 * when it fails.
 */
#include "library/Specification.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace Velt::Routing {

namespace {

// A piece of a filter's text as a value of the type: a number when the type is one and the whole
// piece reads as it, else the text carrying the type.
RouteCharacteristicValue ValueOfText(const UString& piece, int type) {
    const char* text = piece.c_str();
    char* end = nullptr;
    // The parse functions set errno on a range error but do not clear it, so an older error would
    // make a good number look out of range.
    errno = 0;
    if (type == RouteCharacteristicValue::Integer) {
        const long number = std::strtol(text, &end, 10);
        // The int bounds matter where long is wider than int: 3000000000 then parses without
        // error, yet stays text carrying the Integer type, as "12 mm" does because parsing stops
        // before its end.
        if (end != text && *end == '\0' && errno == 0 && number >= INT_MIN && number <= INT_MAX)
            return RouteCharacteristicValue(static_cast<int>(number));
    } else if (type == RouteCharacteristicValue::Real) {
        const double number = std::strtod(text, &end);
        if (end != text && *end == '\0' && errno == 0)
            return RouteCharacteristicValue(number);
    }
    return RouteCharacteristicValue(piece, type);
}

std::vector<RouteCharacteristicValue> ValuesOfText(const UString& text, int type) {
    std::vector<RouteCharacteristicValue> values;
    const std::string& whole = text.str();
    std::size_t start = 0;
    // Each round takes one piece, the last one ending at the end of the text; "4, ,6" as Integer
    // gives 4 and 6.
    while (start <= whole.size()) {
        std::size_t comma = whole.find(',', start);
        if (comma == std::string::npos)
            comma = whole.size();
        UString piece(whole.substr(start, comma - start));
        if (!piece.trim().empty())
            values.push_back(ValueOfText(piece, type));
        start = comma + 1;
    }
    return values;
}

bool Inside(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

} // namespace

void AttributeRelationship::AddFilter(const UString& title, int type, const UString& text) {
    std::vector<RouteCharacteristicValue> values = ValuesOfText(text, type);
    for (auto filter = m_filters.begin(); filter != m_filters.end(); ++filter) {
        if (filter->first.CompareNoCase(title) != 0)
            continue;
        // Erasing invalidates the loop's iterator, so the method has to return without advancing
        // it.
        if (values.empty())
            m_filters.erase(filter);
        else
            filter->second = std::move(values);
        return;
    }
    if (!values.empty())
        m_filters.emplace_back(title, std::move(values));
}

UString AttributeRelationship::GetFilterDataAsCommaString(int index) const {
    UString joined;
    if (!Inside(index, m_filters.size()))
        return joined;
    for (const RouteCharacteristicValue& value : m_filters[static_cast<std::size_t>(index)].second)
        joined += joined.empty() ? value.GetUStringValue() : UString(", ") + value.GetUStringValue();
    return joined;
}

bool Specification::UpdateRelationship(int index, const AttributeRelationship& relationship) {
    if (!Inside(index, m_relationships.size()))
        return false;
    m_relationships[static_cast<std::size_t>(index)] = relationship;
    return true;
}

bool Specification::RemoveRelationship(int index) {
    if (!Inside(index, m_relationships.size()))
        return false;
    m_relationships.erase(m_relationships.begin() + index);
    return true;
}

} // namespace Velt::Routing
