/*
 * Keeps a dimension block in step with a builder that measures a position along a path. The
 * builder holds a length, while the block shows either that length or a percentage of the path,
 * depending on m_option. ToLength() and FromLength() convert between the two, and
 * ShowBuilderValue() copies the builder's length back into the block after the path, direction or
 * handle changes. Without a binding the block falls back on its own value and origin.
 */
#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/OnPathDimension.hpp"

namespace Velt::host {
namespace {
int onPathClassId = 0;
} // namespace

const OM::HostClassParts kUICOMP_on_path_dimParts = PlainBlockParts<UICOMP_on_path_dim>(&onPathClassId);

const OM::HostClassRegistrar onPathRegistrar{
    {"Velt::UICOMP_on_path_dim", "Velt::UICOMP_dim", &kUICOMP_on_path_dimParts},
};
} // namespace Velt::host

namespace Velt {

UICOMP_on_path_dim::UICOMP_on_path_dim(int i, void* data)
    : UICOMP_dim(i, data), m_handle(host::NextHandleId()) {}

UICOMP_on_path_dim::~UICOMP_on_path_dim() {
    // Unbinds the builder so that it is not left holding a pointer to a destroyed block.
    if (UI::FW::IOnPathBinding* binding = ask_binding())
        binding->BindOnPath(nullptr);
}

// Looks the builder up from its tag on each call rather than keeping a pointer. The result is null
// when the tag does not lead to a builder with this interface, so callers must test it.
UI::FW::IOnPathBinding* UICOMP_on_path_dim::ask_binding() const {
    return dynamic_cast<UI::FW::IOnPathBinding*>(dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(m_binding)));
}

void UICOMP_on_path_dim::init(void* initObject) {
    UICOMP_dim::init(initObject);
    // The tag is stored before ShowBuilderValue(), which finds the binding through it.
    if (auto* binding = dynamic_cast<UI::FW::IOnPathBinding*>(GetBuilder())) {
        m_binding = GetBuilder()->Tag();
        binding->BindOnPath(this);
        ShowBuilderValue();
    }
}

void UICOMP_on_path_dim::SetPath(tag_t pathObject) {
    m_path = pathObject;
    if (UI::FW::IOnPathBinding* binding = ask_binding()) {
        // A percentage stays the share it was of the path it now lies on.
        const double shown = ask_value();
        binding->SetPathObject(pathObject);
        // The conversion has to follow SetPathObject() to use the new path's length: 25 percent
        // moved from a path of 200 to one of 400 becomes 100, not 50. A builder with a through
        // point is left alone, as that point fixes the location.
        if (m_option == UICOMP_ON_PATH_PERCENTAGE && !binding->AskThroughPoint(nullptr))
            binding->SetLength(ToLength(shown));
        ShowBuilderValue();
    }
}

void UICOMP_on_path_dim::SetReversed(bool reversed) {
    m_reversed = reversed;
    if (UI::FW::IOnPathBinding* binding = ask_binding()) {
        binding->SetReversed(reversed);
        ShowBuilderValue();
    }
}

OM::UpdateResult UICOMP_on_path_dim::update() {
    m_shownReversed = m_reversed;
    return UICOMP_dim::update();
}

void UICOMP_on_path_dim::SetLocationOption(int option) {
    // An unknown option is ignored and the current one stays.
    if (option != UICOMP_ON_PATH_LENGTH && option != UICOMP_ON_PATH_PERCENTAGE &&
        option != UICOMP_ON_PATH_THROUGH_POINT)
        return;
    // The old option must still be in force here, and the new one in force for FromLength(). On a
    // path of 200, going from length to percentage turns a shown 50 into length 50 and then into
    // 25.
    const double length = ToLength(ask_value());
    m_option = option;
    set_offset(FromLength(length));
}

double UICOMP_on_path_dim::ToLength(double shown) const {
    if (m_option != UICOMP_ON_PATH_PERCENTAGE)
        return shown;
    const UI::FW::IOnPathBinding* binding = ask_binding();
    const double path = binding ? binding->AskPathLength() : 0.0;
    // On a path of 200, a shown 25 gives 25 * 200 / 100 = 50. Without a binding the path counts as
    // 0, and so does the result.
    return shown * path / 100.0;
}

double UICOMP_on_path_dim::FromLength(double length) const {
    if (m_option != UICOMP_ON_PATH_PERCENTAGE)
        return length;
    const UI::FW::IOnPathBinding* binding = ask_binding();
    const double path = binding ? binding->AskPathLength() : 0.0;
    // A path of zero length gives 0 instead of a division by zero.
    return path > 0 ? length * 100.0 / path : 0.0;
}

// With a binding the value goes to the builder as a length, and the base class's TakeValue() is
// not called.
void UICOMP_on_path_dim::TakeValue(double value) {
    if (UI::FW::IOnPathBinding* binding = ask_binding())
        binding->SetLength(ToLength(value));
    else
        UICOMP_dim::TakeValue(value);
}

void UICOMP_on_path_dim::ShowBuilderValue() {
    if (const UI::FW::IOnPathBinding* binding = ask_binding())
        set_offset(FromLength(binding->AskLength()));
}

UICOMP_on_path_dim::HandleData UICOMP_on_path_dim::AskHandleData() const {
    HandleData data;
    const UI::FW::IOnPathBinding* binding = ask_binding();
    data.length = binding ? binding->AskLength() : ToLength(ask_value());
    // The through point fills the position if the builder has one; otherwise the handle's place on
    // the path, or m_origin without a binding, is used.
    if (!binding || !binding->AskThroughPoint(&data.position))
        data.position = ask_handle_position();
    return data;
}

// Only the position is applied. The length in the data is not read; the shown value comes back
// from the builder once it has taken the point.
void UICOMP_on_path_dim::ApplyHandleData(const HandleData& data) {
    if (UI::FW::IOnPathBinding* binding = ask_binding())
        binding->SetThroughPoint(data.position);
    ShowBuilderValue();
}

Math::Point3 UICOMP_on_path_dim::ask_handle_position() const {
    const UI::FW::IOnPathBinding* binding = ask_binding();
    return binding ? binding->AskPosition() : m_origin;
}

UICOMP_on_path_dim* UICOMP_on_path_dimFactory::Create(const UString& label, double value,
                                                      const Math::Point3& origin) {
    host::ScriptedRaise("UICOMP_on_path_dimFactory::Create");
    auto* dimension = host::MakeBlock<UICOMP_on_path_dim>("Velt::UICOMP_on_path_dim");
    dimension->set_label(label);
    dimension->set_origin(origin);
    dimension->set_offset(value);
    return dimension;
}

const char* UICOMP_on_path_dim::ComponentTypeIdentifier() const { return "{UICOMP_on_path_dim}"; }

} // namespace Velt
