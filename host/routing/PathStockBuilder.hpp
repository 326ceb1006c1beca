// The path-stock builder: the stock a command lays along a path or on selected segments, chosen
// by one of eight assign-stock methods, and its journalled interface "Routing.PathStockBuilder".
//
// The builder shows its values to the blocks built from it (UI::FW::IBoundValues):
// "assignStockMethod" (integer 0-7), "diameterValue", "rectangularWidth", "rectangularHeight",
// "flatOvalWidth", "flatOvalHeight" (lengths; the four sizes are the builder's expressions) and
// "rectangularRotation", "flatOvalRotation" (degrees), and the three-way choice of the host's
// direct routing interface, "assignStock" (0 "None", 1 "Default", 2 "Start Object": the methods
// 0, 7 and 2; while the builder holds another method it shows no such value). A size or rotation
// written through a block is pending until SetAssignMethod applies it; the diameter applies at
// once.
#pragma once

#include "base/Types.hpp"
#include "geom/PreviewBody.hpp"
#include "journal/Builder.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "routing/Route.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class PathStockBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    // Assign-stock methods.
    enum Method {
        NoStock = 0,
        PreferredStock = 1,
        StartObjectStock = 2,
        CircularSection = 3,
        RectangularSection = 4,
        FlatOvalSection = 5,
        SpecifiedStock = 6,
        DefaultStock = 7,
    };
    static constexpr int MethodCount = 8;
    // Item kinds (SetItemKind, AskStockKind).
    enum ItemKind { StockItem = 0, OverstockItem = 1, FillerItem = 2, SpaceReservationItem = 3 };

    // A builder of the part, its sizes made as expressions of the part.
    explicit PathStockBuilder(tag_t part);
    ~PathStockBuilder() override;
    const char* BuilderClassName() const override { return "PathStockBuilder"; }

    tag_t Part() const { return m_part; }
    int GetAssignMethod() const { return m_method; }
    int GetItemKind() const { return m_itemKind; }
    double GetCircularDiameter() const { return m_diameter; }
    // The size expressions (host expression objects of the builder's part).
    tag_t GetRectangularWidth() const { return m_rectangularWidth; }
    tag_t GetRectangularHeight() const { return m_rectangularHeight; }
    tag_t GetFlatOvalWidth() const { return m_flatOvalWidth; }
    tag_t GetFlatOvalHeight() const { return m_flatOvalHeight; }
    // The orientation applied last, in degrees.
    double GetRectangularRotation() const { return m_applied.rectangularRotation; }
    double GetFlatOvalRotation() const { return m_applied.flatOvalRotation; }
    tag_t GetStartObject() const { return m_startObject; }
    tag_t GetSelectedStock() const { return m_selectedStock; }
    const std::vector<tag_t>& GetSelectedSegments() const { return m_selectedSegments; }
    // The first stock on the first selected segment, or null.
    tag_t GetStockOnSelectedSegment() const;
    // Whether the builder edits a stock it was given: it has a selected stock.
    bool GetEditFlag() const { return m_selectedStock != NULL_TAG; }
    const CharxMap& GetSpecifiedCharacteristics() const { return m_specified; }
    const CharxMap& GetSpecifiedAttributes() const { return m_specifiedAttributes; }

    // The stocks the host's preferences offer as defaults for the builder's item kind.
    std::vector<CharxMap> GetDefaultStocks() const;
    // The characteristics of the stock the current method chooses; empty while it chooses none.
    // A sized method gives "CROSS_SECTION" and its applied sizes (and rotation).
    CharxMap GetChosenStockCharacteristics() const;
    // The chosen stock as a user reads it: its part name, the sizes of a sized method ("25",
    // "50 x 25"), empty for none.
    UString GetStockDisplayName() const;
    // The size across the chosen stock's section: its diameter, for another shape the larger of
    // its width and height; 0 while the method chooses none.
    double GetStockDiameter() const;
    // 0, or ROUTE_ERR_NO_STOCK_FOR_METHOD while the preferred, start-object or default method
    // finds no stock.
    int GetStatus() const;
    // The title and name under which a stock of these characteristics is remembered: the name of
    // the part-library node holding its row and its "PART_NAME" (empty when not found).
    void AskTitleAndName(const CharxMap& charx, UString* title, UString* name) const;
    // The legacy record of the library row remembered under the title and name: count and
    // SM_alloc'ed array (ROUTE_free_charx_array frees the entries' texts, then SM_free the array);
    // 0 and null when there is none.
    void AskLegacyCharx(const UString& title, const UString& name, int* count, PLIB_charx_s** charx) const;

    // False from the block's init until its set-up is done.
    void SetBlockConstructionComplete(bool complete) { m_constructionComplete = complete; }
    bool IsBlockConstructionComplete() const { return m_constructionComplete; }

    // Takes the stock the object carries as the builder's choice, as LoadStockFromObject does, for
    // a host builder that starts from an existing stock (nothing is journalled).
    void LoadStock(tag_t object);
    // Takes the characteristics as the specified stock and chooses "Specified Stock", for a host
    // builder that edits what it laid before (nothing is journalled).
    void LoadSpecified(const CharxMap& charx);

    // The parts (components) the stock is laid on (SetSourceParts). While there are any, "Default
    // Stock" chooses the part-table default stock of the first of them that has one.
    const std::vector<tag_t>& GetSourceParts() const { return m_sourceParts; }
    // How many of the source parts have a default stock of the builder's item kind in their part
    // table.
    int GetNumPartsWithDefaultStock() const;
    // The part-table default stock of a source part (component) for the builder's item kind;
    // empty when it has none.
    CharxMap GetPartDefaultStock(tag_t component) const;

    // Lays the chosen stock along the segments (what the owning builder's commit asks of its stock
    // builder): the new stock's tag, null when the method lays none. Raises
    // ROUTE_ERR_NO_STOCK_PART_FILE when the chosen library stock has no stock data.
    tag_t LayStock(const std::vector<tag_t>& segments);
    // Lays an existing stock anew with the chosen stock along the segments, keeping its tag (an
    // edit of a stock that others hold by tag). False, changing nothing, when the method lays no
    // stock; raises as LayStock.
    bool RelayStock(tag_t stock, const std::vector<tag_t>& segments);

    // The objects a stock dialog works on (what SetSelectedObjects journals): the first stock
    // among them (or the stock of a body) is the selected stock, the segments the selected ones.
    void SelectObjects(const std::vector<tag_t>& objects);
    // Takes back a choice the owner refuses: the selected stock's own stock again, else no stock
    // (method "None", nothing specified).
    virtual void ResetStockChoice();
    // Preview bodies of the chosen stock along the segments among the count objects, in the stock
    // style (1 simple, 2 detailed), the section turned by rotation (radians): count and SM_alloc'ed
    // array (0 and null when the method chooses no stock); error: why there are none, or empty.
    // The placement and flag arguments are the host's and change nothing here. A status scripted
    // for "Routing::PathStockBuilder::CreatePreviewBodies" makes none, its text the error.
    virtual void CreatePreviewBodies(int count, const tag_t* objects, int style, int placement,
                                     double rotation, int flags, int* bodyCount, tag_t** bodies,
                                     UString* error) const;
    // The same bodies, of a stock whose section is placed by the named anchor of its part (empty:
    // none) and flipped or not.
    void CreateStockPreviewBodies(int count, const tag_t* objects, int style, const UString& anchorName,
                                  double rotation, bool flip, int* bodyCount, tag_t** bodies,
                                  UString* error) const;
    // Forgets the chosen stock: "Specified Stock" with nothing specified, so that the builder
    // chooses none until another is chosen; the blocks built on it show that.
    void ClearChosenStock();

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Lays the chosen stock on the selected segments; fails with ROUTE_ERR_NO_STOCK_PART_FILE when
    // a library stock has no stock data.
    int DoCommit(tag_t* result) override;

