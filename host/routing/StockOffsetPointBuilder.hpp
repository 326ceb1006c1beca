// The stock-offset-point builder: the point a stock offset point command defines (a plain point,
// or a point offset from a base point along a direction by an expression), and its journalled
// interface "Routing.StockOffsetPointBuilder".
//
// A selection block built from the builder binds to it (UI::FW::ISelectionBinding) and shows the
// object the builder was made to edit; the builder's definitions are read of the object that
// block holds. Other child blocks are built without a builder.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <string>

namespace Velt::Routing {

// How a point was made, as the stock offset blocks record it on the point.
struct StockOffsetDefinition {
    int method = 0; // 0 picked, 1 offset along a direction, 2 offset from a surface
    tag_t point = NULL_TAG;
    tag_t direction = NULL_TAG;
    std::string expression;
};

// The definition of an object: for a point made by an offset construction or kept by a stock
// offset point (or marked with the method), its method, base point, direction and expression;
// for a route control point, that of
// its defining point; for anything else method 0 with the object itself.
StockOffsetDefinition ReadStockOffsetDefinition(tag_t object);

class StockOffsetPointBuilder : public JAX_BUILDER,
                                public UI::FW::ISelectionBinding,
                                public UI::FW::ISubBuilders {
public:
    // A builder of the part; edited is the point or control point it edits (null: a new one).
    StockOffsetPointBuilder(tag_t part, tag_t edited);
    const char* BuilderClassName() const override { return "StockOffsetPointBuilder"; }

    tag_t Part() const { return m_part; }
    tag_t Edited() const { return m_edited; }
    // The point (or route control point) the builder holds, null when none (or when it was
    // deleted since).
    tag_t GetPoint() const;
    // The object whose definition is read: the bound selection's only object, else the edited one.
    tag_t Subject() const;
    // 1 while the builder holds no point.
    int Validate() const override;

    void BindSelection(UICOMP_selection* block) override;
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;

protected:
    // Makes the held point, whatever it is, a lasting model point and records its method on it.
    int DoCommit(tag_t* result) override;

private:
    friend class StockOffsetPointBuilderInterface;
    tag_t m_part;
    tag_t m_edited;
    tag_t m_point = NULL_TAG;
    tag_t m_selection = NULL_TAG;
};

class StockOffsetPointBuilderInterface : public JAM::JournalledInterface {
public:
    StockOffsetPointBuilderInterface() : JAM::JournalledInterface("Routing.StockOffsetPointBuilder") {}
    // The point the builder holds (null: none). A null builder answers 1.
    int SetPoint(StockOffsetPointBuilder* builder, tag_t point);
    // The definition of the builder's subject (see ReadStockOffsetDefinition). The expression
    // text is SM_alloc'ed (the caller frees it with SM_free); a null builder or output answers 1
    // and allocates nothing.
    int ReadDefinition(StockOffsetPointBuilder* builder, int* method, tag_t* point, tag_t* direction,
                       char** expression);
};

} // namespace Velt::Routing
