/*
 * Paints one palette colour on the selected faces of stocks that belong to the builder's part. The
 * selection block is kept by tag and read again at commit, the colour arrives through the bound
 * value, and the commit checks the whole selection before it changes the first face.
 */
#include "geom/Geometry.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockColorBuilder.hpp"

#include <string>

namespace Velt::Routing {

namespace {
constexpr const char* kColorValue = "routeStockPickColor";
} // namespace

StockColorBuilder::StockColorBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

int StockColorBuilder::IsStockFace(tag_t object) const {
    const auto* face = Geom::Find<Geom::Face>(object);
    if (!face || face->Body() == NULL_TAG)
        return 0;
    // The step from face to stock goes through the face's body, which bodyStock maps to the stock
    // that owns it. A body without an entry answers 0.
    const auto& owners = host::routing().bodyStock;
    const auto owner = owners.find(face->Body());
    if (owner == owners.end())
        return 0;
    const auto* stock = Geom::Find<ROUTE_stock>(owner->second);
    return stock && stock->Part() == m_part ? 1 : 0;
}

std::vector<tag_t> StockColorBuilder::GetFaces() const {
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_faces));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void StockColorBuilder::BindSelection(UICOMP_selection* block) { m_faces = block ? block->Tag() : NULL_TAG; }

bool StockColorBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (std::string(name ? name : "") != kColorValue)
        return false;
    if (value)
        *value = m_color;
    return true;
}

bool StockColorBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (std::string(name ? name : "") != kColorValue)
        return false;
    const int* color = std::get_if<int>(&value);
    // Palette numbers run from 1 to kPaletteSize inclusive, so 0 is refused and m_color keeps its
    // previous value.
    if (!color || *color < 1 || *color > UI::Comp::ColorPicker::kPaletteSize)
        return false;
    m_color = *color;
    return true;
}

int StockColorBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const std::vector<tag_t> faces = GetFaces();
    if (faces.empty())
        return ROUTE_ERR_NO_STOCK_FACE_TO_COLOR;
    for (tag_t face : faces)
        if (!IsStockFace(face))
            return ROUTE_ERR_NO_STOCK_FACE_TO_COLOR;
    for (tag_t tag : faces) {
        auto* face = Geom::Find<Geom::Face>(tag);
        // The old colour is captured before SetColor overwrites it; with the two lines swapped,
        // undo would restore the new colour.
        host::RememberObject<Geom::Face>(*face, [old = face->Color()](Geom::Face& f) { f.SetColor(old); });
        face->SetColor(m_color);
    }
    host::Touch();
    return 0;
}

} // namespace Velt::Routing
