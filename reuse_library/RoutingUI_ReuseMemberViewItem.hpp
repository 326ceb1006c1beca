// An entry of the part library, in the navigator tree and in the member view beside it: the root
// item, the item of each library node (shown as a navigator node), and below a node item its
// member entries: the entry of the node itself, one item per library row (one part), and the
// file-select entry. From its library node and row it answers its title, image and icon, starts a
// drag of the library item into the model and lists part attributes in the listing window.
#pragma once

#include "RoutingUI_ReusePaletteItem.hpp"

#include "library/ReuseLibrary.hpp"
#include "nav/DragDrop.hpp"
#include "nav/Navigator.hpp"

namespace Velt::RoutingUI {

// The drag type of a part-library drag; its data is one Routing::ReuseDragDrop.
inline constexpr const char* kReuseDragType = "ReuseNavigatorRoutingDrag";
// The palette's title and the icon of an item without a library bitmap of its own.
inline constexpr const char* kPartLibraryTitle = "Routing Part Library";
inline constexpr const char* kUserDefinedIcon = "userdefined_sc";
// The members' menu command: the attributes of a row, or of every row below a node.
inline constexpr int kShowPartAttributesCommand = 26694;

#define VOXA_ATTRIBUTES_ReuseMemberViewItem(A, V)                                                            \
    V(LinkList, m_libraryNode, LibraryNodes, LibraryNode, 0x80000003, WithoutSetters)                        \
    A(Opaque<const Routing::ReuseNode>, m_routeDBNode, RouteDBNodeAttribute, 0x80000004)                     \
    A(Opaque<const UString>, m_partLibraryRootID, PartLibraryRootIDAttribute, 0x80000006)                    \
    A(Integer, m_ptbRowIndex, PTBRowIndex, 0x80000005)                                                       \
    A(Logical, m_fileSelectNode, IsFileSelectNode, 0x80000007)

VOXA_CLASS_ID(ReuseMemberViewItem)
class ReuseMemberViewItem : public ReusePaletteItem<ReuseMemberViewItem> {
    VOXA_OM_CLASS(ReuseMemberViewItem, ReusePaletteItem<ReuseMemberViewItem>,
                  "Velt::RoutingUI::ReuseMemberViewItem", 0x8000000B, VOXA_ATTRIBUTES_ReuseMemberViewItem)
public:
    // The host item's creation with the tag; no row, not the file-select entry.
    void InitCreate(tag_t tag);
    const UString* GetPartLibraryRootID() const { return m_partLibraryRootID; }
    void SetPartLibraryRootID(const UString* id) { SetPartLibraryRootIDAttribute(id); }

    const char* GetPaletteTitle() override;
    char* GetPaletteImage(int size) override;
    const char* GetIconName() override;
    // A drag of the item: one request of the drag type (see the source); 0 under a global dialog
    // or in the special mode.
    DDM_droptype_t OnDragStart(int cell, int* count, char*** types, int** sizes, void*** data) override;
    // Null for the file-select entry; else the one attributes command of the kind of item.
    TL_menu* GetContextMenu(ToolingUI::MemberViewApp* view, int cell, const Math::Point3* point) override;
    void OnMenuCommand(ToolingUI::MemberViewApp* view, int cell, int commandId, void* data) override;

    // The library node of the item; stored as it is (not logged).
    virtual void SetRouteDBNode(const Routing::ReuseNode* node);
    virtual const Routing::ReuseNode* GetRouteDBNode() const;
};

struct ReuseMemberViewItemFactory {
    // A new item made through the host's object factory; null when the host makes none.
    static ReuseMemberViewItem* Create(tag_t tag);
};

// The attributes of one row, as two lines: the names, then the values, each column a blank and
// the text left-justified to the larger of the two lengths.
void ListRowAttributes(const Routing::CharxMap& row);
// The rows of the node as a table headed by the node's name and the names of its first row, an
// empty line after it, then every child node the same way, depth first.
void ListNodeAttributes(const Routing::ReuseNode* node);

} // namespace Velt::RoutingUI
