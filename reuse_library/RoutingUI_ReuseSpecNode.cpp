/*
 * Makes the palette node of one specification item and labels it with the item's descriptive name,
 * read anew at each request.
 */
#include "RoutingUI_ReuseSpecNode.hpp"

#include "base/Base.hpp"
#include "nav/MemberView.hpp"

#include <memory>

namespace Velt::RoutingUI {

ReuseSpecNode* ReuseSpecNodeFactory::Object(tag_t tag) {
    return Glue::CreateWithInitObject<ReuseSpecNode>(ReuseSpecNodeClassId, tag);
}

char* ReuseSpecNode::AskNameLabel() {
    auto* item = dynamic_cast<ToolingUI::MemberViewItem*>(AskObject());
    if (!item)
        return nullptr;
    // Frees the converted text here; the caller gets its own copy.
    std::unique_ptr<char, decltype(&SM_free)> locale(item->GetDescriptiveName().to_locale(), &SM_free);
    return SM_string_copy(locale.get());
}

} // namespace Velt::RoutingUI
