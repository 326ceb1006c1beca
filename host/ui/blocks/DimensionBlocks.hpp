// Dimension blocks: a value shown as a dimension in the graphics window, with a handle the user
// drags, a value the user types, and an object the value may be measured to.
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <memory>

namespace Velt {
class UICOMP_dim;
class UICOMP_direction;
} // namespace Velt

// The expression a dimension's value follows, as the framework keeps it for the dimension: an
// attached expression gives the dimension its value, and a value the user types or drags into the
// dimension becomes the expression's formula.
class UIFW_expression {
public:
    explicit UIFW_expression(Velt::UICOMP_dim* dimension) : m_dimension(dimension) {}
    virtual ~UIFW_expression() = default;
    // Whether the host journals every edit of the expression (else only the last one).
    void SetJournalEachExpEdit(bool each) { m_journalEachEdit = each; }
    bool GetJournalEachExpEdit() const { return m_journalEachEdit; }
    // Attaches the expression (null detaches); the dimension then shows its value.
    void SetExpression(tag_t expression);
    void DetachExpression() { SetExpression(NULL_TAG); }
    tag_t AskExpression() const;
    // Attaches the work part's expression of that name (its temporary name); false, and nothing
    // changes, when the work part has none.
    bool SetExpressionByName(const char* name);
    // The attached expression's formula, or the dimension's value as text without one.
    Velt::UString AskText() const;
    // The text as the attached expression's formula (a formula edit, see WriteFormula), the
    // dimension then showing its value; without an expression the dimension shows the text's
    // value in the work part. A text that does not evaluate answers its error code and changes
    // nothing. The mode is the host's update mode, kept as the last one given.
    int SetText(const Velt::UString& text, int mode);
    int AskTextMode() const { return m_textMode; }
    // Whether the observer journals the formula edits it makes ("ExpressionCollection"
    // EditExpression), as it does by default, or makes them unjournalled, as while its owner
    // sets the dimension up from an expression.
    void SetSelfJournaling(bool on) { m_selfJournaling = on; }
    bool GetSelfJournaling() const { return m_selfJournaling; }
    // A formula edit of the attached expression: journalled while self-journaling. Answers 0, or
    // the text's error code with nothing changed.
    int WriteFormula(tag_t expression, const std::string& text) const;

private:
    Velt::UICOMP_dim* m_dimension;
    bool m_journalEachEdit = false;
    bool m_selfJournaling = true;
    int m_textMode = 0;
};

// The expression observer of a dimension with a handle (linear dimensions and their kin).
class UIFW_dl_expression : public UIFW_expression {
public:
    using UIFW_expression::UIFW_expression;
};

namespace Velt {

// The value lives in the block's own value child (a UICOMP_expression, attribute "value"), so an
// owner that overrides update sees the child's event (ask_event of ask_value_block). A typed
// value (event 2) or a drag (event 1) is offered to the deciding block through the dimension's
// observer; once taken it is stored, the value child reports it, and the dimension's own
// update reports itself changed to its owner with the same event.
class UICOMP_dim : public UICOMP_widget {
public:
    UICOMP_dim(int i, void* data);
    ~UICOMP_dim() override;
    // Makes the value child (if the tree has not made it yet), then binds the block.
    void init(void* initObject) override;
    // Reports a change of the value child as a change of the dimension.
    OM::UpdateResult update() override;

    // The host's handling of a pick on the dimension: code 1 measures to the object (set_to)
    // and reports the change; other codes do nothing.
    virtual void gesture(tag_t object, int code);
    // Sets the filter of the dimension's selection; called by the framework before the block's
    // first pick when it handles its filter (set_filter_handled). The base leaves it as it is.
    virtual void set_filter(SEL_filter_s* filter);
    // The object the value is measured to / from; the host answers 0.
    virtual int set_to(tag_t object);
    virtual int set_from(tag_t object);
    tag_t ask_to() const { return m_to; }
    tag_t ask_from() const { return m_from; }

