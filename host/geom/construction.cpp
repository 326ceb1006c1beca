/*
 * Carries out journalled calls that make or change points and directions and set integer user
 * attributes. Each method hands Invoke its name, its arguments as journal values and a lambda that
 * does the work and answers 0 or an error code. A creating method that can refuse its input clears
 * the output tag first, checks the input, and only then makes the object, reports its tag through
 * Result and hands it to the caller through answer. The registrations at the end tie each
 * interface name to a factory.
 */
#include "geom/Construction.hpp"
#include "expr/Expression.hpp"
#include "geom/GeomState.hpp"

#include <string>

namespace Velt::JAM {

using Geom::BadObjectCode;
using Geom::Find;

namespace {
// Run before the checks, so that a refused call leaves the null tag in the output and not whatever
// the caller had there.
void clear(tag_t* out) {
    if (out)
        *out = NULL_TAG;
}

// The common successful ending. A caller may pass a null output; the object has been made all the
// same.
int answer(tag_t made, tag_t* out) {
    if (out)
        *out = made;
    return 0;
}

// The checks come before the indexing because operator[] would create an entry even for a tag that
// names no object. A null or empty title is refused with the same code, and a title already
// present takes the new value.
int setAttribute(tag_t object, const char* title, int value) {
    if (!Velt::OM::ObjectOfTag(object) || !title || !*title)
        return BadObjectCode;
    host::geom().userAttributes[object][title] = value;
    return 0;
}
} // namespace

int PointInterface::SetCoordinates(tag_t point, const Math::Point3& position) {
    return Invoke("SetCoordinates", {TagValue{point}, position}, [&] {
        Geom::Point* p = Find<Geom::Point>(point);
        if (!p)
            return BadObjectCode;
        p->SetPosition(position);
        return 0;
    });
}

int PointCollectionInterface::CreatePoint(tag_t part, const Math::Point3& position, tag_t* point) {
    return Invoke("CreatePoint", {TagValue{part}, position}, [&] {
        const tag_t made = Geom::CreatePoint(part, position)->Tag();
        Result(TagValue{made});
        return answer(made, point);
    });
}

int PointCollectionInterface::CreateOffsetPoint(tag_t part, tag_t basePoint, tag_t direction,
                                                const char* expression, int updateOption, tag_t* point) {
    // A std::string must not be built from a null pointer, so null becomes empty text. This one
    // text is journalled, evaluated and kept in the point's definition.
    const std::string text = expression ? expression : "";
    return Invoke("CreateOffsetPoint",
                  {TagValue{part}, TagValue{basePoint}, TagValue{direction}, text,
                   static_cast<long long>(updateOption)},
                  [&] {
                      clear(point);
                      const Geom::Point* base = Find<Geom::Point>(basePoint);
                      const Geom::Direction* along = Find<Geom::Direction>(direction);
                      // A zero vector would put the offset point on its base whatever the
                      // distance, so it is refused like a missing object.
                      if (!base || !along || along->Vector() == Math::Vector3{})
                          return BadObjectCode;
                      const Expr::Result distance = Expr::Evaluate(part, text);
                      // The evaluator's own error code goes back to the caller, and no point has
                      // been made by then.
                      if (distance.error)
                          return distance.error;
                      // The distance scales the vector as the direction holds it: base (1, 2, 3),
                      // vector (0, 0, 1) and distance 5 give (1, 2, 8).
                      Geom::Point* made =
                          Geom::CreatePoint(part, base->Position() + along->Vector() * distance.value);
                      // The definition gets the tags and the expression text, not the evaluated
                      // number.
                      made->DefineOffset(basePoint, direction, text);
                      Result(TagValue{made->Tag()});
                      return answer(made->Tag(), point);
                  });
}

int DirectionCollectionInterface::CreateFaceDirection(tag_t part, tag_t face, tag_t point, int sense,
                                                      int updateOption, tag_t* direction) {
    return Invoke("CreateFaceDirection",
                  {TagValue{part}, TagValue{face}, TagValue{point}, static_cast<long long>(sense),
                   static_cast<long long>(updateOption)},
                  [&] {
                      clear(direction);
                      const Geom::Face* f = Find<Geom::Face>(face);
                      const Geom::Point* p = Find<Geom::Point>(point);
                      if (!f || !p)
                          return BadObjectCode;
                      // The point need not lie on the face. The normal is taken at the nearest
                      // face point because it can vary over a curved face, and that face point
                      // becomes the direction's origin. A non-zero sense reverses it: normal (0,
                      // 0, 1) gives (0, 0, -1).
                      const Math::Point3 onFace = f->Nearest(p->Position());
                      const Math::Vector3 normal = f->NormalAt(onFace);
                      Geom::Direction* made = Geom::CreateDirection(part, onFace, sense ? -normal : normal);
                      made->DefineBy(face, point);
                      Result(TagValue{made->Tag()});
                      return answer(made->Tag(), direction);
                  });
}

int DirectionCollectionInterface::CreateTransformedDirection(tag_t part, tag_t direction, tag_t xform,
                                                             int updateOption, tag_t* result) {
    return Invoke(
        "CreateTransformedDirection",
        {TagValue{part}, TagValue{direction}, TagValue{xform}, static_cast<long long>(updateOption)}, [&] {
            clear(result);
            const Geom::Direction* d = Find<Geom::Direction>(direction);
            const Geom::Xform* x = Find<Geom::Xform>(xform);
            if (!d || !x)
                return BadObjectCode;
            // The origin is moved as a point and the vector only turned. A pure translation by
            // (10, 0, 0) takes origin (1, 0, 0) to (11, 0, 0) and leaves the vector unchanged.
            Geom::Direction* made = Geom::CreateDirection(part, x->Value().Apply(d->Origin()),
                                                          x->Value().ApplyVector(d->Vector()));
            made->DefineBy(direction, xform);
            Result(TagValue{made->Tag()});
            return answer(made->Tag(), result);
        });
}

int DirectionCollectionInterface::CreateAxisDirection(tag_t part, tag_t curve, int sense, int updateOption,
                                                      tag_t* direction) {
    return Invoke("CreateAxisDirection",
                  {TagValue{part}, TagValue{curve}, static_cast<long long>(sense),
                   static_cast<long long>(updateOption)},
                  [&] {
                      clear(direction);
                      Math::Transform placement;
                      // Casting a null pointer gives null, so the one test below refuses both no
                      // curve and a curve that is not an arc. The placement must be applied to
                      // centre and normal alike, or the axis would not match the arc where it is
                      // seen.
                      const auto* arc = dynamic_cast<const Geom::Arc*>(Geom::SeenCurve(curve, &placement));
                      if (!arc)
                          return BadObjectCode;
                      const Math::Vector3 axis = placement.ApplyVector(arc->Normal());
                      Geom::Direction* made =
                          Geom::CreateDirection(part, placement.Apply(arc->Centre()), sense ? -axis : axis);
                      // The curve alone defines this direction, hence the null second tag.
                      made->DefineBy(curve, NULL_TAG);
                      Result(TagValue{made->Tag()});
                      return answer(made->Tag(), direction);
                  });
}

int DirectionCollectionInterface::CreateFixedDirection(tag_t part, const Math::Point3& origin,
                                                       const Math::Vector3& vector, tag_t* direction) {
    return Invoke("CreateFixedDirection", {TagValue{part}, origin, vector}, [&] {
        clear(direction);
        // A length at or below the tolerance gives no usable direction. A longer vector is passed
        // on as given, not scaled to unit length here.
        if (Math::Norm(vector) <= Geom::DistanceTolerance)
            return BadObjectCode;
        const tag_t made = Geom::CreateDirection(part, origin, vector)->Tag();
        Result(TagValue{made});
        return answer(made, direction);
    });
}

int DirectionCollectionInterface::ReverseDirection(tag_t direction) {
    return Invoke("ReverseDirection", {TagValue{direction}}, [&] {
        Geom::Direction* d = Find<Geom::Direction>(direction);
        if (!d)
            return BadObjectCode;
        d->Reverse();
        return 0;
    });
}

int ZKObjectInterface::SetIntegerUserAttribute(tag_t object, const char* title, int value) {
    // The string is for the journal only. The lambda passes the original pointer, so a null title
    // is still refused by setAttribute.
    const std::string name = title ? title : "";
    return Invoke("SetIntegerUserAttribute", {TagValue{object}, name, static_cast<long long>(value)},
                  [&] { return setAttribute(object, title, value); });
}

// Does the same work as the overload above and journals under the same name; only the additional
// last argument tells the two calls apart.
int ZKObjectInterface::SetIntegerUserAttribute(tag_t object, const char* title, int value, int updateOption) {
    const std::string name = title ? title : "";
    return Invoke(
        "SetIntegerUserAttribute",
        {TagValue{object}, name, static_cast<long long>(value), static_cast<long long>(updateOption)},
        [&] { return setAttribute(object, title, value); });
}

namespace {
// Constructing these objects is what registers the interfaces. C++ leaves the order of static
// initialisation between source files open, so static initialisers elsewhere cannot count on these
// names being registered yet.
InterfaceRegistration point("Point", [] { return new PointInterface(); });
InterfaceRegistration pointCollection("PointCollection", [] { return new PointCollectionInterface(); });
InterfaceRegistration directionCollection("DirectionCollection",
                                          [] { return new DirectionCollectionInterface(); });
InterfaceRegistration zkObject("ZKObject", [] { return new ZKObjectInterface(); });
} // namespace

} // namespace Velt::JAM