private:
    friend class PathStockBuilderInterface;
    struct Applied {
        double rectangularWidth = 0, rectangularHeight = 0, rectangularRotation = 0;
        double flatOvalWidth = 0, flatOvalHeight = 0, flatOvalRotation = 0;
    };
    void Apply();
    // The stock the start object carries, or null.
    tag_t StockOfStartObject() const;
    // The cross-section of the chosen stock and its stock data (null for a sized method); false
    // when the method lays nothing.
    bool Section(ROUTE_cross_section* section, tag_t* stockData) const;
    // What LayStock lays along the segments: false when it lays nothing; raises as LayStock.
    bool SectionToLay(const std::vector<tag_t>& segments, ROUTE_cross_section* section, tag_t* data) const;
    // The stock data and specified attributes a stock laid with the chosen stock keeps.
    void RecordLaidStock(tag_t laid, tag_t stockData);
    void PreviewAlong(int count, const tag_t* objects, int style, double rotation, const UString& anchorName,
                      bool flip, int* bodyCount, tag_t** bodies, UString* error) const;

    tag_t m_part;
    int m_method;
    int m_itemKind = StockItem;
    double m_diameter;
    tag_t m_rectangularWidth, m_rectangularHeight, m_flatOvalWidth, m_flatOvalHeight;
    double m_rectangularRotation = 0, m_flatOvalRotation = 0; // as written, not yet applied
    Applied m_applied;
    tag_t m_startObject = NULL_TAG;
    tag_t m_selectedStock = NULL_TAG;
    std::vector<tag_t> m_selectedSegments;
    std::vector<tag_t> m_sourceParts;
    CharxMap m_specified, m_specifiedAttributes;
    bool m_constructionComplete = true;
};

// Creates a path-stock builder of the part (what the route manager does for a command), known
// by its tag.
PathStockBuilder* CreatePathStockBuilder(tag_t part);