    double ask_value() const;
    // Offers the value (with the event code) and takes it when accepted; reports nothing.
    bool set_value(double value, int event);
    // The value shown next to the handle, set without offering it.
    void set_offset(double value);
    UICOMP_double* ask_value_block() const { return m_value; }
    UIFW_double_observer* ask_observer() const { return m_observer.get(); }

    void set_handle_style(int style) { m_handleStyle = style; }
    int ask_handle_style() const { return m_handleStyle; }
    void allow_snap(bool allow) { m_allowSnap = allow; }
    bool ask_allow_snap() const { return m_allowSnap; }
    void allow_flip(bool allow) { m_allowFlip = allow; }
    bool ask_allow_flip() const { return m_allowFlip; }
    void set_filter_handled(bool handled) { m_filterHandled = handled; }
    bool ask_filter_handled() const { return m_filterHandled; }
    void SetSelectionEnabled(bool enabled) { m_selectionEnabled = enabled; }
    bool GetSelectionEnabled() const { return m_selectionEnabled; }
    void SetOutOfFocusGwif(bool on) { m_outOfFocusGwif = on; }
    bool GetOutOfFocusGwif() const { return m_outOfFocusGwif; }
    // A host setting of how the dimension shows its value.
    void SetDimensionStyle(int style) { m_dimensionStyle = style; }
    int ask_dimension_style() const { return m_dimensionStyle; }
    // The expression the value follows, if it was made from one (null otherwise).
    tag_t ask_expression() const { return m_expression; }
    void set_expression(tag_t expression);
    // The dimension's expression observer; every dimension the framework makes has one.
    UIFW_dl_expression* ask_expression_observer() const { return m_expressionObserver.get(); }

