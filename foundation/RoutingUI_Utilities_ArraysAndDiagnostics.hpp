// Arrays and diagnostics: tags handed back in host arrays, and the routing dialogs' diagnostics panel.
#pragma once

#include "base/Base.hpp"
#include "base/UString.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/UICOMP.hpp"

#include <set>
#include <vector>

namespace Velt::RoutingUI {

namespace detail {
template <class Tags> void CopyTagsToArray(const Tags& tags, int* count, tag_t** array) {
    *count = static_cast<int>(tags.size());
    *array = nullptr;
    if (tags.empty())
        return;
    *array = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * tags.size()));
    int i = 0;
    for (tag_t t : tags)
        (*array)[i++] = t;
}

inline void LogDiagnosticOfType(const UString& message, int type) {
    // 18: the routing dialogs' owner token.
    Diagnostic::LogDiagnostic(0, message, std::vector<Diagnostic::DisplayData>(), 18, type);
}
} // namespace detail

// A host array of the tags (ascending for a set, in order for a vector), freed by the caller
// with SM_free; count 0 and null, with nothing allocated, when there are none.
inline void CopyTagSetToArray(const std::set<tag_t>& tags, int* count, tag_t** array) {
    detail::CopyTagsToArray(tags, count, array);
}
inline void CopyTagVectorToArray(const std::vector<tag_t>& tags, int* count, tag_t** array) {
    detail::CopyTagsToArray(tags, count, array);
}

// The objects a dialog opens on, as a host array (see CopyTagSetToArray): the edited object's tag
// alone when there is one, else the preselected set (a std::set<tag_t>), which is emptied; none
// without either.
void TakeOpeningObjects(const OM::Object* edited, void* preselected, int* count, tag_t** array);

// A diagnostic of type 1 or of type 2 in the routing dialogs' diagnostics panel.
inline void LogRouteDiagnostic(const UString& message) { detail::LogDiagnosticOfType(message, 1); }
inline void LogRouteDiagnosticType2(const UString& message) { detail::LogDiagnosticOfType(message, 2); }
// Opens the diagnostics panel of the dialog's command (when it has one with a diagnostics
// service) and hands the service the routing dialogs' owner token, so that the panel shows what
// LogRouteDiagnostic adds.
void DeployRouteDiagnostics(UICOMP* dialog);

} // namespace Velt::RoutingUI
