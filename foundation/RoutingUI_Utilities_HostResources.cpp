// Host resources freed on every way out, errors included.
#include "RoutingUI_Utilities_HostResources.hpp"

#include "RoutingUI_Utilities.hpp"

namespace Velt::RoutingUI {

void FreeTexts(int count, char** texts) {
    for (int i = 0; texts && i < count; ++i)
        SM_free(texts[i]);
    SM_free(texts);
}

} // namespace Velt::RoutingUI
