// Dialog items: the blocks a dialog hands to the layout, the children it holds, and the values its fields
// show.
#include "RoutingUI_Utilities_DialogItems.hpp"

#include "RoutingUI_Utilities.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

// Carries blocks and values between a dialog and the framework: wraps blocks as layout items,
// looks up child blocks by attribute, commits typed text, and converts on-path values.
// OnPathLength and ShowOnPathLength are each other's inverse and must be changed together.
UIFW_dialog_item_s RoutingDialogItem(UICOMP* block) {
    return UIFW_dialog_item_s{MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"), block};
}

void FillDialogItems(UIFW_dialog_item_s* items, std::initializer_list<UICOMP*> blocks) {
    if (!items)
        return;
    // The array's length is not passed in, so the caller must provide room for as many items as
    // there are blocks.
    for (UICOMP* block : blocks)
        *items++ = RoutingDialogItem(block);
}

void ShowCollapsedPreview(UICOMP* dialog, bool option1) {
    // The cast is unchecked: call this only for a dialog whose preview block exists and is a
    // UICOMP_preview.
    auto* preview = static_cast<UICOMP_preview*>(dialog->ask_preview_block());
    preview->set_visibility(true);
    preview->set_option(1, option1);
    preview->set_option(2, true);
    preview->set_group_expanded_state(false);
}

std::vector<UString> CommitTypedLines(UICOMP_multiline_string* field) {
    int count = 0;
    char** typed = nullptr;
    field->GetUncommittedValue(&count, &typed);
    std::vector<UString> lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(typed[i] ? typed[i] : "");
    // The typed array must outlive this call, so it is freed only afterwards; the lines answered
    // are copies.
    field->SetValue(count, typed);
    field->FreeUncommittedValue(count, typed);
    return lines;
}

UICOMP* ChildBlockOf(UICOMP* block, const char* attribute) {
    if (!block || !attribute || !OM::FindAttribute(block->ClassId(), attribute))
        return nullptr;
    const OM::AttributeValue value = OM::AskAttribute(block, attribute);
    // An attribute that holds something other than an object gives null here.
    const auto* object = std::get_if<OM::Object*>(&value);
    return object ? dynamic_cast<UICOMP*>(*object) : nullptr;
}

double OnPathLength(const UICOMP_on_path_dim& block, double shown, double pathLength) {
    // In percent, 25 shown on a path of 80 is 25 * 80 * 0.01 = 20; otherwise 25 stays 25.
    return block.GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE ? shown * pathLength * 0.01 : shown;
}

void ShowOnPathLength(UICOMP_on_path_dim& block, double length, double pathLength, int event) {
    if (block.GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE) {
        if (pathLength <= 0.0)
            return;
        // A length of 20 on a path of 80 is shown as 20 * 100 / 80 = 25.
        length = length * 100.0 / pathLength;
    }
    block.set_value(length, event);
}

} // namespace Velt::RoutingUI
