// Host resources freed on every way out, errors included.
#pragma once

#include "base/Base.hpp"
#include "geom/Curve.hpp"

#include <memory>
#include <vector>

namespace Velt::RoutingUI {

// A text (or any block) the host allocated for the caller (SM_alloc), freed when the holder goes.
struct HostFree {
    void operator()(void* block) const { SM_free(block); }
};
using HostText = std::unique_ptr<char, HostFree>;

// Frees an array of count texts the host allocated (SM_alloc, each text SM_string_copy'ed), as
// the texts a list's creation callback hands back for a row; null frees nothing.
void FreeTexts(int count, char** texts);

// An array of tags the host allocated for the caller (SM_alloc).
using HostTags = std::unique_ptr<tag_t, HostFree>;
// An array of pointers to host objects the host allocated for the caller (SM_alloc).
template <class T> using HostObjects = std::unique_ptr<T*, HostFree>;

struct HostTagArray {
    tag_t* items = nullptr;
    int count = 0; // for the host calls that answer the length beside the array
    HostTagArray() = default;
    HostTagArray(const HostTagArray&) = delete;
    HostTagArray& operator=(const HostTagArray&) = delete;
    ~HostTagArray() { SM_free(items); }
    const tag_t* begin() const { return items; }
    const tag_t* end() const { return items + count; }
    std::vector<tag_t> ToVector() const { return {begin(), end()}; }
};

// An array of texts the host allocated for the caller (see FreeTexts), freed when the holder goes.
struct HostTextArray {
    char** items = nullptr;
    int count = 0;
    HostTextArray() = default;
    HostTextArray(const HostTextArray&) = delete;
    HostTextArray& operator=(const HostTextArray&) = delete;
    ~HostTextArray() { FreeTexts(count, items); }
};

// The curve evaluator of a curve; raises the host error as EVC_initialize does for a tag that is
// no curve.
struct CurveEvaluator {
    EVC_p_t evaluator = nullptr;
    explicit CurveEvaluator(tag_t curve) { EVC_initialize(curve, &evaluator); }
    CurveEvaluator(const CurveEvaluator&) = delete;
    CurveEvaluator& operator=(const CurveEvaluator&) = delete;
    ~CurveEvaluator() { EVC_free(evaluator); }
};

} // namespace Velt::RoutingUI