// The characteristics of a sized section ("CROSS_SECTION" with its sizes); empty for a general one.
CharxMap CharacteristicsOfSection(const ROUTE_cross_section& section);
// The section stock of these characteristics sweeps: their "CROSS_SECTION" with its sizes, else
// the section of the one stock data that agrees with them; false when neither says.
bool SectionOfCharacteristics(const CharxMap& charx, ROUTE_cross_section* section);
// Preview bodies of the transition from one section to another, appended to bodies: one body when
// both characteristics name a section and the two differ, none otherwise (and none when an empty
// answer is scripted).
void CreatePreviewTransitionBodies(const CharxMap& from, const CharxMap& to, std::vector<tag_t>& bodies);
// What a preview body of the section shows, turned by rotation (radians) and drawn in the style.
Geom::PreviewBody::Shape PreviewShapeOf(const ROUTE_cross_section& section, double rotation, int style);

class PathStockBuilderInterface : public JAM::JournalledInterface {
public:
    PathStockBuilderInterface() : JAM::JournalledInterface("Routing.PathStockBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    // Sets the method (0-7; another value answers 1) and applies the pending sizes and rotations.
    int SetAssignMethod(PathStockBuilder* builder, int method);
    int AskCircularDiameter(PathStockBuilder* builder, double* diameter);
    int SetCircularDiameter(PathStockBuilder* builder, double diameter);
    // The specified stock: the item characteristics, then the attribute characteristics.
    int SetSpecifiedStockFromLists(PathStockBuilder* builder, CharacteristicList* item,
                                   CharacteristicList* attributes);
    int SetSpecifiedStockFromList(PathStockBuilder* builder, CharacteristicList* item);
    // The kind of the chosen stock: a sized method chooses a space reservation (3), else the item
    // kind.
    int AskStockKind(PathStockBuilder* builder, int* kind);
    // 0 stock, 1 overstock, 2 filler, 3 space reservation; another value answers 1.
    int SetItemKind(PathStockBuilder* builder, int kind);
    // The object the path starts on (a control point, port, segment or stock), or null.
    int SetStartObject(PathStockBuilder* builder, tag_t object);
    // The parts (components) the stock is laid on; count 0 or a null array: none.
    int SetSourceParts(PathStockBuilder* builder, int count, const tag_t* parts);
    // After another command ran over the dialog: forgets a start object and a selected stock that
    // have left the model since, and shows its values again to the blocks built on it.
    int RefreshStock(PathStockBuilder* builder);
    // Takes the stock the object carries as the builder's choice: a stock laid from stock data
    // gives "Specified Stock" with its characteristics; a sized one the method of its section
    // with its sizes. The stock becomes the selected stock. An object without stock changes
    // nothing.
    int LoadStockFromObject(PathStockBuilder* builder, tag_t object);
    // The objects a stock dialog works on: the first stock among them (or the stock of a body)
    // is the selected stock, the segments are the selected segments.
    int SetSelectedObjects(PathStockBuilder* builder, const std::vector<tag_t>& objects);
    // Lays the chosen stock along the count segments (path_stock_builder_assign.cpp): the new stock,
    // or null when the method lays none. A failure (ROUTE_ERR_NO_STOCK_PART_FILE for a library
    // stock without stock data) is answered as the status and lays nothing.
    int AssignStockToSegments(PathStockBuilder* builder, int count, const tag_t* segments, tag_t* stock);

    // --- An edited path's stock and the stock preview (path_stock_builder_edit.cpp) ---------
    // Replaces the stock by the chosen one along the segments it lies on (the stock goes, and
    // with method 0 nothing takes its place). Geom::BadObjectCode for a tag that is no stock;
    // a failure to lay the new stock answers its status and leaves the old one.
    int ChangeStock(PathStockBuilder* builder, tag_t stock);
    // Draws the bodies the chosen stock would have along the count segments in the stock style
    // (1 simple, 2 detailed), the rectangular or flat-oval section turned by angle (radians) when
    // rotated; the builder's earlier preview goes first. bodies: how many were drawn (0 when the
    // method chooses no stock or there is no segment); message: why none were, or empty.
    int CreatePreviewBodies(PathStockBuilder* builder, int count, const tag_t* segments, int style,
                            bool rotated, double angle, int* bodies, UString* message);
    // Erases the builder's preview bodies (none drawn: nothing).
    int DeletePreviewBodies(PathStockBuilder* builder);
};

} // namespace Velt::Routing

extern "C" {
// The host's direct function that gives the stock builder (by tag) the path's start object, as
// "Routing.PathStockBuilder"'s SetStartObject does, through its unjournalled instance;
// Geom::BadObjectCode for a tag that is no stock builder.
int JA_ROUTE_LPBSTK_set_StartObject(tag_t stockBuilder, tag_t object);
}
