#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/MultilineString.hpp"

namespace Velt::host {
namespace {
int multilineStringClassId = 0;
} // namespace
const OM::HostClassParts kUICOMP_multiline_stringParts =
    PlainBlockParts<UICOMP_multiline_string>(&multilineStringClassId);
const OM::HostClassRegistrar multilineStringRegistrar{
    {"Velt::UICOMP_multiline_string", "Velt::UICOMP_widget", &kUICOMP_multiline_stringParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_multiline_string::ComponentTypeIdentifier() const { return "{UICOMP_multiline_string}"; }

} // namespace Velt
