// A text field of several lines, as a description is typed.
#pragma once

#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt {

class UICOMP_multiline_string : public UICOMP_widget {
public:
    UICOMP_multiline_string(int i, void* data) : UICOMP_widget(i, data) {}
    // The lines shown, first to last; none before any were set.
    const std::vector<UString>& GetValue() const { return m_lines; }
    void SetValue(const std::vector<UString>& lines) { m_lines = lines; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    std::vector<UString> m_lines;
};

} // namespace Velt
