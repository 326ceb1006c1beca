// The split-run builder: splits a run of a part in two at a splitting object. Its run object
// (SELECT_OBJECT, bound to the selection block "m_runObject") holds the run; its splitting
// object is a collector builder, which the block "m_splitObject" is built from
// (UI::FW::ISubBuilders); the new run's identifier and whether it is given to the from section
// are its bound values "runName" (a text) and "nameToFrom" (a logical). The user attributes the
// new run takes are those its attribute holder carries at the commit. Made by the route manager
// (CreateSplitRunBuilder) and committed through "Builder".
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectObject.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

// The object whose user attributes a new run takes (GetAttributeHolder).
class RunAttributeHolder : public OM::TaggedObject {};

class SplitRunBuilder : public JAX_BUILDER,
                        public UI::FW::ISelectionBinding,
                        public UI::FW::IBoundValues,
                        public UI::FW::ISubBuilders {
public:
    // A builder of the part whose run object starts with the run of the object (the object itself
    // when it is a run; nothing for null or an object of no run), with no splitting object.
    SplitRunBuilder(tag_t part, tag_t object);
    ~SplitRunBuilder() override;
    const char* BuilderClassName() const override { return "SplitRunBuilder"; }
    tag_t GetPart() const { return m_part; }

    SELECT_OBJECT* GetRunObject();
    RouteObjectCollectorBuilder* GetSplitObject() const;
    UString GetRunName() const;
    bool GetNameToFrom() const { return m_nameToFrom; }
    tag_t GetAttributeHolder() const;

    // The members of the run that stay with it and those a commit would give the new run, as the
    // splitting objects now divide it (both empty while the builder cannot split).
    struct Sections {
        std::vector<tag_t> kept;
        std::vector<tag_t> moved;
    };
    Sections AskSections() const;

    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    // ROUTE_ERR_SPLIT_RUN_NOT_DEFINED without a run of the part, a splitting object or a name.
    int Validate() const override;

protected:
    // The run is cut at the splitting objects (a segment, the segments of a stock, a component,
    // control points): the from section is what the run's first member reaches in the model
    // without passing a cut, the to section the rest of its members. The section named (the to
    // section, or the from section when "nameToFrom" is set) becomes a new run of the run's type
    // under the name, with the run's from-items (from section) or to-items (to section) and the
    // user attributes of the holder; the other section stays the run, with the other items.
    // Refused, with the model as it was: what Validate refuses, ROUTE_ERR_RUN_NOT_DIVIDED when
    // either section would be empty, ROUTE_ERR_RUN_ID_NOT_UNIQUE for a name a run of the part
    // has. The new run is the result.
    int DoCommit(tag_t* result) override;

private:
    tag_t Run() const;
    std::vector<tag_t> Cut() const;

    tag_t m_part;
    SELECT_OBJECT m_runObject;
    tag_t m_splitObject = NULL_TAG;
    tag_t m_attributeHolder = NULL_TAG;
    UString m_runName;
    bool m_nameToFrom = false;
};

} // namespace Velt::Routing