    // Object-model attributes: the value child, and the objects measured to and from.
    static inline OM::AttributeId valueAttId{};
    static inline OM::AttributeId toAttId{};
    static inline OM::AttributeId fromAttId{};
    static inline int s_classId = 0;
    UICOMP_double* m_value;
    tag_t m_to;
    tag_t m_from;

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;
    // Where a value set or typed goes once the block took it: by default the bound builder value.
    virtual void TakeValue(double value);
    // Creates the value child when it is missing.
    void EnsureValueBlock();

private:
    friend struct host::BlockAccess;
    std::unique_ptr<UIFW_double_observer> m_observer;
    std::unique_ptr<UIFW_dl_expression> m_expressionObserver;
    int m_handleStyle = 0;
    bool m_allowSnap = false;
    bool m_allowFlip = true;
    bool m_filterHandled = false;
    bool m_filterSet = false;
    bool m_selectionEnabled = false;
    bool m_outOfFocusGwif = false;
    int m_dimensionStyle = 0;
    tag_t m_expression = NULL_TAG;
};

// A distance from an origin along an orientation; its handle sits at origin + value * orientation.
class UICOMP_linear_dim : public UICOMP_dim {
public:
    UICOMP_linear_dim(int i, void* data) : UICOMP_dim(i, data) {}
    const Math::Point3& ask_origin() const { return m_origin; }
    void set_origin(const Math::Point3& origin) { m_origin = origin; }
    const Math::Vector3& ask_orientation() const { return m_orientation; }
    void set_orientation(const Math::Vector3& orientation) { m_orientation = orientation; }
    void create_handle(const Math::Point3& origin, const Math::Vector3& orientation);
    bool ask_has_handle() const { return m_hasHandle; }
    Math::Point3 ask_handle_position() const;
    // Whether the user may turn the dimension's direction round; kept as given, on unless set.
    void SetDirectionSensitivity(bool sensitive) { m_directionSensitive = sensitive; }
    bool GetDirectionSensitivity() const { return m_directionSensitive; }
    void SetScaleFactor(double factor) { m_scale = factor; }
    double GetScaleFactor() const { return m_scale; }
    // The direction block that serves as the dimension's reverse-direction button (null: none);
    // the dimension does not own it.
    void SetReverseDirectionButton(UICOMP_direction* button) { m_reverseButton = button; }
    UICOMP_direction* GetReverseDirectionButton() const { return m_reverseButton; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    Math::Point3 m_origin;
    Math::Vector3 m_orientation{1, 0, 0};
    bool m_hasHandle = false;
    double m_scale = 1.0;
    UICOMP_direction* m_reverseButton = nullptr;
    bool m_directionSensitive = true;
};

// A distance measured on both sides of its origin (a width or a diameter).
class UICOMP_two_sided_linear : public UICOMP_linear_dim {
public:
    UICOMP_two_sided_linear(int i, void* data) : UICOMP_linear_dim(i, data) {}

protected:
    const char* ComponentTypeIdentifier() const override;
};

// An angle in degrees about an axis through a position, measured from a reference direction.
class UICOMP_angular_dim : public UICOMP_dim {
public:
    UICOMP_angular_dim(int i, void* data) : UICOMP_dim(i, data) {}
    void set_handle(const Math::Point3& position, const Math::Vector3& axis, const Math::Vector3& reference,
                    double handleValue, bool shown);
    // Makes the dimension's drag handle, of the length, turning from the reference direction
    // about the axis through the position; shown or not. A handle made before is replaced.
    void create_handle(double length, const Math::Vector3& reference, const Math::Vector3& axis,
                       const Math::Point3& position, bool shown);
    // Moves the handle made before to new geometry; raises the host's error when there is none.
    void update_handle(const Math::Vector3& reference, const Math::Point3& position,
                       const Math::Vector3& axis, double length);
    using UICOMP_dim::set_handle_visibility;
    void set_handle_visibility(bool shown) { set_handle_visibility(shown, shown); }
    const Math::Point3& ask_position() const { return m_position; }
    const Math::Vector3& ask_axis() const { return m_axis; }
    const Math::Vector3& ask_reference() const { return m_reference; }
    double ask_handle_value() const { return m_handleValue; }
    bool ask_has_handle() const { return m_hasHandle; }
    // Where the handle points now: the reference turned about the axis by the value (degrees).
    Math::Vector3 ask_handle_direction() const;
    // A host setting of the handle object; kept as given.
    void SetHandleSetting(int setting) { m_handleSetting = setting; }
    int ask_handle_setting() const { return m_handleSetting; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    Math::Point3 m_position;
    Math::Vector3 m_axis{0, 0, 1};
    Math::Vector3 m_reference{1, 0, 0};
    double m_handleValue = 1.0;
    int m_handleSetting = 0;
    bool m_hasHandle = false;
};

// A radius, with a handle that stands at a position and points along a direction; the handle may
// be hidden while the value stays.
class UICOMP_radius_dim : public UICOMP_dim {
public:
    UICOMP_radius_dim(int i, void* data) : UICOMP_dim(i, data) {}
    void set_handle(const Math::Point3& position, const Math::Vector3& direction);
    bool ask_has_handle() const { return m_hasHandle; }
    const Math::Point3& ask_position() const { return m_position; }
    const Math::Vector3& ask_direction() const { return m_direction; }
    void set_handle_hidden(bool hidden) { m_handleHidden = hidden; }
    bool ask_handle_hidden() const { return m_handleHidden; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    Math::Point3 m_position;
    Math::Vector3 m_direction{1, 0, 0};
    bool m_hasHandle = false;
    bool m_handleHidden = false;
};

struct UICOMP_linear_dimFactory {
    static UICOMP_linear_dim* Create(const UString& label, double value, const Math::Point3& origin,
                                     const Math::Vector3& direction);
    // A dimension that follows an expression object: its value is the expression's.
    static UICOMP_linear_dim* Create_exp(const UString& label, tag_t expression, const Math::Point3& origin,
                                         const Math::Vector3& direction);
};

} // namespace Velt
