// Journalled interfaces of construction objects: "Point", "PointCollection",
// "DirectionCollection" and "ZKObject". Each operation is recorded in the journal, may be given
// a scripted status, and otherwise changes the model as described; statuses are 0 or the code of
// what went wrong (Geom::BadObjectCode for a tag of the wrong kind, an expression's error code).
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::JAM {

// "Point".
class PointInterface : public JournalledInterface {
public:
    PointInterface() : JournalledInterface("Point") {}
    int SetCoordinates(tag_t point, const Math::Point3& position);
};

// "PointCollection": new points of a part.
class PointCollectionInterface : public JournalledInterface {
public:
    PointCollectionInterface() : JournalledInterface("PointCollection") {}
    // A plain point at the position.
    int CreatePoint(tag_t part, const Math::Point3& position, tag_t* point);
    // A smart point at base + value(expression) * direction (direction as a unit vector). The
    // expression is evaluated in the part; on any failure nothing is made and point is null.
    int CreateOffsetPoint(tag_t part, tag_t basePoint, tag_t direction, const char* expression,
                          int updateOption, tag_t* point);
};

// "DirectionCollection": new directions of a part.
class DirectionCollectionInterface : public JournalledInterface {
public:
    DirectionCollectionInterface() : JournalledInterface("DirectionCollection") {}
    // The face's outward normal at the face point nearest to the point (reversed when sense is
    // non-zero), with that face point as origin.
    int CreateFaceDirection(tag_t part, tag_t face, tag_t point, int sense, int updateOption,
                            tag_t* direction);
    // The image of a direction (origin and vector) under the transform of an Xform object.
    int CreateTransformedDirection(tag_t part, tag_t direction, tag_t xform, int updateOption, tag_t* result);
    // The axis of a circular curve or edge (the normal of its plane) from its centre, reversed
    // when sense is non-zero; defined by the curve. Refused for any other object.
    int CreateAxisDirection(tag_t part, tag_t curve, int sense, int updateOption, tag_t* direction);
    // A fixed direction from an origin along a vector, defined by nothing; refused for a zero
    // vector.
    int CreateFixedDirection(tag_t part, const Math::Point3& origin, const Math::Vector3& vector,
                             tag_t* direction);
    // Turns a direction object to the opposite sense in place; refused for a tag that names none.
    int ReverseDirection(tag_t direction);
};

// "ZKObject": user attributes of any object.
class ZKObjectInterface : public JournalledInterface {
public:
    ZKObjectInterface() : JournalledInterface("ZKObject") {}
    // Sets the integer user attribute of that title; refused for a tag that names no object or
    // an empty title. The second form carries the host's update option.
    int SetIntegerUserAttribute(tag_t object, const char* title, int value);
    int SetIntegerUserAttribute(tag_t object, const char* title, int value, int updateOption);
};

} // namespace Velt::JAM
