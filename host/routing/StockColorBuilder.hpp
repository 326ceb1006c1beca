// The stock-colour builder: colours faces of stock bodies (the face that marks a stock's first
// pin). Made by the route manager (CreateStockColorBuilder) and committed through "Builder" by the
// framework's apply.
//
// The face selection block built from it binds to it (UI::FW::ISelectionBinding) and lists the
// faces; the colour block shows its colour as "routeStockPickColor" (UI::FW::IBoundValues).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/ColorPicker.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class StockColorBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding, public UI::FW::IBoundValues {
public:
    explicit StockColorBuilder(tag_t part);
    const char* BuilderClassName() const override { return "StockColorBuilder"; }

    // The face test: non-zero when the object is a face of a body of a stock of the builder's
    // part, 0 for anything else.
    int IsStockFace(tag_t object) const;
    // What the bound face block lists now (empty before one is bound).
    std::vector<tag_t> GetFaces() const;
    int GetColor() const { return m_color; }

    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    // Takes only a colour of the palette.
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Shows every listed face in the colour, recorded for undo. Refuses, changing nothing, with
    // ROUTE_ERR_NO_STOCK_FACE_TO_COLOR without a face or for a listed object the face test
    // refuses (also one deleted since it was picked).
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_faces = NULL_TAG;
    int m_color = 1;
};

} // namespace Velt::Routing
