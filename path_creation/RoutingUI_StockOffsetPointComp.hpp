// The block that defines one path point in one of three ways: the picked point itself ("Specify
// Points"), a point offset from a picked base point along a picked direction by a distance
// expression ("Stock Offset Points"), or a point offset from a point on a surface along the
// surface's direction there ("Stock Offset Surface"). It makes the offset point in the model,
// marks the points it makes or takes with "STOCK_OFFSET_POINT_METHOD", and may offer forward and
// back extension handles along an extension direction at the point. It is the point block of the
// Stock Offset Point dialog and the row item of the point lists.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockOffsetPointComp(A, V)                                                           \
    A(ChildBlock<UICOMP_enum>, m_pointMethod, PointMethodBlock, 0x80000000)                                  \
    A(ChildBlock<UICOMP_smartcs>, m_pointTool, PointTool, 0x80000001)                                        \
    A(ChildBlock<UICOMP_smartcs>, m_surfacePointTool, SurfacePointTool, 0x80000002)                          \
    A(ChildBlock<UICOMP_vector>, m_vectorTool, VectorTool, 0x80000003)                                       \
    A(ChildBlock<UICOMP_string>, m_offsetExpression, OffsetExpressionBlock, 0x80000004)                      \
    A(ChildBlock<UICOMP_vector>, m_extVectorTool, ExtVectorTool, 0x80000005)                                 \
    A(ChildBlock<UICOMP_linear_dim>, m_backExtensionValue, BackExtensionValue, 0x80000006)                   \
    A(ChildBlock<UICOMP_linear_dim>, m_forwardExtensionValue, ForwardExtensionValue, 0x80000007)             \
    A(NoticeTag, m_pointHolder, PointHolder, 0x80000008)                                                     \
    A(Logical, m_isModified, IsModified, 0x80000009)                                                         \
    A(Logical, m_useExtensions, UseExtensions, 0x8000000A)                                                   \
    A(Logical, m_extensionEvent, ExtensionEvent, 0x8000000B)                                                 \
    A(Logical, m_extensionHandlesCreated, ExtensionHandlesCreated, 0x8000000C)                               \
    A(Logical, m_enableDragHandles, EnableDragHandlesFlag, 0x8000000D)                                       \
    A(Logical, m_handleBlanked, HandleBlanked, 0x8000000E)

// Point methods (option indexes of m_pointMethod).
enum StockOffsetPointMethod {
    StockOffsetSpecifyPoints = 0,
    StockOffsetAlongDirection = 1,
    StockOffsetFromSurface = 2,
};

VOXA_CLASS_ID(StockOffsetPointComp)
class StockOffsetPointComp : public UICOMP, public IPathCreationFilter, public UI::FW::IValidator {
    VOXA_UI_CLASS(StockOffsetPointComp, UICOMP, "Velt::RoutingUI::StockOffsetPointComp", 0x80000015, KindUi,
                  VOXA_ATTRIBUTES_StockOffsetPointComp)
public:
    // Fills the component: the method, the point of the active anchor, the offset direction and
    // (unless null or empty) the expression text; the component then counts as unmodified.
    virtual void LoadPoint(int method, tag_t point, tag_t direction, const char* expression);
    // As LoadPoint, with a new point of the anchor at the position.
    virtual void LoadPointAt(int method, const Math::Point3& position, tag_t direction,
                             const char* expression);
    // Moves the point (its object and the anchor's handle) and the extension handles there.
    virtual void MovePoint(const Math::Point3& position);
    // The point's coordinates; zero when the component has no point.
    virtual void AskPointPosition(Math::Point3* position);
    // The point the component defines; null when none.
    virtual tag_t AskPointTag();
    // The tag of the active anchor's handle (null when it has none).
    virtual tag_t AskPointHandle();
    virtual int GetPointMethod();
    virtual UString GetOffsetExpression();
    // A direction object of the offset vector; null when the vector block holds none.
    virtual tag_t GetOffsetVector();
    // True once after an extension value or direction changed.
    virtual bool TakeExtensionEvent();
    // The extension handles at the point along the direction, following the two expressions
    // (null: none, value 0.0); only for a component given an init object that uses extensions.
    virtual void CreateExtensionHandles(tag_t direction, tag_t forwardExpression, tag_t backExpression);
    // The point-type mask of the base point's anchor (methods 0 and 1 only).
    virtual void SetPointMask(unsigned mask);
    virtual unsigned AskPointMask();
    // The active anchor's current pick record; null when there is no active anchor.
    virtual QVUI_selection_s* AskSelection();
    // Forgets the point, hides the active handle and takes the focus.
    virtual void ClearPoint();
    // Whether focus changes may blank and unblank the point handles; false blanks both now.
    virtual void SetEnableDragHandles(bool enable);
    virtual void FocusActivePoint();
    // The extension lengths; 0 without an expression observer.
    virtual double AskBackExtension();
    virtual double AskForwardExtension();
    // The point the component defines (null: none).
    virtual void SetPoint(tag_t point);
    // By method: the base point block for 0 and 1, the surface point block for 2; else null.
    virtual UICOMP_point* AskActiveAnchor();
    virtual UICOMP_smartcs* AskActivePointBlock();
    // Shows the inputs of the method and the extensions while there is a point to extend.
    virtual void ValidateSensitivity();
    virtual void BlankHandle(bool blank);
    // Whether the current change is a drag of the point rather than a new pick.
    virtual bool IsDragEvent();
    // Makes or takes the point of the current method; true when the component then has a point.
    virtual bool UpdatePoint();

    // The expression field's check; an invalid text shows the host's expression error.
    bool Validate(UICOMP* component) override;
    // The component takes graphics input through its active anchor.
    UIFW_git* ask_git() override;

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    OM::UpdateResult update() override;

    // The initialisers of the factories.
    void InitCreate(int method, const char* expression, OM::Object* initObject);
    void InitCreate(StockOffsetPointComp* source, OM::Object* initObject);

private:
    void implement_init(void* initObject);
    void implement_focus(bool gained);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_focus_notify(OM::Object* object, bool gained);
    void implement_on_reference_deleted(OM::Object* deleted);
    // What update does; the result says whether the point or an extension changed.
    OM::UpdateResult HandleChange();
    // The offset point from base along direction by the expression, made in the work part.
    tag_t CreateOffsetPoint(tag_t base, tag_t direction);
    tag_t SurfaceDirection(tag_t surfacePoint);
    void ReadDefinitionOfPoint(tag_t point);
    void MoveExtensionHandles(const Math::Point3& position);
    void CreateExtensionHandle(UICOMP_linear_dim* dimension, const Math::Point3& at,
                               const Math::Vector3& along, tag_t expression, const char* missingObserver);
    bool HasPoint();
};

// Creates components outside a dialog's tree (the rows of a point list).
struct StockOffsetPointCompFactory {
    // A component of the method and expression text, made with the object of the tag as init
    // object (null for the null tag).
    static StockOffsetPointComp* Create(int method, const char* expression, tag_t initObject);
    // A copy of the source's method, offset direction and expression (a blank component without
    // a source).
    static StockOffsetPointComp* Create(StockOffsetPointComp* source, tag_t initObject);
};

} // namespace Velt::RoutingUI
