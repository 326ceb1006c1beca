#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateDuctSizeCalculatorBuilder(tag_t part, int count, const tag_t* objects,
                                                  tag_t* builder) {
    std::vector<tag_t> given =
        objects && count > 0 ? std::vector<tag_t>(objects, objects + count) : std::vector<tag_t>{};
    return Invoke("CreateDuctSizeCalculatorBuilder", {JAM::TagValue{part}, given}, [&] {
        if (!builder || (count > 0 && !objects))
            return 1;
        *builder = (new DuctSizeCalculatorBuilder(part, given))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
