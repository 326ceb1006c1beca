// The record a navigator drop hands to its drop handler.
#pragma once

#include <cstddef>

// 1056 bytes: the dropped item's text (the full path of a part file, UTF-8) from the first
// byte, terminated within the first 1040 bytes, and at byte 1040 the address of the request
// that carries the item.
struct KRUNAV_drag_data_s {
    char text[1040];
    void* request;
    void* reserved;
};
static_assert(sizeof(KRUNAV_drag_data_s) == 1056);
static_assert(offsetof(KRUNAV_drag_data_s, request) == 1040);
inline constexpr std::size_t KRUNAV_DRAG_TEXT_SIZE = sizeof(KRUNAV_drag_data_s::text);
