// The route manager: the host service that makes the routing builders of a command, and its
// journalled interface "Routing.RouteManager". Each operation takes the manager first.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::Routing {

class RouteManager {
public:
    static RouteManager* Get();
};

class RouteManagerInterface : public JAM::JournalledInterface {
public:
    RouteManagerInterface() : JAM::JournalledInterface("Routing.RouteManager") {}
    // A new path-stock builder for the part into *builder; a null output answers 1.
    int CreatePathStockBuilder(RouteManager* manager, tag_t part, tag_t* builder);
    // A new linear path builder, linear-path settings object or elbow-snap settings object for
    // the part into the output; a null output answers 1.
    int CreateLinearPathBuilder(RouteManager* manager, tag_t part, tag_t* builder);
    int CreateLinearPathSettings(RouteManager* manager, tag_t part, tag_t* settings);
    int CreateElbowSnapSettings(RouteManager* manager, tag_t part, tag_t* settings);

private:
    // A creation journalled with the part: the new object's tag into *out; a null out answers 1.
    template <class Make> int CreateFor(const char* operation, tag_t part, tag_t* out, Make make) {
        return Invoke(operation, {JAM::TagValue{part}}, [&] {
            if (!out)
                return 1;
            *out = make()->Tag();
            Result(JAM::TagValue{*out});
            return 0;
        });
    }
};

} // namespace Velt::Routing
