// "Create Terminals": creates the terminals of a connector's terminal ports. The designer picks a
// segment, a stock or a port; the dialog finds the connector multiport behind the pick, the
// explicit path that leaves it and that path's length, and lists every terminal port of the
// multiport as a row (TerminalPort). Each row's cut back (along the explicit path) and extension
// come from the port's characteristics, from one uniform value or from the row itself; rows are
// marked modeled or not, and modeled rows are previewed as temporary curves. The dialog drives the
// host's Routing::ModelTerminalsBuilder, whose list holds one Routing::TerminalPortBuilder per
// row; the framework's apply commits it.
//
// Extension data that the preview makes on ports outside the builder are taken back on Cancel:
// the dialog sets an undo mark before it makes the first and undoes to it.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class ModelTerminalsBuilder;
class PathDef;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

class TerminalPort;

#define VOXA_ATTRIBUTES_ModelTerminals(A, V)                                                                 \
    A(Real, m_pathLength, PathLength, 0x8000000f)                                                            \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_selection>, m_portSelection, PortSelection, 0x80000001)                              \
    A(ChildBlock<UICOMP_group>, m_group01, Group01, 0x80000002)                                              \
    A(ChildBlock<UICOMP_enum>, m_cutbackOption, CutbackOption, 0x80000003)                                   \
    A(ChildBlock<UICOMP_enum>, m_extensionOption, ExtensionOption, 0x80000004)                               \
    A(ChildBlock<UICOMP_group>, m_group02, Group02, 0x80000005)                                              \
    A(ChildBlock<UICOMP_list>, m_list, List, 0x80000006)                                                     \
    A(ChildBlock<UICOMP_toggle>, m_previewToggle, PreviewToggle, 0x80000007)                                 \
    A(ChildBlock<UICOMP_button>, m_model, Model, 0x80000008)                                                 \
    A(ChildBlock<UICOMP_button>, m_unModel, UnModel, 0x80000009)                                             \
    A(ChildBlock<UICOMP_button>, m_modelAll, ModelAll, 0x8000000a)                                           \
    A(ChildBlock<UICOMP_button>, m_unModelAll, UnModelAll, 0x8000000b)                                       \
    A(Opaque<Routing::PathDef>, m_explicitPath, ExplicitPathValue, 0x8000000e)                               \
    A(MultiPortTag, m_multiPort, MultiPortValue, 0x8000000d)                                                 \
    A(LogicalWithDefault, m_listSensitivity, ListSensitivity, 0x8000000c)

VOXA_CLASS_ID(ModelTerminals)
class ModelTerminals : public UICOMP {
    VOXA_UI_CLASS(ModelTerminals, UICOMP, "Velt::RoutingUI::ModelTerminals", 0x80000010, KindUi,
                  VOXA_ATTRIBUTES_ModelTerminals)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // The list's delete callback's work: the row lets its port go and leaves the list (a block
    // that is no row is deleted); an emptied list goes insensitive and the last row left takes
    // the focus. Answers 0.
    virtual int DeleteListItem(UICOMP* item, int index);
    // The current row's values checked and carried to the rows the options say (see the
    // dialog's description of the cut-back and extension options).
    virtual void UpdateListItem();
    // The connector multiport behind a port: its own, the one at the far end of its stock for a
    // stock port, or the one of the port connected to it; null for none (and for a null port).
    virtual tag_t FindMultiPort(tag_t port);
    // The multiport's terminal ports, else those of the port connected to it, as an SM_alloc
    // array the caller frees (null when none).
    virtual void GetPortTerminalPorts(tag_t multiport, int* count, tag_t** ports);
    // Models the row: its extension data found or made, its cut-back point made (condemned), the
    // row marked modeled and, with the preview on, the terminal shown as a temporary curve.
    virtual void Model(TerminalPort* item);
    virtual void ModelAll();
    // Every row, or the selected ones, marked not modeled; the still modeled rows shown again.
    virtual void UnModel(bool all);
    // Writes the multiport (logged) and hands it to the builder; a refusal is raised.
    virtual void SetMultiPort(tag_t multiport);
    virtual void SetExplicitPath(const Routing::PathDef& path);
    // The explicit path; an empty one before the dialog has made it.
    virtual const Routing::PathDef& GetExplicitPath() const;
    // A row. With neither count nor texts asked for, the list's template row (no builder);
    // otherwise a row on the init object, or without one on a terminal-port builder the route
    // manager makes (a failed creation raises "Create TerminalPortBuilder failed"), holding the
    // port, with its column count (4) and its texts (an SM_alloc array of four SM_alloc texts the
    // caller frees) when asked.
    virtual UICOMP* CreateListItem(OM::Object* initObject, tag_t terminalPort, int* columnCount,
                                   char*** texts);

    tag_t GetMultiPort() const { return m_multiPort; }
    Routing::ModelTerminalsBuilder* GetMTBuilder();

    // The port of the object nearest the cursor of the pick (on the screen); the only port of an
    // object with one; null for an object with none.
    tag_t PortNearestCursor(tag_t object, const QVUI_selection_s* pick);
    // The port's extension data object: the port's own, or the multiport's when the port has no
    // extension length or the extension is 0; made on that port from the extension when there is
    // none and the extension is not 0.
    tag_t ExtensionData(tag_t terminalPort, double extension);
    // A new row for the terminal port, added to the list with its texts and given the focus.
    void CreateNewItem(tag_t terminalPort);

    // The list's create callback: a row on the init object the list hands over (the element its
    // builder list made), else on a builder made for it.
    static UICOMP* CreateListitemStatic(UICOMP_list* list, OM::Object* initObject, int* columnCount,
                                        char*** texts, void* client);
    static int DeleteListItemStatic(UICOMP_list* list, UICOMP* item, int index, void* client);
    // The popup menu's actions (the item's id with the dialog).
    static void PopupAction(int id, void* client);

    OM::UpdateResult update() override;
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;
    int on_apply() override;
    int on_cancel() override;
    bool okay() override;
    // The modeled rows shown again (with the preview on and an explicit path).
    using UICOMP::preview_body;
    void preview_body() override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;

private:
    // Raises "Create ModelTerminalsBuilder failed" when the route manager makes no builder.
    void implement_init(void* initObject);
    // Only picks offered to the port selection are answered: those behind which a multiport lies.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_focus_notify(OM::Object* object, bool gained);
    // Unbinds the list, ends the template row's builder and expression, frees the path.
    void implement_destroy();

    std::vector<TerminalPort*> Rows() const;
    std::vector<TerminalPort*> SelectedRows() const;
    void RunPopup(int id);
    void SetListSensitive(bool sensitive);
    // The row's cut back as a length along the explicit path (a percent block converted).
    double CutBackLength(const TerminalPort& item) const;
    // Writes a length into the row's cut-back block (in percent for a percent block).
    void ShowCutBack(TerminalPort& item, double length) const;
    void SetColumn(TerminalPort* item, int column, const char* text);
    void SetColumnValue(TerminalPort* item, int column, double value);
    void MarkModeled(TerminalPort* item, bool modeled);
    bool PreviewOn();
    // The port selection's change; false when the update ends with it (the pick dropped).
    bool PortSelectionChanged();
    void CutbackOptionChanged();
    void ExtensionOptionChanged();

    // The undo mark set before the first extension data are made (0: none yet).
    int m_extensionMark = 0;
};

} // namespace Velt::RoutingUI
